/*
 * Walks the items of a HID report descriptor once and adds up the bits of every Input, Output and
 * Feature main item, as Report Size times Report Count from the current global state, under that
 * item's kind and report id. Report Id items switch which report later main items add to, and Push
 * and Pop save and restore the whole global state on a fixed stack. A truncated item, an
 * out-of-range Report Id, too deep a Push or an unmatched Pop ends the walk, keeping what was
 * counted so far. The longest report of each kind is then turned into a byte length.
 */
#include "platform/linux/ReportDescriptor.h"

#include <algorithm>
#include <array>

namespace vrx::platform {
namespace {

// The two type bits of a short item's prefix; type 3 is reserved and falls through every branch
// below.
enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2 };
enum MainTag : uint8_t { Input = 0x8, Output = 0x9, Feature = 0xB };
enum GlobalTag : uint8_t { ReportSize = 0x7, ReportId = 0x8, ReportCount = 0x9, Push = 0xA, Pop = 0xB };

constexpr uint8_t LongItemPrefix = 0xFE;
// The kernel refuses descriptors that nest Push deeper than this, so no device has such a node.
constexpr size_t MaxPushDepth = 4;
// Far above any real report (the lengths are 16-bit), low enough that sums of it never overflow.
constexpr uint64_t MaxReportBits = uint64_t{1} << 32;

struct GlobalState {
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
};

// Bits of each report, by kind and report identifier.
struct ReportBits {
    // Indexed by kind (0 input, 1 output, 2 feature) and report id; id 0 collects the reports of a
    // descriptor that has no Report Id item.
    std::array<std::array<uint64_t, 256>, 3> bits{};

    void add(size_t kind, uint8_t id, uint64_t amount)
    {
        uint64_t& total = bits[kind][id];
        // Both the amount and the running total are held to MaxReportBits, so the sum is at most
        // 2^33 and cannot wrap.
        total = std::min(total + std::min(amount, MaxReportBits), MaxReportBits);
    }

    uint16_t longestInBytes(size_t kind) const
    {
        const uint64_t most = *std::max_element(bits[kind].begin(), bits[kind].end());
        if (most == 0)
            return 0;
        // Rounds the bits up to whole bytes and adds one byte, whether or not the reports are
        // numbered: 12 bits give (12 + 7) / 8 + 1 = 3.
        return static_cast<uint16_t>(std::min<uint64_t>((most + 7) / 8 + 1, UINT16_MAX));
    }
};

uint32_t littleEndian(const uint8_t* data, size_t size)
{
    uint32_t value = 0;
    // data[0] is the least significant byte: {0x34, 0x12} gives 0x1234, and size 0 gives 0.
    for (size_t i = size; i > 0; --i)
        value = (value << 8) | data[i - 1];
    return value;
}

} // namespace

ReportLengths parseReportDescriptor(std::span<const uint8_t> descriptor)
{
    ReportBits reports;
    GlobalState state;
    std::array<GlobalState, MaxPushDepth> stack;
    size_t depth = 0;
    bool numbered = false;

    size_t pos = 0;
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        const size_t left = descriptor.size() - pos - 1;
        if (prefix == LongItemPrefix) {
            // Long items carry no report layout; their size byte says how far to skip.
            if (left < 2 || left - 2 < descriptor[pos + 1])
                break;
            // Skips the prefix, size and tag bytes and then the data, so a size byte of 5 moves
            // pos on by 8.
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        // The low two bits code 0, 1, 2 or 4 data bytes; the pair 0x75 0x08 is type 1 (Global),
        // tag 7, one data byte, so Report Size 8.
        const size_t size = (prefix & 0x3) == 3 ? 4 : prefix & 0x3;
        if (left < size)
            break;
        const uint32_t value = littleEndian(descriptor.data() + pos + 1, size);
        const uint8_t type = (prefix >> 2) & 0x3;
        const uint8_t tag = prefix >> 4;
        pos += 1 + size;

        if (type == Main) {
            // Two 32-bit factors fit in 64 bits; Main items such as Collection leave the sums
            // unchanged.
            const uint64_t bits = uint64_t{state.reportSize} * state.reportCount;
            if (tag == Input)
                reports.add(0, state.reportId, bits);
            else if (tag == Output)
                reports.add(1, state.reportId, bits);
            else if (tag == Feature)
                reports.add(2, state.reportId, bits);
        } else if (type == Global) {
            if (tag == ReportSize) {
                state.reportSize = value;
            } else if (tag == ReportCount) {
                state.reportCount = value;
            } else if (tag == ReportId) {
                // A break in this chain leaves the whole while loop, so a bad id, a full stack or
                // an empty one stops parsing; id 0 is reserved and ids above 255 do not fit the
                // table.
                if (value == 0 || value > 255)
                    break;
                state.reportId = static_cast<uint8_t>(value);
                numbered = true;
            } else if (tag == Push) {
                if (depth == MaxPushDepth)
                    break;
                stack[depth++] = state;
            } else if (tag == Pop) {
                if (depth == 0)
                    break;
                // Restores the report id too; numbered stays true once any Report Id was seen.
                state = stack[--depth];
            }
        }
    }

    ReportLengths lengths;
    lengths.input = reports.longestInBytes(0);
    lengths.output = reports.longestInBytes(1);
    lengths.feature = reports.longestInBytes(2);
    lengths.numbered = numbered;
    return lengths;
}

} // namespace vrx::platform
