/*
 * Reads and writes the fields of report bytes and answers questions about a field group's values.
 * Bits are packed least significant first from byte 1, after the identifier in byte 0, so field k
 * of a group starts bitOffset + k × bitSize bits into that area. Logical values are raw bits
 * sign-extended when the group is signed. nullValue and emptyArrayValue both take the first raw
 * value from a short list of candidates that lies outside the logical range or selects no usage.
 * checkReport holds the checks the report operations run before reading or writing bytes.
 */
#include "platform/parser/ReportFields.h"

#include <algorithm>
#include <initializer_list>

namespace vrx::platform {
namespace {

uint32_t mask(unsigned size)
{
    // A shift by 32 would be undefined for a 32-bit value, so a size of 32 or more gives all ones.
    return size >= 32 ? UINT32_MAX : (uint32_t{1} << size) - 1;
}

int64_t asLogical(const FieldGroup& g, uint32_t raw)
{
    if (!g.isSigned)
        return raw;
    const uint32_t sign = uint32_t{1} << (g.bitSize - 1);
    // Sign extension by flipping the sign bit and subtracting it, e.g. bit size 4 and raw 0xE give
    // 0xE ^ 8 = 6, then 6 − 8 = −2.
    return static_cast<int64_t>(raw ^ sign) - static_cast<int64_t>(sign);
}

template <typename Accept> std::optional<uint32_t> firstOutside(const FieldGroup& g, Accept accept)
{
    const uint32_t m = mask(g.bitSize);
    const auto high = static_cast<uint32_t>(g.logicalMax + 1) & m;
    const auto low = static_cast<uint32_t>(g.logicalMin - 1) & m;
    // The candidates are tried in this order: 0, just above logicalMax, just below logicalMin, all
    // ones, then the sign bit alone; e.g. an unsigned 8-bit group with range 1 to 100 gets 0 for
    // its null value.
    for (const uint32_t raw : {0u, high, low, m, uint32_t{1} << (g.bitSize - 1)})
        if (accept(raw))
            return raw;
    return std::nullopt;
}

} // namespace

uint32_t readBits(const uint8_t* data, uint64_t bitOffset, unsigned size)
{
    uint64_t value = 0;
    uint64_t byte = bitOffset / 8;
    unsigned shift = bitOffset % 8;
    // Each pass takes at most the bits left in the current byte, e.g. offset 6 and size 4 take
    // bits 6 and 7 of byte 0, then bits 0 and 1 of byte 1.
    for (unsigned got = 0; got < size; ++byte) {
        const unsigned take = std::min(8 - shift, size - got);
        value |= uint64_t{(data[byte] >> shift) & ((1u << take) - 1)} << got;
        got += take;
        shift = 0;
    }
    return static_cast<uint32_t>(value);
}

void writeBits(uint8_t* data, uint64_t bitOffset, unsigned size, uint32_t value)
{
    uint64_t byte = bitOffset / 8;
    unsigned shift = bitOffset % 8;
    for (unsigned put = 0; put < size; ++byte) {
        const unsigned take = std::min(8 - shift, size - put);
        const auto bits = static_cast<uint8_t>(((1u << take) - 1) << shift);
        const auto part = static_cast<uint8_t>(((value >> put) << shift) & bits);
        // Only this field's bits in the byte are replaced, so neighbouring fields sharing the byte
        // keep their values.
        data[byte] = static_cast<uint8_t>((data[byte] & ~bits) | part);
        put += take;
        shift = 0;
    }
}

uint32_t rawField(const FieldGroup& g, const uint8_t* report, uint32_t field)
{
    // The offset is widened to 64 bits before the multiply so a large field number cannot wrap.
    return readBits(report + 1, g.bitOffset + uint64_t{field} * g.bitSize, g.bitSize);
}

int64_t logicalField(const FieldGroup& g, const uint8_t* report, uint32_t field)
{
    return asLogical(g, rawField(g, report, field));
}

void writeField(const FieldGroup& g, uint8_t* report, uint32_t field, uint32_t raw)
{
    writeBits(report + 1, g.bitOffset + uint64_t{field} * g.bitSize, g.bitSize, raw & mask(g.bitSize));
}

bool fits(const FieldGroup& g, int64_t logical)
{
    // E.g. bit size 4 accepts −8 to 7 when signed and 0 to 15 when unsigned.
    const int64_t span = int64_t{1} << g.bitSize;
    return g.isSigned ? logical >= -span / 2 && logical < span / 2 : logical >= 0 && logical < span;
}

std::optional<uint32_t> nullValue(const FieldGroup& g)
{
    return firstOutside(g, [&](uint32_t raw) {
        const int64_t logical = asLogical(g, raw);
        return logical < g.logicalMin || logical > g.logicalMax;
    });
}

std::span<const Capability> capsOf(const ParsedDescriptor& d, const FieldGroup& g)
{
    const std::vector<Capability>& list = g.isButton ? d.buttons[g.kind] : d.values[g.kind];
    return std::span<const Capability>(list).subspan(g.firstCap, g.capCount);
}

std::optional<uint32_t> arrayIndex(const FieldGroup& g, int64_t logical)
{
    // The index is the distance from logicalMin and must also fall inside the group's usage list
    // of arrayUsages entries.
    if (logical < g.logicalMin || logical > g.logicalMax || logical - g.logicalMin >= g.arrayUsages)
        return std::nullopt;
    return static_cast<uint32_t>(logical - g.logicalMin);
}

const Capability* arrayCap(const ParsedDescriptor& d, const FieldGroup& g, uint32_t index)
{
    const std::span<const Capability> caps = capsOf(d, g);
    // Array capabilities follow the usage list in order, without gaps.
    const auto after = std::upper_bound(caps.begin(), caps.end(), index,
                                        [](uint32_t i, const Capability& cap) { return i < cap.firstField; });
    // An index before the first capability's first entry has no capability.
    if (after == caps.begin())
        return nullptr;
    const Capability& cap = *(after - 1);
    // The capability before the upper bound holds the index only when the index falls inside its
    // usage count.
    return index - cap.firstField < cap.usageCount() ? &cap : nullptr;
}

std::optional<uint16_t> arrayUsage(const ParsedDescriptor& d, const FieldGroup& g, int64_t logical)
{
    const std::optional<uint32_t> index = arrayIndex(g, logical);
    const Capability* cap = index ? arrayCap(d, g, *index) : nullptr;
    if (cap == nullptr)
        return std::nullopt;
    const auto usage = static_cast<uint16_t>(cap->usageMin + (*index - cap->firstField));
    // A usage of 0 counts as selecting nothing, the same as an index with no capability.
    return usage != 0 ? std::optional<uint16_t>(usage) : std::nullopt;
}

std::optional<uint32_t> emptyArrayValue(const ParsedDescriptor& d, const FieldGroup& g)
{
    return firstOutside(g, [&](uint32_t raw) { return !arrayUsage(d, g, asLogical(g, raw)); });
}

uint32_t checkReport(const ParsedDescriptor& d, uint32_t type, const uint8_t* report, uint32_t reportLength)
{
    // Checks run in order: report kind, whether that kind has any report, the exact buffer length,
    // then the identifier in byte 0.
    if (type >= ReportKinds)
        return VRXHID_STATUS_INVALID_REPORT_TYPE;
    const uint16_t expected = d.reportLength(type);
    if (expected == 0)
        return VRXHID_STATUS_REPORT_DOES_NOT_EXIST;
    if (report == nullptr || reportLength != expected)
        return VRXHID_STATUS_INVALID_REPORT_LENGTH;
    if (!d.reportExists(type, report[0]))
        return VRXHID_STATUS_REPORT_DOES_NOT_EXIST;
    return VRXHID_STATUS_SUCCESS;
}

bool linkMatches(const FieldGroup& g, uint16_t link)
{
    // A link of 0 matches every collection.
    return link == 0 || g.linkCollection == link;
}

} // namespace vrx::platform
