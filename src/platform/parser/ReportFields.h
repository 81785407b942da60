#pragma once
// Reading and writing the fields of a parsed descriptor in report bytes, and finding the report and the
// capability an operation is about. Reports hold their identifier in byte 0; fields are counted in bits,
// least significant bit first, from byte 1 on.

#include "platform/hidparser.h"
#include "platform/parser/ReportParser.h"

#include <cstdint>
#include <optional>
#include <span>

namespace vrx::platform {

uint32_t readBits(const uint8_t* data, uint64_t bitOffset, unsigned size);
void writeBits(uint8_t* data, uint64_t bitOffset, unsigned size, uint32_t value);

// Field `field` of a group: its bits, and its value as the logical range reads it (signed or not).
uint32_t rawField(const FieldGroup& g, const uint8_t* report, uint32_t field);
int64_t logicalField(const FieldGroup& g, const uint8_t* report, uint32_t field);
void writeField(const FieldGroup& g, uint8_t* report, uint32_t field, uint32_t raw);
// Whether a logical value can be written into a field of the group and read back unchanged.
bool fits(const FieldGroup& g, int64_t logical);

// The bits of a value whose logical reading lies outside the logical range; none when every bit pattern
// lies within.
std::optional<uint32_t> nullValue(const FieldGroup& g);

// The capabilities of a group in the list of its kind.
std::span<const Capability> capsOf(const ParsedDescriptor& d, const FieldGroup& g);

// Arrays: the index into the array's usage list that a field selects, and the usage at an index; none when
// the field selects nothing (a value outside the logical range, or usage 0).
std::optional<uint32_t> arrayIndex(const FieldGroup& g, int64_t logical);
const Capability* arrayCap(const ParsedDescriptor& d, const FieldGroup& g, uint32_t index);
std::optional<uint16_t> arrayUsage(const ParsedDescriptor& d, const FieldGroup& g, int64_t logical);
// Bits that select nothing, for an empty array field.
std::optional<uint32_t> emptyArrayValue(const ParsedDescriptor& d, const FieldGroup& g);

// Checks a report buffer of a kind: SUCCESS, INVALID_REPORT_TYPE, INVALID_REPORT_LENGTH or
// REPORT_DOES_NOT_EXIST.
uint32_t checkReport(const ParsedDescriptor& d, uint32_t type, const uint8_t* report, uint32_t reportLength);

bool linkMatches(const FieldGroup& g, uint16_t link);

// The first capability of a list that a test accepts, preferring one in report `id`: SUCCESS with the
// capability, USAGE_NOT_FOUND when none is accepted, INCOMPATIBLE_REPORT_ID when only those of other
// reports are.
template <typename Test>
uint32_t findCap(const ParsedDescriptor& d, const std::vector<Capability>& caps, uint8_t id, Test test,
                 const Capability*& found)
{
    found = nullptr;
    bool elsewhere = false;
    for (const Capability& cap : caps) {
        if (!test(cap))
            continue;
        if (d.groups[cap.group].reportId == id) {
            found = &cap;
            return VRXHID_STATUS_SUCCESS;
        }
        elsewhere = true;
    }
    return elsewhere ? VRXHID_STATUS_INCOMPATIBLE_REPORT_ID : VRXHID_STATUS_USAGE_NOT_FOUND;
}

} // namespace vrx::platform
