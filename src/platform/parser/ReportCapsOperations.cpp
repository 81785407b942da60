// What a parsed descriptor tells without a report: the capabilities record, the button and value
// capabilities, the longest lists, and the undefined global items of a control.

#include "platform/parser/ReportFields.h"
#include "platform/parser/ReportOperations.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace vrx::platform {
namespace {

// The record is value-initialized, then range data goes into the Range members and single usage
// data into the NotRange members.
vrxhid_caps_usages usagesOf(const Capability& cap)
{
    vrxhid_caps_usages u{};
    if (cap.isRange) {
        u.Range.UsageMin = cap.usageMin;
        u.Range.UsageMax = cap.usageMax;
        u.Range.DataIndexMin = cap.dataIndexMin;
        u.Range.DataIndexMax = cap.dataIndexMax;
    } else {
        u.NotRange.Usage = cap.usageMin;
        u.NotRange.DataIndex = cap.dataIndexMin;
    }
    // Strings and designators name their own range or index whatever the usages do.
    if (cap.isStringRange) {
        u.Range.StringMin = cap.stringMin;
        u.Range.StringMax = cap.stringMax;
    } else {
        u.NotRange.StringIndex = cap.stringMin;
    }
    if (cap.isDesignatorRange) {
        u.Range.DesignatorMin = cap.designatorMin;
        u.Range.DesignatorMax = cap.designatorMax;
    } else {
        u.NotRange.DesignatorIndex = cap.designatorMin;
    }
    return u;
}

// Fills the members that button and value records share from the capability and its field group.
template <typename Caps> void fillCommon(const ParsedDescriptor& d, const Capability& cap, Caps& out)
{
    const FieldGroup& g = d.groups[cap.group];
    out.UsagePage = cap.usagePage;
    out.ReportID = g.reportId;
    out.IsAlias = cap.isAlias;
    out.BitField = g.flags;
    out.LinkCollection = g.linkCollection;
    // LinkUsage and LinkUsagePage are set only for a collection index inside the list and
    // otherwise stay 0.
    if (g.linkCollection < d.collections.size()) {
        out.LinkUsage = d.collections[g.linkCollection].usage;
        out.LinkUsagePage = d.collections[g.linkCollection].usagePage;
    }
    out.IsRange = cap.isRange;
    out.IsStringRange = cap.isStringRange;
    out.IsDesignatorRange = cap.isDesignatorRange;
    // Bit 2 of the main item data is Relative in the HID standard, so a clear bit means absolute.
    out.IsAbsolute = (g.flags & 0x04) == 0;
    // The capability's field count is narrowed to 16 bits.
    out.ReportCount = static_cast<uint16_t>(cap.fieldCount);
    out.u = usagesOf(cap);
}

void fill(const ParsedDescriptor& d, const Capability& cap, vrxhid_button_caps& out)
{
    // The record is reset first so that members fillCommon does not set are 0.
    out = vrxhid_button_caps{};
    fillCommon(d, cap, out);
}

void fill(const ParsedDescriptor& d, const Capability& cap, vrxhid_value_caps& out)
{
    out = vrxhid_value_caps{};
    fillCommon(d, cap, out);
    const FieldGroup& g = d.groups[cap.group];
    out.HasNull = g.hasNull();
    out.BitSize = g.bitSize;
    out.UnitsExp = g.unitExponent;
    out.Units = g.unit;
    // The logical limits are narrowed from 64 to 32 bits.
    out.LogicalMin = static_cast<int32_t>(g.logicalMin);
    out.LogicalMax = static_cast<int32_t>(g.logicalMax);
    out.PhysicalMin = g.physicalMin;
    out.PhysicalMax = g.physicalMax;
}

// Page, link and usage act as filters, each with 0 meaning any. `length` comes in as the room, 0
// when `caps` is null, and goes out as the number of records written.
template <typename Caps>
uint32_t specificCaps(const ParsedDescriptor& d, const std::array<std::vector<Capability>, ReportKinds>& lists,
                      uint32_t type, uint16_t page, uint16_t link, uint16_t usage, Caps* caps, uint16_t& length)
{
    const uint16_t room = caps != nullptr ? length : 0;
    length = 0;
    if (type >= ReportKinds)
        return VRXHID_STATUS_INVALID_REPORT_TYPE;
    bool more = false;
    for (const Capability& cap : lists[type]) {
        if ((page != 0 && cap.usagePage != page) || !linkMatches(d.groups[cap.group], link) ||
            (usage != 0 && !cap.covers(usage)))
            continue;
        // A match with no room left stops the walk, so BUFFER_TOO_SMALL reports the records
        // written rather than all matches, e.g. room 2 and 3 matches give length 2.
        if (length == room) {
            more = true;
            break;
        }
        fill(d, cap, caps[length++]);
    }
    if (more)
        return VRXHID_STATUS_BUFFER_TOO_SMALL;
    // No match at all gives USAGE_NOT_FOUND, which also happens when the kind has no capabilities.
    return length > 0 ? VRXHID_STATUS_SUCCESS : VRXHID_STATUS_USAGE_NOT_FOUND;
}

// Button capabilities are searched before value capabilities; the first non-alias capability whose
// data index range holds the index decides the group.
const FieldGroup* groupOfDataIndex(const ParsedDescriptor& d, size_t kind, uint16_t dataIndex)
{
    for (const auto* list : {&d.buttons[kind], &d.values[kind]})
        for (const Capability& cap : *list)
            if (!cap.isAlias && dataIndex >= cap.dataIndexMin && dataIndex <= cap.dataIndexMax)
                return &d.groups[cap.group];
    return nullptr;
}

} // namespace

// The top-level usage comes from collection 0 when one exists; report kinds 0, 1 and 2 are input,
// output and feature.
uint32_t getCaps(const ParsedDescriptor& d, vrxhid_caps& caps)
{
    caps = vrxhid_caps{};
    if (!d.collections.empty()) {
        caps.Usage = d.collections[0].usage;
        caps.UsagePage = d.collections[0].usagePage;
    }
    caps.InputReportByteLength = d.reportLength(0);
    caps.OutputReportByteLength = d.reportLength(1);
    caps.FeatureReportByteLength = d.reportLength(2);
    caps.NumberLinkCollectionNodes = static_cast<uint16_t>(d.collections.size());
    // Rows are report kinds in the order of the buttons and values arrays; columns are button
    // count, value count and data index count, all narrowed to 16 bits.
    uint16_t* counts[ReportKinds][3] = {
        {&caps.NumberInputButtonCaps, &caps.NumberInputValueCaps, &caps.NumberInputDataIndices},
        {&caps.NumberOutputButtonCaps, &caps.NumberOutputValueCaps, &caps.NumberOutputDataIndices},
        {&caps.NumberFeatureButtonCaps, &caps.NumberFeatureValueCaps, &caps.NumberFeatureDataIndices},
    };
    for (size_t kind = 0; kind < ReportKinds; ++kind) {
        *counts[kind][0] = static_cast<uint16_t>(d.buttons[kind].size());
        *counts[kind][1] = static_cast<uint16_t>(d.values[kind].size());
        *counts[kind][2] = d.dataIndices[kind];
    }
    return VRXHID_STATUS_SUCCESS;
}

uint32_t getLinkCollectionNodes(const ParsedDescriptor& d, vrxhid_link_collection_node* nodes, uint32_t& length)
{
    const auto count = static_cast<uint32_t>(d.collections.size());
    const uint32_t room = nodes != nullptr ? length : 0;
    // The node count is reported even on failure, and nothing is written when the room is too
    // small.
    length = count;
    if (room < count)
        return VRXHID_STATUS_BUFFER_TOO_SMALL;
    std::fill(nodes, nodes + count, vrxhid_link_collection_node{});
    // Top-level collections after node 0 are chained through NextSibling starting from node 0, in
    // list order; node 0 itself gets no parent or sibling.
    uint16_t lastTopLevel = 0;
    for (uint32_t i = 0; i < count; ++i) {
        const Collection& c = d.collections[i];
        vrxhid_link_collection_node& node = nodes[i];
        node.LinkUsage = c.usage;
        node.LinkUsagePage = c.usagePage;
        node.CollectionType = c.type;
        const auto index = static_cast<uint16_t>(i);
        if (i == 0)
            continue;
        if (c.topLevel) {
            nodes[lastTopLevel].NextSibling = index;
            lastTopLevel = index;
            continue;
        }
        // A new child goes in front of its elder siblings.
        vrxhid_link_collection_node& parent = nodes[c.parent];
        node.Parent = c.parent;
        node.NextSibling = parent.FirstChild;
        parent.FirstChild = index;
        // E.g. a parent 1 with children 2 and 3 ends with FirstChild 3, node 3's NextSibling 2 and
        // NumberOfChildren 2.
        ++parent.NumberOfChildren;
    }
    return VRXHID_STATUS_SUCCESS;
}

uint32_t getButtonCaps(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                       vrxhid_button_caps* caps, uint16_t& length)
{
    return specificCaps(d, d.buttons, type, page, link, usage, caps, length);
}

uint32_t getValueCaps(const ParsedDescriptor& d, uint32_t type, uint16_t page, uint16_t link, uint16_t usage,
                      vrxhid_value_caps* caps, uint16_t& length)
{
    return specificCaps(d, d.values, type, page, link, usage, caps, length);
}

uint32_t maxDataListLength(const ParsedDescriptor& d, uint32_t type)
{
    return type < ReportKinds ? d.dataIndices[type] : 0;
}

// Sums, over the button groups of the kind, the usages that can be on at once; page 0 counts every
// page.
uint32_t maxUsageListLength(const ParsedDescriptor& d, uint32_t type, uint16_t page)
{
    if (type >= ReportKinds)
        return 0;
    uint32_t most = 0;
    for (const FieldGroup& g : d.groups) {
        if (g.kind != type || !g.isButton)
            continue;
        uint32_t usages = 0;
        for (const Capability& cap : capsOf(d, g))
            if (!cap.isAlias && (page == 0 || cap.usagePage == page))
                usages += g.isArray ? cap.usageCount() : cap.fieldCount;
        // An array shows at most one usage per field.
        most += g.isArray ? std::min<uint32_t>(usages, g.count) : usages;
    }
    return most;
}

uint32_t getExtendedAttributes(const ParsedDescriptor& d, uint32_t type, uint16_t dataIndex,
                               vrxhid_extended_attributes* attributes, uint32_t& length)
{
    if (type >= ReportKinds)
        return VRXHID_STATUS_INVALID_REPORT_TYPE;
    const FieldGroup* g = groupOfDataIndex(d, type, dataIndex);
    if (g == nullptr)
        return VRXHID_STATUS_DATA_INDEX_NOT_FOUND;
    // The tokens are laid out in the caller's buffer directly after the header, and GlobalUnknowns
    // points at them there.
    const size_t header = offsetof(vrxhid_extended_attributes, Data);
    const size_t needed = header + g->unknowns.size() * sizeof(vrxhid_unknown_token);
    // With a null buffer or too little room, `length` receives the byte count needed and nothing
    // is written.
    if (attributes == nullptr || length < needed) {
        length = static_cast<uint32_t>(needed);
        return VRXHID_STATUS_BUFFER_TOO_SMALL;
    }
    auto* tokens = reinterpret_cast<vrxhid_unknown_token*>(reinterpret_cast<uint8_t*>(attributes) + header);
    attributes->NumGlobalUnknowns = static_cast<uint8_t>(g->unknowns.size());
    attributes->GlobalUnknowns = g->unknowns.empty() ? nullptr : tokens;
    for (size_t i = 0; i < g->unknowns.size(); ++i) {
        vrxhid_unknown_token token{};
        token.Token = g->unknowns[i].token;
        token.BitField = g->unknowns[i].value;
        // Each token is built whole and copied byte by byte into the buffer after the header.
        std::memcpy(tokens + i, &token, sizeof token);
    }
    length = static_cast<uint32_t>(needed);
    return VRXHID_STATUS_SUCCESS;
}

} // namespace vrx::platform
