#pragma once
// The report descriptor read into the controls of a device's reports, following the HID class rules for
// items: global items kept with Push and Pop, local items valid up to the next main item, collections
// nested, and the fields of every Input, Output and Feature item laid out one after the other in the report
// of its kind and identifier.

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vrx::platform {

constexpr size_t ReportKinds = 3; // input, output, feature

// One global item of a tag that the class rules leave undefined.
struct UnknownGlobal {
    uint8_t token = 0; // prefix without its size bits
    uint32_t value = 0;
};

struct Collection {
    uint16_t usagePage = 0;
    uint16_t usage = 0;
    uint16_t parent = 0; // index of the enclosing collection; 0 for a top-level one
    uint8_t type = 0;
    bool topLevel = false; // opened outside every other collection
};

// The fields of one main item in one report.
struct FieldGroup {
    uint8_t kind = 0;
    uint8_t reportId = 0;
    uint16_t flags = 0;     // the main item's data
    uint32_t bitOffset = 0; // of the first field, counted from byte 1 of the report
    uint16_t bitSize = 0;   // 1 to 32
    uint16_t count = 0;     // number of fields
    bool isArray = false;   // the fields select usages by index
    bool isButton = false;  // arrays and 1-bit variable fields
    bool isSigned = false;  // the logical minimum is negative
    int64_t logicalMin = 0; // within the field's range, unsigned when not signed
    int64_t logicalMax = 0;
    int32_t physicalMin = 0; // as declared
    int32_t physicalMax = 0;
    uint32_t unit = 0;
    uint32_t unitExponent = 0;
    uint16_t linkCollection = 0;
    uint32_t arrayUsages = 0; // arrays: how many usages the indices select from
    uint32_t firstCap = 0;    // its capabilities: this many from here on, in the button or value list
    uint32_t capCount = 0;
    std::vector<UnknownGlobal> unknowns;

    bool hasNull() const { return (flags & 0x40) != 0; }
};

// One capability: a usage or range of usages of one field group. For a variable group it covers the fields
// from firstField on, one per usage (a value array: one usage over all its fields); for an array group it
// covers the usages from index firstField on of the array's usage list.
struct Capability {
    uint32_t group = 0;
    uint16_t usagePage = 0;
    uint16_t usageMin = 0;
    uint16_t usageMax = 0;
    bool isRange = false;
    bool isAlias = false;
    uint16_t stringMin = 0, stringMax = 0;
    bool isStringRange = false;
    uint16_t designatorMin = 0, designatorMax = 0;
    bool isDesignatorRange = false;
    uint16_t dataIndexMin = 0;
    uint16_t dataIndexMax = 0;
    uint32_t firstField = 0;
    uint32_t fieldCount = 0; // variable groups: fields covered; arrays: the array's field count

    uint32_t usageCount() const { return uint32_t{usageMax} - usageMin + 1; }
    bool covers(uint16_t usage) const { return usage >= usageMin && usage <= usageMax; }
};

struct ParsedDescriptor {
    std::vector<Collection> collections;
    std::vector<FieldGroup> groups;
    // Per kind, in descriptor order.
    std::array<std::vector<Capability>, ReportKinds> buttons;
    std::array<std::vector<Capability>, ReportKinds> values;
    std::array<uint16_t, ReportKinds> dataIndices{};
    // Per kind and report identifier: the report's bits, saturated far above any real report.
    std::array<std::array<uint64_t, 256>, ReportKinds> reportBits{};
    bool numbered = false;

    // The longest report of a kind in bytes with its identifier byte; 0 when there is none.
    uint16_t reportLength(size_t kind) const;
    bool reportExists(size_t kind, uint8_t id) const { return reportBits[kind][id] != 0; }
};

// Reads a descriptor of any content; a malformed one gives what stands before the fault. Throws only
// std::bad_alloc.
ParsedDescriptor parseDescriptor(std::span<const uint8_t> descriptor);

} // namespace vrx::platform
