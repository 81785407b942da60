// Items a device may send that the common descriptors never hold: string and designator indices, usages
// naming their own page, reserved item types and tags, delimiter sets the fields cannot honour, and counts
// past what a parsed descriptor can number. Each is read into the capabilities it describes, or ends the
// parse with what stood before it.

#include "Parsed.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

// A capability in one line: "page:usage" or "page:min-max", " alias", " s<string>" and " d<designator>"
// (an index, or min-max), " x<fields>" and "#<data index>".
template <typename Caps> std::string describe(const Caps& cap)
{
    char text[96];
    const auto& range = cap.u.Range;
    int n = cap.IsRange
                ? std::snprintf(text, sizeof text, "%04X:%04X-%04X", cap.UsagePage, range.UsageMin, range.UsageMax)
                : std::snprintf(text, sizeof text, "%04X:%04X", cap.UsagePage, range.UsageMin);
    std::string line(text, static_cast<size_t>(n));
    if (cap.IsAlias)
        line += " alias";
    if (cap.IsStringRange)
        line += " s" + std::to_string(range.StringMin) + "-" + std::to_string(range.StringMax);
    else if (cap.u.NotRange.StringIndex != 0)
        line += " s" + std::to_string(cap.u.NotRange.StringIndex);
    if (cap.IsDesignatorRange)
        line += " d" + std::to_string(range.DesignatorMin) + "-" + std::to_string(range.DesignatorMax);
    else if (cap.u.NotRange.DesignatorIndex != 0)
        line += " d" + std::to_string(cap.u.NotRange.DesignatorIndex);
    n = std::snprintf(text, sizeof text, " x%u #%u", unsigned{cap.ReportCount}, unsigned{range.DataIndexMin});
    return line + std::string(text, static_cast<size_t>(n));
}

// Every input capability of one list, described; getCaps is the parser's call for that list.
template <typename Caps, typename GetCaps>
std::vector<std::string> inputCaps(const Parsed& parsed, uint16_t count, GetCaps getCaps)
{
    std::vector<Caps> caps(count);
    uint16_t length = count;
    EXPECT_EQ(getCaps(parsed.get(), Input, 0, 0, 0, caps.data(), &length),
              length == 0 ? VRXHID_STATUS_USAGE_NOT_FOUND : VRXHID_STATUS_SUCCESS);
    std::vector<std::string> lines;
    for (uint16_t i = 0; i < length; ++i)
        lines.push_back(describe(caps[i]));
    return lines;
}

struct ItemCase {
    std::string name;
    Bytes descriptor;
    uint16_t inputLength; // with the identifier byte
    std::vector<std::string> buttons;
    std::vector<std::string> values;
};

class ItemTest : public testing::TestWithParam<ItemCase> {};

TEST_P(ItemTest, CapabilitiesAreWhatTheItemsDescribe)
{
    const ItemCase& c = GetParam();
    const Parsed parsed(c.descriptor);
    EXPECT_EQ(parsed.caps().InputReportByteLength, c.inputLength);
    EXPECT_EQ(
        inputCaps<vrxhid_button_caps>(parsed, parsed.caps().NumberInputButtonCaps, vrxhid_get_specific_button_caps),
        c.buttons);
    EXPECT_EQ(inputCaps<vrxhid_value_caps>(parsed, parsed.caps().NumberInputValueCaps, vrxhid_get_specific_value_caps),
              c.values);
}

// One 8-bit variable field of Generic Desktop, preceded by the given local items.
Bytes oneValueWith(std::initializer_list<uint8_t> locals)
{
    Bytes bytes = {0x05, 0x01, 0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01};
    bytes.insert(bytes.end(), locals);
    bytes.insert(bytes.end(), {0x81, 0x02});
    return bytes;
}

// As many nested collections as nodes can be numbered, a value, one collection more and a second value.
Bytes pastTheLastCollection()
{
    Bytes bytes = {0x05, 0x01};
    for (int i = 0; i < UINT16_MAX; ++i)
        bytes.insert(bytes.end(), {0xA1, 0x00});
    bytes.insert(bytes.end(), {0x09, 0x30, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xA1, 0x00, 0x09, 0x31, 0x81, 0x02});
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Items, ItemTest,
    testing::Values(
        ItemCase{"StringAndDesignatorIndices",
                 oneValueWith({0x09, 0x30, 0x79, 0x05, 0x39, 0x02}),
                 2,
                 {},
                 {"0001:0030 s5 d2 x1 #0"}},
        ItemCase{"StringAndDesignatorRanges",
                 oneValueWith({0x09, 0x30, 0x89, 0x03, 0x99, 0x06, 0x49, 0x01, 0x59, 0x04}),
                 2,
                 {},
                 {"0001:0030 s3-6 d1-4 x1 #0"}},
        ItemCase{"FirstStringAndDesignatorOfAControlHold",
                 oneValueWith({0x09, 0x30, 0x79, 0x05, 0x79, 0x07, 0x89, 0x01, 0x99, 0x02, 0x39, 0x02, 0x39, 0x03}),
                 2,
                 {},
                 {"0001:0030 s5 d2 x1 #0"}},
        ItemCase{"StringOrDesignatorMaximumWithoutItsMinimumIsIgnored",
                 oneValueWith({0x09, 0x30, 0x99, 0x06, 0x59, 0x04}),
                 2,
                 {},
                 {"0001:0030 x1 #0"}},
        ItemCase{"StringOrDesignatorRangeRunningBackwardsIsIgnored",
                 oneValueWith({0x09, 0x30, 0x89, 0x06, 0x99, 0x03, 0x49, 0x04, 0x59, 0x01}),
                 2,
                 {},
                 {"0001:0030 x1 #0"}},
        ItemCase{"FourByteUsageNamesItsOwnPage",
                 oneValueWith({0x0B, 0x38, 0x02, 0x0C, 0x00}), // Consumer AC Pan
                 2,
                 {},
                 {"000C:0238 x1 #0"}},
        ItemCase{"FourByteUsageRangeWithinOnePage",
                 {0x05, 0x01, 0x75, 0x01, 0x95, 0x03, 0x1B, 0x01, 0x00, 0x09, 0x00, 0x2B, 0x03, 0x00, 0x09, 0x00, 0x81,
                  0x02},
                 2,
                 {"0009:0001-0003 x3 #0"},
                 {}},
        ItemCase{"UsageRangeAcrossPagesIsDropped",
                 {0x05, 0x09, 0x75, 0x01, 0x95, 0x03, 0x1B, 0x01, 0x00, 0x09, 0x00, 0x2B, 0x03, 0x00, 0x0C, 0x00, 0x81,
                  0x02},
                 2,
                 {},
                 {}},
        ItemCase{"UsageRangeRunningBackwardsIsDropped",
                 {0x05, 0x09, 0x75, 0x01, 0x95, 0x03, 0x19, 0x03, 0x29, 0x01, 0x81, 0x02},
                 2,
                 {},
                 {}},
        ItemCase{"MoreUsagesThanFieldsNameTheFieldsThereAre",
                 oneValueWith({0x09, 0x30, 0x09, 0x31, 0x09, 0x32}),
                 2,
                 {},
                 {"0001:0030 x1 #0"}},
        ItemCase{"AliasOfAUsageRangeIsDropped",
                 {0x05, 0x09, 0x75, 0x01, 0x95, 0x02, 0xA9, 0x01, 0x19, 0x01, 0x29, 0x02, 0x09, 0x07, 0xA9, 0x00, 0x81,
                  0x02},
                 2,
                 {"0009:0001-0002 x2 #0"},
                 {}},
        ItemCase{"AliasInAnArrayTakesNoPlaceInItsList",
                 {0x05, 0x09, 0x15, 0x01, 0x25, 0x02, 0x75, 0x08, 0x95, 0x01, 0xA9,
                  0x01, 0x09, 0x01, 0x09, 0x05, 0xA9, 0x00, 0x09, 0x02, 0x81, 0x00},
                 2,
                 {"0009:0001 x1 #0", "0009:0002 x1 #1"},
                 {}},
        ItemCase{"ReservedItemTypeIsSkippedWithItsData",
                 oneValueWith({0x09, 0x30, 0x0D, 0x85, 0x09, 0x31}),
                 2,
                 {},
                 {"0001:0030 x1 #0"}},
        ItemCase{"ReservedMainItemEndsTheControlsLocals",
                 {0x05, 0x01, 0x75, 0x08, 0x95, 0x01, 0x09, 0x30, 0x01, 0x00, 0x81, 0x02},
                 2,
                 {},
                 {"0001:0000 x1 #0"}},
        ItemCase{"FieldWiderThan32BitsIsLaidOutButNotReadable",
                 {0x05, 0x01, 0x09, 0x30, 0x75, 0x28, 0x95, 0x01, 0x81, 0x02, 0x09, 0x31, 0x75, 0x08, 0x81, 0x02},
                 7,
                 {},
                 {"0001:0031 x1 #0"}},
        ItemCase{"CollectionPastTheLastNodeNumberEndsTheParse", pastTheLastCollection(), 2, {}, {"0001:0030 x1 #0"}},
        // An array of every usage but 0 (data indices 0 to 65534), then one button more. The field that does
        // not fit the numbering is still in the device's report, so the length keeps it.
        ItemCase{"DataIndexPastTheLastNumberEndsTheParse",
                 {0x05, 0x09, 0x15, 0x01, 0x27, 0xFF, 0xFF, 0x00, 0x00, 0x75, 0x10, 0x95, 0x01,
                  0x19, 0x01, 0x2A, 0xFF, 0xFF, 0x81, 0x00, 0x09, 0x01, 0x75, 0x01, 0x81, 0x02},
                 4,
                 {"0009:0001-FFFF x1 #0"},
                 {}}),
    [](const testing::TestParamInfo<ItemCase>& info) { return info.param.name; });

} // namespace
