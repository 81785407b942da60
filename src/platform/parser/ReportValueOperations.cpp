// Values in report bytes: raw, in physical units, and value arrays.

#include "platform/parser/ReportFields.h"
#include "platform/parser/ReportOperations.h"

#include <cstring>
#include <limits>

namespace vrx::platform {
namespace {

// A single usage over more than one field; a range instead spreads its usages one per field.
bool isValueArray(const Capability& cap)
{
    return !cap.isRange && cap.fieldCount > 1;
}

uint32_t findValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                   const uint8_t* report, uint32_t reportLength, const Capability*& cap)
{
    cap = nullptr;
    // The report is checked before report[0] is read as its identifier.
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    return findCap(
        d, d.values[type], report[0],
        [&](const Capability& c) {
            // Accepts a capability on the requested page whose usages include `usage`, in a group
            // that linkMatches accepts for `link`.
            return c.usagePage == page && linkMatches(d.groups[c.group], link) && c.covers(usage);
        },
        cap);
}

// The single value a usage names: its group and field.
uint32_t findScalar(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                    const uint8_t* report, uint32_t reportLength, const FieldGroup*& group, uint32_t& field)
{
    const Capability* cap = nullptr;
    if (const uint32_t status = findValue(d, type, page, link, usage, report, reportLength, cap);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    if (isValueArray(*cap))
        return VRXHID_STATUS_IS_VALUE_ARRAY;
    group = &d.groups[cap->group];
    // Example: a range of 0x30 to 0x32 starting at field 2 puts usage 0x31 in field 3.
    field = cap->firstField + (cap->isRange ? uint32_t{usage} - cap->usageMin : 0);
    return VRXHID_STATUS_SUCCESS;
}

uint32_t findArray(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                   const uint8_t* report, uint32_t reportLength, const void* bytes, uint16_t byteLength,
                   const Capability*& cap)
{
    if (const uint32_t status = findValue(d, type, page, link, usage, report, reportLength, cap);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    if (!isValueArray(*cap))
        return VRXHID_STATUS_NOT_VALUE_ARRAY;
    // Bytes needed for the packed fields: 3 fields of 12 bits take 36 bits, so 5 bytes.
    const uint64_t needed = (uint64_t{d.groups[cap->group].bitSize} * cap->fieldCount + 7) / 8;
    if (bytes == nullptr || byteLength < needed)
        return VRXHID_STATUS_BUFFER_TOO_SMALL;
    return VRXHID_STATUS_SUCCESS;
}

// The linear map between the logical and the physical range; physical extents of 0 and 0 mean the
// logical range itself.
struct Scale {
    int64_t logicalMin, logicalMax, physicalMin, physicalMax;
};

std::optional<Scale> scaleOf(const FieldGroup& g)
{
    Scale s{g.logicalMin, g.logicalMax, g.physicalMin, g.physicalMax};
    // Example: logical -127 to 127 with physical 0 and 0 scales onto -127 to 127, leaving each
    // value unchanged.
    if (s.physicalMin == 0 && s.physicalMax == 0) {
        s.physicalMin = s.logicalMin;
        s.physicalMax = s.logicalMax;
    }
    // An empty or reversed range on either side has no scale.
    if (s.logicalMin >= s.logicalMax || s.physicalMin >= s.physicalMax)
        return std::nullopt;
    return s;
}

// x in [fromMin, fromMax] mapped linearly onto [toMin, toMax] and rounded to the nearest integer, halves
// away from zero; the ranges are not empty.
int64_t scale(int64_t x, int64_t fromMin, int64_t fromMax, int64_t toMin, int64_t toMax)
{
    // span is positive because scaleOf refuses empty ranges; __int128 keeps the products exact.
    const __int128 span = fromMax - fromMin;
    // toMin is part of the numerator, so rounding applies to the whole result: logical 128 of
    // 0..255 onto 0..1000 gives 128000 / 255 = 501, with 245 left over.
    const __int128 num = __int128{toMin} * span + __int128{x - fromMin} * (toMax - toMin);
    __int128 quotient = num / span;
    const __int128 rest = num % span;
    // When twice the remainder is at least span, the result rounds away from zero; the remainder
    // carries the numerator's sign, hence the sign test. Here 2 * 245 >= 255 turns 501 into 502.
    if (2 * (rest < 0 ? -rest : rest) >= span)
        quotient += num < 0 ? -1 : 1;
    return static_cast<int64_t>(quotient);
}

} // namespace

// Returns raw bits, neither sign-extended nor checked against the logical range.
uint32_t getUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       uint32_t& value, const uint8_t* report, uint32_t reportLength)
{
    const FieldGroup* g = nullptr;
    uint32_t field = 0;
    const uint32_t status = findScalar(d, type, page, link, usage, report, reportLength, g, field);
    // `value` is written only on success.
    if (status == VRXHID_STATUS_SUCCESS)
        value = rawField(*g, report, field);
    return status;
}

uint32_t setUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       uint32_t value, uint8_t* report, uint32_t reportLength)
{
    const FieldGroup* g = nullptr;
    uint32_t field = 0;
    const uint32_t status = findScalar(d, type, page, link, usage, report, reportLength, g, field);
    if (status == VRXHID_STATUS_SUCCESS)
        writeField(*g, report, field, value);
    return status;
}

uint32_t getScaledUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                             int32_t& value, const uint8_t* report, uint32_t reportLength)
{
    const FieldGroup* g = nullptr;
    uint32_t field = 0;
    if (const uint32_t status = findScalar(d, type, page, link, usage, report, reportLength, g, field);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    const std::optional<Scale> s = scaleOf(*g);
    if (!s)
        return VRXHID_STATUS_BAD_LOG_PHY_VALUES;
    const int64_t logical = logicalField(*g, report, field);
    // A logical value outside the range is reported as the null state when the group declares one,
    // and as out of range otherwise.
    if (logical < s->logicalMin || logical > s->logicalMax)
        return g->hasNull() ? VRXHID_STATUS_NULL : VRXHID_STATUS_VALUE_OUT_OF_RANGE;
    const int64_t physical = scale(logical, s->logicalMin, s->logicalMax, s->physicalMin, s->physicalMax);
    // Without physical extents the physical range is the logical one, which for unsigned 32-bit
    // fields can go past INT32_MAX.
    if (physical < std::numeric_limits<int32_t>::min() || physical > std::numeric_limits<int32_t>::max())
        return VRXHID_STATUS_VALUE_OUT_OF_RANGE;
    value = static_cast<int32_t>(physical);
    return VRXHID_STATUS_SUCCESS;
}

uint32_t setScaledUsageValue(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                             int32_t value, uint8_t* report, uint32_t reportLength)
{
    const FieldGroup* g = nullptr;
    uint32_t field = 0;
    if (const uint32_t status = findScalar(d, type, page, link, usage, report, reportLength, g, field);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    const std::optional<Scale> s = scaleOf(*g);
    if (!s)
        return VRXHID_STATUS_BAD_LOG_PHY_VALUES;
    // An out-of-range physical value writes the group's null bits when the group has a null state
    // and a bit pattern outside the logical range, and the status is then NULL; otherwise nothing
    // is written.
    if (value < s->physicalMin || value > s->physicalMax) {
        const std::optional<uint32_t> null = g->hasNull() ? nullValue(*g) : std::nullopt;
        if (!null)
            return VRXHID_STATUS_VALUE_OUT_OF_RANGE;
        writeField(*g, report, field, *null);
        return VRXHID_STATUS_NULL;
    }
    const int64_t logical = scale(value, s->physicalMin, s->physicalMax, s->logicalMin, s->logicalMax);
    // A value the field can't hold and read back unchanged leaves the report as it was.
    if (!fits(*g, logical))
        return VRXHID_STATUS_VALUE_OUT_OF_RANGE;
    // The cast hands writeField the two's-complement bits of a negative logical value.
    writeField(*g, report, field, static_cast<uint32_t>(logical));
    return VRXHID_STATUS_SUCCESS;
}

uint32_t getUsageValueArray(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                            uint8_t* bytes, uint16_t byteLength, const uint8_t* report, uint32_t reportLength)
{
    const Capability* cap = nullptr;
    if (const uint32_t status = findArray(d, type, page, link, usage, report, reportLength, bytes, byteLength, cap);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    const FieldGroup& g = d.groups[cap->group];
    // Clears just the bytes that the packed fields span, then fills them field by field.
    std::memset(bytes, 0, (size_t{g.bitSize} * cap->fieldCount + 7) / 8);
    // Field k goes to bits k * bitSize onward of `bytes`, the reverse of the loop in
    // setUsageValueArray.
    for (uint32_t k = 0; k < cap->fieldCount; ++k)
        writeBits(bytes, uint64_t{k} * g.bitSize, g.bitSize, rawField(g, report, cap->firstField + k));
    return VRXHID_STATUS_SUCCESS;
}

uint32_t setUsageValueArray(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                            const uint8_t* bytes, uint16_t byteLength, uint8_t* report, uint32_t reportLength)
{
    const Capability* cap = nullptr;
    if (const uint32_t status = findArray(d, type, page, link, usage, report, reportLength, bytes, byteLength, cap);
        status != VRXHID_STATUS_SUCCESS)
        return status;
    const FieldGroup& g = d.groups[cap->group];
    for (uint32_t k = 0; k < cap->fieldCount; ++k)
        writeField(g, report, cap->firstField + k, readBits(bytes, uint64_t{k} * g.bitSize, g.bitSize));
    return VRXHID_STATUS_SUCCESS;
}

} // namespace vrx::platform
