// Buttons in report bytes: which are on, turning them on and off, the data list of a whole report, an
// empty report for an identifier, and the difference of two lists of buttons that are on.

#include "platform/parser/ReportFields.h"
#include "platform/parser/ReportOperations.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

namespace vrx::platform {
namespace {

// Calls on(cap, usage, data index) for every button of report `report[0]` that is on, in the given
// collection (0: every one), in descriptor order.
template <typename On>
void forEachButtonOn(const ParsedDescriptor& d, size_t kind, uint16_t link, const uint8_t* report, On on)
{
    // Groups are visited in descriptor order and kept only when they are button groups of the
    // asked kind, belong to the report whose identifier is in byte 0, and lie in the asked
    // collection; a link of 0 matches every collection through linkMatches.
    for (const FieldGroup& g : d.groups) {
        if (g.kind != kind || !g.isButton || g.reportId != report[0] || !linkMatches(g, link))
            continue;
        if (g.isArray) {
            for (uint32_t field = 0; field < g.count; ++field) {
                // Each array field holds a logical value that selects an entry of the group's
                // usage list; arrayIndex gives nothing for values outside the logical range or
                // past the list, so empty fields are passed over here.
                const std::optional<uint32_t> index = arrayIndex(g, logicalField(g, report, field));
                const Capability* cap = index ? arrayCap(d, g, *index) : nullptr;
                if (cap == nullptr)
                    continue;
                // Converts the list index to a usage and data index inside the capability, e.g.
                // firstField 4, usageMin 0x20, dataIndexMin 10 and index 6 give offset 2, usage
                // 0x22 and data index 12.
                const uint32_t offset = *index - cap->firstField;
                const auto usage = static_cast<uint16_t>(cap->usageMin + offset);
                // A selected usage of 0 is not reported as a button that is on.
                if (usage != 0)
                    on(*cap, usage, static_cast<uint16_t>(cap->dataIndexMin + offset));
            }
            continue;
        }
        // In a variable group every field is one button; alias capabilities are skipped, so only
        // non-alias capabilities call `on`.
        for (const Capability& cap : capsOf(d, g)) {
            if (cap.isAlias)
                continue;
            // Field k of a capability stands for usageMin + k and dataIndexMin + k, and any
            // nonzero raw value counts as on.
            for (uint32_t k = 0; k < cap.fieldCount; ++k)
                if (rawField(g, report, cap.firstField + k) != 0)
                    on(cap, static_cast<uint16_t>(cap.usageMin + k), static_cast<uint16_t>(cap.dataIndexMin + k));
        }
    }
}

// Where a button usage lives: its group and, for a variable group, its field; for an array, the index in
// the array's usage list.
struct ButtonPlace {
    const FieldGroup* group = nullptr;
    // For a variable group this is an absolute field number in the group; for an array it is
    // compared with list indices, as setButton and clearButton do.
    uint32_t position = 0;
};

ButtonPlace placeOf(const ParsedDescriptor& d, const Capability& cap, uint16_t usage)
{
    // A non-range capability has one usage, so the offset is 0; for a range, usage 0x25 in a
    // capability with usageMin 0x20 and firstField 3 gives position 8. The usage must be covered
    // by the capability, which changeUsages checks through findCap.
    const uint32_t offset = cap.isRange ? uint32_t{usage} - cap.usageMin : 0;
    return {&d.groups[cap.group], cap.firstField + offset};
}

// The field of an array that selects the usage at `index`.
std::optional<uint32_t> fieldSelecting(const FieldGroup& g, const uint8_t* report, uint32_t index)
{
    for (uint32_t field = 0; field < g.count; ++field)
        if (arrayIndex(g, logicalField(g, report, field)) == index)
            return field;
    return std::nullopt;
}

uint32_t setButton(const ParsedDescriptor& d, const ButtonPlace& place, uint8_t* report)
{
    const FieldGroup& g = *place.group;
    // A variable button is set by writing 1 into its field.
    if (!g.isArray) {
        writeField(g, report, place.position, 1);
        return VRXHID_STATUS_SUCCESS;
    }
    // A usage that some field already selects is left as it is, so an array never holds the same
    // button twice.
    if (fieldSelecting(g, report, place.position))
        return VRXHID_STATUS_SUCCESS;
    // The logical value that selects list index `position`, e.g. logicalMin 1 and position 3 give
    // 4; it must not pass logicalMax and must fit the field's bit size.
    const int64_t logical = g.logicalMin + place.position;
    if (logical > g.logicalMax || !fits(g, logical))
        return VRXHID_STATUS_VALUE_OUT_OF_RANGE;
    // The first field whose value selects no usage is taken; when every field already selects one
    // there is no room and BUFFER_TOO_SMALL is returned with the report unchanged.
    for (uint32_t field = 0; field < g.count; ++field) {
        if (!arrayUsage(d, g, logicalField(g, report, field))) {
            writeField(g, report, field, static_cast<uint32_t>(logical));
            return VRXHID_STATUS_SUCCESS;
        }
    }
    return VRXHID_STATUS_BUFFER_TOO_SMALL;
}

// strict: a button that is not on is an error.
uint32_t clearButton(const ParsedDescriptor& d, const ButtonPlace& place, uint8_t* report, bool strict)
{
    const FieldGroup& g = *place.group;
    if (!g.isArray) {
        // Only strict callers learn that the button was already off; otherwise writing 0 over 0
        // succeeds.
        if (strict && rawField(g, report, place.position) == 0)
            return VRXHID_STATUS_BUTTON_NOT_PRESSED;
        writeField(g, report, place.position, 0);
        return VRXHID_STATUS_SUCCESS;
    }
    // In an array the button is cleared by emptying the field that selects it; a button no field
    // selects is already off.
    const std::optional<uint32_t> field = fieldSelecting(g, report, place.position);
    if (!field)
        return strict ? VRXHID_STATUS_BUTTON_NOT_PRESSED : VRXHID_STATUS_SUCCESS;
    // The empty value is a raw value that selects no usage; without one the field cannot be
    // cleared and VALUE_OUT_OF_RANGE is returned before anything is written.
    const std::optional<uint32_t> empty = emptyArrayValue(d, g);
    if (!empty)
        return VRXHID_STATUS_VALUE_OUT_OF_RANGE;
    writeField(g, report, *field, *empty);
    return VRXHID_STATUS_SUCCESS;
}

template <typename Change>
uint32_t changeUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, const uint16_t* list,
                      uint32_t& length, uint8_t* report, uint32_t reportLength, Change change)
{
    // `length` comes in as the list size, with a null list counting as 0, and goes out as the
    // number of entries handled, so on failure it is the index of the entry that failed.
    const uint32_t count = list != nullptr ? length : 0;
    length = 0;
    // `length` is set to 0 before the report is checked, so a bad report leaves it at 0.
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    for (; length < count; ++length) {
        const uint16_t usage = list[length];
        // Zero entries are skipped, so a list padded with 0, as usageListDifference writes it, can
        // be passed whole.
        if (usage == 0)
            continue;
        const Capability* cap = nullptr;
        // Searches the button capabilities of this kind for report `report[0]` with a test for
        // page, collection and usage; a failing status from findCap is returned unchanged.
        const uint32_t status = findCap(
            d, d.buttons[type], report[0],
            [&](const Capability& c) {
                return c.usagePage == page && linkMatches(d.groups[c.group], link) && c.covers(usage);
            },
            cap);
        if (status != VRXHID_STATUS_SUCCESS)
            return status;
        // Usages are changed one at a time in list order, and the loop stops at the first failure,
        // leaving the earlier changes in the report.
        if (const uint32_t done = change(placeOf(d, *cap, usage)); done != VRXHID_STATUS_SUCCESS)
            return done;
    }
    return VRXHID_STATUS_SUCCESS;
}

// Whether any button capability passes the test, and whether one does in the report.
template <typename Test> uint32_t buttonsPresent(const ParsedDescriptor& d, size_t kind, uint8_t id, Test test)
{
    const Capability* cap = nullptr;
    // Only the returned status is used; the capability found is discarded.
    return findCap(d, d.buttons[kind], id, test, cap);
}

// A list of `needed` entries was written into `room`: the count is the entries, or those needed.
uint32_t finishList(uint32_t needed, uint32_t room, uint32_t& length)
{
    // `length` becomes the full count even when it exceeds the room, so the caller learns the size
    // to supply; e.g. room 2 and 5 buttons on write 2 entries, set length 5 and return
    // BUFFER_TOO_SMALL.
    length = needed;
    return needed <= room ? VRXHID_STATUS_SUCCESS : VRXHID_STATUS_BUFFER_TOO_SMALL;
}

} // namespace

uint32_t getUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t* list,
                   uint32_t& length, const uint8_t* report, uint32_t reportLength)
{
    // A null list gives room 0, which turns the call into a query of the needed length.
    const uint32_t room = list != nullptr ? length : 0;
    length = 0;
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    // When no button capability of this page and collection belongs to the report, findCap's
    // failure is returned instead of an empty list.
    const uint32_t present = buttonsPresent(d, type, report[0], [&](const Capability& c) {
        return c.usagePage == page && linkMatches(d.groups[c.group], link);
    });
    if (present != VRXHID_STATUS_SUCCESS)
        return present;
    uint32_t needed = 0;
    // forEachButtonOn already filters by collection; the page is filtered here. Buttons past the
    // room are still counted.
    forEachButtonOn(d, type, link, report, [&](const Capability& cap, uint16_t usage, uint16_t) {
        if (cap.usagePage != page)
            return;
        if (needed < room)
            list[needed] = usage;
        ++needed;
    });
    return finishList(needed, room, length);
}

uint32_t getUsagesEx(const ParsedDescriptor& d, uint32_t type, uint16_t link, vrxhid_usage_and_page* list,
                     uint32_t& length, const uint8_t* report, uint32_t reportLength)
{
    const uint32_t room = list != nullptr ? length : 0;
    length = 0;
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    const uint32_t present =
        buttonsPresent(d, type, report[0], [&](const Capability& c) { return linkMatches(d.groups[c.group], link); });
    if (present != VRXHID_STATUS_SUCCESS)
        return present;
    uint32_t needed = 0;
    forEachButtonOn(d, type, link, report, [&](const Capability& cap, uint16_t usage, uint16_t) {
        if (needed < room)
            list[needed] = vrxhid_usage_and_page{usage, cap.usagePage};
        ++needed;
    });
    return finishList(needed, room, length);
}

uint32_t setUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, const uint16_t* list,
                   uint32_t& length, uint8_t* report, uint32_t reportLength)
{
    return changeUsages(d, type, page, link, list, length, report, reportLength,
                        [&](const ButtonPlace& place) { return setButton(d, place, report); });
}

uint32_t unsetUsages(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, const uint16_t* list,
                     uint32_t& length, uint8_t* report, uint32_t reportLength)
{
    return changeUsages(d, type, page, link, list, length, report, reportLength,
                        [&](const ButtonPlace& place) { return clearButton(d, place, report, true); });
}

uint32_t getData(const ParsedDescriptor& d, uint32_t type, vrxhid_data* list, uint32_t& length, const uint8_t* report,
                 uint32_t reportLength)
{
    const uint32_t room = list != nullptr ? length : 0;
    length = 0;
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    uint32_t needed = 0;
    // Each entry is zeroed before its two fields are set, and entries past the room are counted
    // but not written.
    const auto add = [&](uint16_t dataIndex, uint32_t raw) {
        if (needed < room) {
            list[needed] = vrxhid_data{};
            list[needed].DataIndex = dataIndex;
            list[needed].RawValue = raw;
        }
        ++needed;
    };
    // Buttons come first with a raw value of 1, from every collection because link is 0; values of
    // the same report follow.
    forEachButtonOn(d, type, 0, report, [&](const Capability&, uint16_t, uint16_t dataIndex) { add(dataIndex, 1); });
    for (const Capability& cap : d.values[type]) {
        const FieldGroup& g = d.groups[cap.group];
        // A value array has no single raw value to give.
        if (cap.isAlias || g.reportId != report[0] || (!cap.isRange && cap.fieldCount > 1))
            continue;
        // A range gives one entry per field, each with its own data index; a single field gives
        // one entry.
        for (uint32_t k = 0; k < cap.fieldCount; ++k)
            add(static_cast<uint16_t>(cap.dataIndexMin + k), rawField(g, report, cap.firstField + k));
    }
    return finishList(needed, room, length);
}

uint32_t setData(const ParsedDescriptor& d, uint32_t type, const vrxhid_data* list, uint32_t& length, uint8_t* report,
                 uint32_t reportLength)
{
    const uint32_t count = list != nullptr ? length : 0;
    length = 0;
    if (const uint32_t status = checkReport(d, type, report, reportLength); status != VRXHID_STATUS_SUCCESS)
        return status;
    for (; length < count; ++length) {
        const vrxhid_data& item = list[length];
        // A data index at or past the kind's count is rejected before any capability is searched.
        if (item.DataIndex >= d.dataIndices[type])
            return VRXHID_STATUS_DATA_INDEX_OUT_OF_RANGE;
        const Capability* cap = nullptr;
        bool button = false;
        // Button capabilities are searched before value capabilities; the first non-alias
        // capability whose data index range holds the item is taken, and `button` records which
        // list it came from.
        for (const auto* caps : {&d.buttons[type], &d.values[type]}) {
            for (const Capability& c : *caps) {
                if (!c.isAlias && item.DataIndex >= c.dataIndexMin && item.DataIndex <= c.dataIndexMax) {
                    cap = &c;
                    button = caps == &d.buttons[type];
                    break;
                }
            }
            if (cap != nullptr)
                break;
        }
        // A data index that belongs to another report of the same kind is treated as not found.
        if (cap == nullptr || d.groups[cap->group].reportId != report[0])
            return VRXHID_STATUS_DATA_INDEX_NOT_FOUND;
        const uint32_t offset = uint32_t{item.DataIndex} - cap->dataIndexMin;
        uint32_t status = VRXHID_STATUS_SUCCESS;
        if (button) {
            const ButtonPlace place{&d.groups[cap->group], cap->firstField + offset};
            // A nonzero On sets the button; zero clears it without strictness, so clearing a
            // button that is already off succeeds.
            status = item.On != 0 ? setButton(d, place, report) : clearButton(d, place, report, false);
        } else if (!cap->isRange && cap->fieldCount > 1) {
            status = VRXHID_STATUS_IS_VALUE_ARRAY;
        } else {
            // The raw value is masked to the field's bit size by writeField; it is not compared
            // with the logical range.
            writeField(d.groups[cap->group], report, cap->firstField + offset, item.RawValue);
        }
        if (status != VRXHID_STATUS_SUCCESS)
            return status;
    }
    return VRXHID_STATUS_SUCCESS;
}

uint32_t initializeReportForId(const ParsedDescriptor& d, uint32_t type, uint8_t id, uint8_t* report,
                               uint32_t reportLength)
{
    // Checks run in order: report kind, whether that kind has any report, the identifier, then the
    // buffer length, which must equal the kind's longest report.
    if (type >= ReportKinds)
        return VRXHID_STATUS_INVALID_REPORT_TYPE;
    const uint16_t expected = d.reportLength(type);
    if (expected == 0 || !d.reportExists(type, id))
        return VRXHID_STATUS_REPORT_DOES_NOT_EXIST;
    if (report == nullptr || reportLength != expected)
        return VRXHID_STATUS_INVALID_REPORT_LENGTH;
    // Zeroing first gives every field the value 0, so only groups whose empty value is nonzero
    // need a write below.
    std::memset(report, 0, reportLength);
    report[0] = id;
    for (const FieldGroup& g : d.groups) {
        if (g.kind != type || g.reportId != id)
            continue;
        // Arrays are filled with their empty value and non-button variable groups with a null
        // value when they have one; variable button groups stay 0, which is off.
        std::optional<uint32_t> empty;
        if (g.isArray)
            empty = emptyArrayValue(d, g);
        else if (!g.isButton && g.hasNull())
            empty = nullValue(g);
        // A missing empty value leaves the fields at 0, and a value of 0 is already written.
        if (!empty || *empty == 0)
            continue;
        for (uint32_t field = 0; field < g.count; ++field)
            writeField(g, report, field, *empty);
    }
    return VRXHID_STATUS_SUCCESS;
}

namespace {

// The usages of a list up to its first 0, copied.
std::vector<uint16_t> usedPart(const uint16_t* list, uint32_t length)
{
    if (list == nullptr)
        return {};
    // Copies entries up to the first 0 or up to `length`, whichever comes first; a null list gives
    // an empty vector.
    return {list, std::find(list, list + length, uint16_t{0})};
}

// The usages of `from` missing in `other`, each once, into `out`, filled up with 0.
void missing(std::span<const uint16_t> from, std::span<const uint16_t> other, uint16_t* out, uint32_t length)
{
    if (out == nullptr)
        return;
    uint32_t n = 0;
    for (size_t i = 0; i < from.size(); ++i) {
        const uint16_t usage = from[i];
        // Checking the entries before i drops repeats, e.g. from {5, 5, 7} and other {7} give {5}
        // followed by zeros.
        const auto earlier = from.first(i);
        if (std::find(other.begin(), other.end(), usage) == other.end() &&
            std::find(earlier.begin(), earlier.end(), usage) == earlier.end())
            out[n++] = usage;
    }
    // Since `from` holds at most `length` entries, n never passes length and the rest of the
    // output is zeroed.
    std::fill(out + n, out + length, uint16_t{0});
}

} // namespace

// `breaks` receives the usages of `previous` that are gone from `current` and `makes` the new
// ones, e.g. previous {4, 6}, current {6, 9} and length 3 give breaks {4, 0, 0} and makes {9, 0,
// 0}; a null output is left unwritten.
void usageListDifference(const uint16_t* previous, const uint16_t* current, uint16_t* breaks, uint16_t* makes,
                         uint32_t length)
{
    // Read both lists whole before writing: an output may be one of the inputs.
    const std::vector<uint16_t> before = usedPart(previous, length);
    const std::vector<uint16_t> after = usedPart(current, length);
    missing(before, after, breaks, length);
    missing(after, before, makes, length);
}

} // namespace vrx::platform
