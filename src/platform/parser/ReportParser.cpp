/*
 * Walks a report descriptor item by item and builds a ParsedDescriptor from it. parseDescriptor
 * splits the bytes into short items and hands each one to Parser. Parser keeps the global state
 * with its Push stack, the local state collected since the last main item, and the stack of open
 * collections. Each Input, Output or Feature item turns the current state into a FieldGroup placed
 * at the running bit count of its report, plus button or value capabilities with data indices that
 * run on per kind. A fault in an item stops the walk, and everything parsed before it is kept.
 */
#include "platform/parser/ReportParser.h"

#include <algorithm>
#include <optional>

namespace vrx::platform {
namespace {

// The item type is bits 2-3 of the prefix and the tag is bits 4-7; Parser::item ignores type 3.
enum ItemType : uint8_t { Main = 0, Global = 1, Local = 2 };
enum MainTag : uint8_t { Input = 0x8, Output = 0x9, CollectionTag = 0xA, Feature = 0xB, EndCollection = 0xC };
enum GlobalTag : uint8_t {
    UsagePage = 0x0,
    LogicalMinimum = 0x1,
    LogicalMaximum = 0x2,
    PhysicalMinimum = 0x3,
    PhysicalMaximum = 0x4,
    UnitExponent = 0x5,
    Unit = 0x6,
    ReportSize = 0x7,
    ReportId = 0x8,
    ReportCount = 0x9,
    Push = 0xA,
    Pop = 0xB,
    FirstUndefinedGlobal = 0xC,
};
enum LocalTag : uint8_t {
    UsageTag = 0x0,
    UsageMinimum = 0x1,
    UsageMaximum = 0x2,
    DesignatorIndex = 0x3,
    DesignatorMinimum = 0x4,
    DesignatorMaximum = 0x5,
    StringIndex = 0x7,
    StringMinimum = 0x8,
    StringMaximum = 0x9,
    Delimiter = 0xA,
};

// The prefix of a long item; its data never describes fields, so the whole item is skipped.
constexpr uint8_t LongItemPrefix = 0xFE;
// Bits of a main item's data: constant fields with no usage are padding, and a clear Variable bit
// makes the group an array.
constexpr uint16_t ConstantFlag = 0x01;
constexpr uint16_t VariableFlag = 0x02;
// The kernel refuses descriptors that nest Push deeper than this, so no device has such a node.
constexpr size_t MaxPushDepth = 4;
// Far above any real report (the lengths are 16-bit), low enough that sums of it never overflow.
constexpr uint64_t MaxReportBits = uint64_t{1} << 32;
// Fields must end within the longest report a 16-bit length can describe.
constexpr uint64_t MaxDataBits = uint64_t{UINT16_MAX - 1} * 8;
// Fields wider than this get no group, since each field is read into 32 bits.
constexpr uint32_t MaxFieldBits = 32;
// Cap on collections, on the capabilities of a list and on data indices, so each of them fits 16
// bits.
constexpr size_t MaxCount16 = UINT16_MAX;

// An item's data with the number of bytes it came in, for the signed readings.
struct ItemData {
    uint32_t value = 0;
    uint8_t size = 0;

    // Reads the data as two's complement of its own width: a 1-byte 0xFF gives 0x7F - 0x80 = -1,
    // while a 2-byte 0x00FF stays 255.
    int64_t asSigned() const
    {
        if (size == 0)
            return 0;
        const unsigned bits = size * 8u;
        // A 4-byte item fills all 32 bits, so the cast alone reads its sign.
        if (bits >= 32)
            return static_cast<int32_t>(value);
        const uint32_t sign = uint32_t{1} << (bits - 1);
        return static_cast<int64_t>(value ^ sign) - static_cast<int64_t>(sign);
    }
};

// Global state, copied whole by Push and restored by Pop; report identifier 0 is the slot for
// reports without an identifier.
struct Globals {
    uint16_t usagePage = 0;
    ItemData logicalMin, logicalMax, physicalMin, physicalMax;
    uint32_t unitExponent = 0;
    uint32_t unit = 0;
    uint32_t reportSize = 0;
    uint32_t reportCount = 0;
    uint8_t reportId = 0;
    // One slot for each undefined global tag from 0xC to 0xF; the latest item of a tag replaces
    // the earlier one.
    std::array<std::optional<UnknownGlobal>, 4> unknowns;
};

struct UsageEntry {
    std::optional<uint16_t> page; // given by an extended usage; else the usage page at the main item
    uint16_t min = 0;
    uint16_t max = 0;
    bool range = false;
    std::optional<size_t> aliasOf; // the first usage of its delimiter set
};

struct IndexRange {
    uint16_t min = 0;
    uint16_t max = 0;
    bool range = false;
};

// Local state, discarded at every main item whether or not that item makes fields.
struct Locals {
    std::vector<UsageEntry> usages;
    // A Usage Minimum waits here for the Usage Maximum that completes it; a lone minimum or
    // maximum adds nothing.
    std::optional<ItemData> pendingUsageMin;
    std::optional<IndexRange> string;
    std::optional<uint16_t> pendingStringMin;
    std::optional<IndexRange> designator;
    std::optional<uint16_t> pendingDesignatorMin;
    int delimiterDepth = 0;
    // Index in `usages` of the first usage of the open delimiter set; the later usages of the set
    // alias it.
    std::optional<size_t> setPrimary;
};

// The logical or physical extents as the class rules read them: signed, except that a maximum below a
// non-negative minimum was meant unsigned.
std::pair<int64_t, int64_t> extents(const ItemData& min, const ItemData& max)
{
    // Example: a minimum of 0 and a 1-byte maximum of 0xFF read as 0 and -1. Since -1 lies below a
    // non-negative minimum, the maximum is taken unsigned, giving 0 to 255.
    const int64_t low = min.asSigned();
    int64_t high = max.asSigned();
    if (high < low && low >= 0)
        high = max.value;
    return {low, high};
}

// Bytes come least significant first: 0x34 then 0x12 give 0x1234, and size 0 gives 0.
uint32_t littleEndian(const uint8_t* data, size_t size)
{
    uint32_t value = 0;
    for (size_t i = size; i > 0; --i)
        value = (value << 8) | data[i - 1];
    return value;
}

// Consumes items in descriptor order. Its globals, Push stack, locals and open-collection stack
// carry state from one call to the next, and its results go straight into `out`.
class Parser {
public:
    explicit Parser(ParsedDescriptor& out) : out(out) {}

    // False at a fault: the parse ends there.
    bool item(uint8_t type, uint8_t tag, ItemData data, uint8_t prefix)
    {
        switch (type) {
        case Main:
            return mainItem(tag, data);
        case Global:
            return globalItem(tag, data, prefix);
        case Local:
            localItem(tag, data);
            return true;
        default:
            return true;
        }
    }

private:
    bool mainItem(uint8_t tag, ItemData data)
    {
        bool ok = true;
        // Kinds 0, 1 and 2 stand for Input, Output and Feature and index the per-kind arrays of
        // ParsedDescriptor.
        if (tag == Input || tag == Output || tag == Feature)
            ok = fields(tag == Input ? 0 : tag == Output ? 1 : 2, static_cast<uint16_t>(data.value));
        else if (tag == CollectionTag)
            ok = openCollection(static_cast<uint8_t>(data.value));
        else if (tag == EndCollection)
            ok = closeCollection();
        // Locals end with any main item, even one that failed or has an unknown tag.
        locals = Locals();
        return ok;
    }

    bool globalItem(uint8_t tag, ItemData data, uint8_t prefix)
    {
        switch (tag) {
        case UsagePage:
            globals.usagePage = static_cast<uint16_t>(data.value);
            break;
        case LogicalMinimum:
            globals.logicalMin = data;
            break;
        case LogicalMaximum:
            globals.logicalMax = data;
            break;
        case PhysicalMinimum:
            globals.physicalMin = data;
            break;
        case PhysicalMaximum:
            globals.physicalMax = data;
            break;
        case UnitExponent:
            globals.unitExponent = data.value;
            break;
        case Unit:
            globals.unit = data.value;
            break;
        case ReportSize:
            globals.reportSize = data.value;
            break;
        case ReportId:
            // Identifier 0 is the slot of reports without an identifier, so an item giving 0 ends
            // the parse; a valid identifier marks the descriptor as numbered.
            if (data.value == 0 || data.value > 255)
                return false;
            globals.reportId = static_cast<uint8_t>(data.value);
            out.numbered = true;
            break;
        case ReportCount:
            globals.reportCount = data.value;
            break;
        case Push:
            // At most MaxPushDepth states can be saved; one more Push, or a Pop with nothing
            // saved, ends the parse.
            if (stack.size() == MaxPushDepth)
                return false;
            stack.push_back(globals);
            break;
        case Pop:
            if (stack.empty())
                return false;
            globals = stack.back();
            stack.pop_back();
            break;
        default:
            // Only tags 0xC to 0xF reach this point, since a tag has four bits; the token keeps
            // the type and tag and drops the size bits.
            globals.unknowns[tag - FirstUndefinedGlobal] =
                UnknownGlobal{static_cast<uint8_t>(prefix & 0xFC), data.value};
            break;
        }
        return true;
    }

    void localItem(uint8_t tag, ItemData data)
    {
        const auto low16 = static_cast<uint16_t>(data.value);
        switch (tag) {
        case UsageTag:
            addUsage(usageOf(data), low16, low16, false);
            break;
        case UsageMinimum:
            locals.pendingUsageMin = data;
            break;
        case UsageMaximum:
            // A range needs both ends on the same page (both implied, or both given by 4-byte
            // items) and min <= max. Otherwise it is dropped, and the pending minimum is cleared
            // in either case.
            if (locals.pendingUsageMin) {
                const ItemData min = *locals.pendingUsageMin;
                locals.pendingUsageMin.reset();
                const auto minPage = usageOf(min);
                const auto min16 = static_cast<uint16_t>(min.value);
                if (minPage == usageOf(data) && min16 <= low16)
                    addUsage(minPage, min16, low16, true);
            }
            break;
        case StringIndex:
            // The first String Index or string range of a main item wins, and later ones are
            // ignored; designators follow the same rule.
            if (!locals.string)
                locals.string = IndexRange{low16, low16, false};
            break;
        case StringMinimum:
            locals.pendingStringMin = low16;
            break;
        case StringMaximum:
            if (!locals.string && locals.pendingStringMin && *locals.pendingStringMin <= low16)
                locals.string = IndexRange{*locals.pendingStringMin, low16, true};
            locals.pendingStringMin.reset();
            break;
        case DesignatorIndex:
            if (!locals.designator)
                locals.designator = IndexRange{low16, low16, false};
            break;
        case DesignatorMinimum:
            locals.pendingDesignatorMin = low16;
            break;
        case DesignatorMaximum:
            if (!locals.designator && locals.pendingDesignatorMin && *locals.pendingDesignatorMin <= low16)
                locals.designator = IndexRange{*locals.pendingDesignatorMin, low16, true};
            locals.pendingDesignatorMin.reset();
            break;
        case Delimiter:
            // Data 1 opens a delimiter set, and any other value closes one if a set is open.
            // Closing clears setPrimary, so the first usage of the next set becomes a control of
            // its own.
            if (data.value == 1) {
                ++locals.delimiterDepth;
            } else if (locals.delimiterDepth > 0) {
                --locals.delimiterDepth;
                locals.setPrimary.reset();
            }
            break;
        default:
            break;
        }
    }

    // A 4-byte usage names its own page in the high half.
    static std::optional<uint16_t> usageOf(const ItemData& data)
    {
        if (data.size == 4)
            return static_cast<uint16_t>(data.value >> 16);
        return std::nullopt;
    }

    void addUsage(std::optional<uint16_t> page, uint16_t min, uint16_t max, bool range)
    {
        UsageEntry entry{page, min, max, range, std::nullopt};
        // Outside a delimiter set, every usage is a control of its own.
        if (locals.delimiterDepth > 0) {
            // The first usage of a delimiter set is the control's own; the others are its aliases.
            if (locals.setPrimary)
                entry.aliasOf = locals.setPrimary;
            else
                locals.setPrimary = locals.usages.size();
        }
        locals.usages.push_back(entry);
    }

    uint16_t pageOf(const UsageEntry& entry) const { return entry.page.value_or(globals.usagePage); }

    // Index 0 also serves as the parent of collections opened at top level.
    uint16_t currentCollection() const { return open.empty() ? 0 : open.back(); }

    // Fails beyond 65535 collections. The collection takes the first non-alias usage; without one,
    // it gets usage 0 on the current page.
    bool openCollection(uint8_t type)
    {
        if (out.collections.size() >= MaxCount16)
            return false;
        Collection c;
        c.type = type;
        c.parent = currentCollection();
        c.topLevel = open.empty();
        const auto first =
            std::find_if(locals.usages.begin(), locals.usages.end(), [](const UsageEntry& e) { return !e.aliasOf; });
        c.usagePage = first != locals.usages.end() ? pageOf(*first) : globals.usagePage;
        c.usage = first != locals.usages.end() ? first->min : 0;
        // The index is taken before the push, so it is the new collection's own index.
        open.push_back(static_cast<uint16_t>(out.collections.size()));
        out.collections.push_back(c);
        return true;
    }

    bool closeCollection()
    {
        if (open.empty())
            return false;
        open.pop_back();
        return true;
    }

    // Returns false only when the capability or data-index limits are passed; groups that are
    // skipped still return true.
    bool fields(size_t kind, uint16_t flags)
    {
        // Both factors are 32-bit, so the product fits in 64 bits.
        const uint64_t bits = uint64_t{globals.reportSize} * globals.reportCount;
        uint64_t& reportBits = out.reportBits[kind][globals.reportId];
        const uint64_t offset = reportBits;
        // The report grows even for groups skipped below, so later fields keep their offsets.
        // Saturating at MaxReportBits keeps the sum from overflowing.
        reportBits = std::min(reportBits + std::min(bits, MaxReportBits), MaxReportBits);

        const bool constant = (flags & ConstantFlag) != 0;
        // Constant fields that have usages still become a group.
        if (bits == 0 || globals.reportSize > MaxFieldBits || globals.reportCount > MaxCount16 ||
            offset + bits > MaxDataBits || (constant && locals.usages.empty()))
            return true; // padding, or fields no report can hold: nothing to read or write

        FieldGroup group;
        group.kind = static_cast<uint8_t>(kind);
        group.reportId = globals.reportId;
        group.flags = flags;
        group.bitOffset = static_cast<uint32_t>(offset);
        group.bitSize = static_cast<uint16_t>(globals.reportSize);
        group.count = static_cast<uint16_t>(globals.reportCount);
        group.isArray = (flags & VariableFlag) == 0;
        // One-bit variable fields count as buttons, and wider ones as values.
        group.isButton = group.isArray || group.bitSize == 1;
        const auto [logicalMin, logicalMax] = extents(globals.logicalMin, globals.logicalMax);
        const auto [physicalMin, physicalMax] = extents(globals.physicalMin, globals.physicalMax);
        // A group is signed only when its minimum is negative, so a range that extents read as
        // unsigned stays unsigned.
        group.isSigned = logicalMin < 0;
        group.logicalMin = logicalMin;
        group.logicalMax = logicalMax;
        group.physicalMin = static_cast<int32_t>(physicalMin);
        group.physicalMax = static_cast<int32_t>(physicalMax);
        group.unit = globals.unit;
        group.unitExponent = globals.unitExponent;
        group.linkCollection = currentCollection();
        for (const auto& unknown : globals.unknowns)
            if (unknown)
                group.unknowns.push_back(*unknown);

        std::vector<Capability> caps = group.isArray ? arrayCaps(group) : variableCaps(group);
        // Buttons with no usage give no capability and so no group, although their bits were
        // already counted.
        if (caps.empty())
            return true;
        auto& list = group.isButton ? out.buttons[kind] : out.values[kind];
        uint32_t indices = 0;
        for (const Capability& cap : caps)
            if (!cap.isAlias)
                indices += cap.isRange ? cap.usageCount() : 1;
        // Passing either 16-bit limit ends the parse before anything of this group is stored.
        if (list.size() + caps.size() > MaxCount16 || out.dataIndices[kind] + indices > MaxCount16)
            return false;

        // Data indices run through every control of a kind in descriptor order; an alias shares its
        // control's.
        const auto group16 = static_cast<uint32_t>(out.groups.size());
        group.firstCap = static_cast<uint32_t>(list.size());
        group.capCount = static_cast<uint32_t>(caps.size());
        uint16_t primaryIndex = 0;
        for (Capability& cap : caps) {
            cap.group = group16;
            // An alias gets the index of the latest non-alias capability before it. Example: a
            // range of three usages, then usage B and its alias, take 0-2, 3 and 3.
            if (cap.isAlias) {
                cap.dataIndexMin = cap.dataIndexMax = primaryIndex;
            } else {
                cap.dataIndexMin = out.dataIndices[kind];
                const uint32_t n = cap.isRange ? cap.usageCount() : 1;
                cap.dataIndexMax = static_cast<uint16_t>(cap.dataIndexMin + n - 1);
                out.dataIndices[kind] = static_cast<uint16_t>(out.dataIndices[kind] + n);
            }
            if (!cap.isAlias)
                primaryIndex = cap.dataIndexMin;
            list.push_back(cap);
        }
        out.groups.push_back(std::move(group));
        return true;
    }

    // String and designator indices belong to the main item, so every capability of it carries the
    // same ones.
    Capability capFor(const UsageEntry& entry) const
    {
        Capability cap;
        cap.usagePage = pageOf(entry);
        cap.usageMin = entry.min;
        cap.usageMax = entry.max;
        cap.isRange = entry.range;
        cap.isAlias = entry.aliasOf.has_value();
        if (locals.string) {
            cap.stringMin = locals.string->min;
            cap.stringMax = locals.string->max;
            cap.isStringRange = locals.string->range;
        }
        if (locals.designator) {
            cap.designatorMin = locals.designator->min;
            cap.designatorMax = locals.designator->max;
            cap.isDesignatorRange = locals.designator->range;
        }
        return cap;
    }

    // Usages go to the fields in order, a range one usage per field; when usages run out, the last single
    // usage of a value holds the remaining fields as a value array, and buttons without a usage are
    // padding. An alias (of a single usage) describes the same field as its control.
    std::vector<Capability> variableCaps(const FieldGroup& group) const
    {
        std::vector<UsageEntry> entries = locals.usages;
        // A value group with no usage still gets one capability, on usage 0, so its fields stay
        // reachable.
        if (entries.empty() && !group.isButton)
            entries.push_back(UsageEntry{});
        std::vector<Capability> caps;
        std::vector<std::optional<size_t>> capOfEntry(entries.size());
        std::optional<size_t> lastPrimary;
        uint32_t field = 0;
        bool allPlaced = true;
        for (size_t i = 0; i < entries.size(); ++i) {
            const UsageEntry& entry = entries[i];
            if (entry.aliasOf) {
                const std::optional<size_t> of = capOfEntry[*entry.aliasOf];
                // An alias is dropped when its control was not placed or when either side is a
                // range.
                if (!of || entry.range || caps[*of].isRange)
                    continue;
                Capability cap = capFor(entry);
                cap.firstField = caps[*of].firstField;
                cap.fieldCount = caps[*of].fieldCount;
                caps.push_back(cap);
                continue;
            }
            // When there are more usages than fields, the rest are dropped and no value array is
            // formed.
            if (field >= group.count) {
                allPlaced = false;
                break;
            }
            Capability cap = capFor(entry);
            // A range is cut to the fields left: with 4 fields, a range of 1 to 10 starting at
            // field 0 covers usages 1 to 4.
            const uint32_t n = std::min(entry.range ? cap.usageCount() : 1u, group.count - field);
            cap.usageMax = static_cast<uint16_t>(cap.usageMin + n - 1);
            cap.firstField = field;
            cap.fieldCount = n;
            field += n;
            capOfEntry[i] = caps.size();
            lastPrimary = caps.size();
            caps.push_back(cap);
        }
        // Example: 5 value fields with usages X and Y give X field 0 and Y fields 1 to 4, which
        // makes Y a value array.
        if (allPlaced && field < group.count && lastPrimary && !group.isButton && !caps[*lastPrimary].isRange) {
            // The last usage holds every remaining field, and so do its aliases.
            const uint32_t first = caps[*lastPrimary].firstField;
            // Runs from the last primary to the end of the list, which holds only that primary's
            // aliases.
            for (size_t c = *lastPrimary; c < caps.size(); ++c)
                caps[c].fieldCount = group.count - first;
        }
        return caps;
    }

    // The fields of an array hold indices into the list of its usages, ranges spelled out; aliases have no
    // place in that list.
    std::vector<Capability> arrayCaps(FieldGroup& group) const
    {
        // firstField counts through the usage list: a range of 4 to 6 followed by usage 0x10 gives
        // firstField 0 and 3, and arrayUsages 4.
        std::vector<Capability> caps;
        uint32_t index = 0;
        for (const UsageEntry& entry : locals.usages) {
            if (entry.aliasOf)
                continue;
            Capability cap = capFor(entry);
            cap.firstField = index;
            cap.fieldCount = group.count;
            index += cap.usageCount();
            caps.push_back(cap);
        }
        group.arrayUsages = index;
        return caps;
    }

    ParsedDescriptor& out;
    Globals globals;
    std::vector<Globals> stack;
    Locals locals;
    std::vector<uint16_t> open;
};

} // namespace

// Bits are rounded up to bytes and one byte is added for the identifier, for reports with and
// without one alike: 12 bits give 3 bytes.
uint16_t ParsedDescriptor::reportLength(size_t kind) const
{
    const uint64_t most = *std::max_element(reportBits[kind].begin(), reportBits[kind].end());
    if (most == 0)
        return 0;
    return static_cast<uint16_t>(std::min<uint64_t>((most + 7) / 8 + 1, UINT16_MAX));
}

ParsedDescriptor parseDescriptor(std::span<const uint8_t> descriptor)
{
    ParsedDescriptor parsed;
    Parser parser(parsed);
    size_t pos = 0;
    // The loop ends at the end of the descriptor or at the first truncated or faulty item.
    while (pos < descriptor.size()) {
        const uint8_t prefix = descriptor[pos];
        const size_t left = descriptor.size() - pos - 1;
        if (prefix == LongItemPrefix) {
            // Long items carry no report layout; their size byte says how far to skip.
            if (left < 2 || left - 2 < descriptor[pos + 1])
                break;
            pos += 3 + descriptor[pos + 1];
            continue;
        }
        // Size code 3 means 4 bytes. Example: prefix 0x75 has size 1, type 1 (global) and tag 7
        // (Report Size).
        const size_t size = (prefix & 0x3) == 3 ? 4 : prefix & 0x3;
        // A short item cut off by the end of the descriptor is not read.
        if (left < size)
            break;
        const ItemData data{littleEndian(descriptor.data() + pos + 1, size), static_cast<uint8_t>(size)};
        pos += 1 + size;
        if (!parser.item((prefix >> 2) & 0x3, prefix >> 4, data, prefix))
            break;
    }
    return parsed;
}

} // namespace vrx::platform
