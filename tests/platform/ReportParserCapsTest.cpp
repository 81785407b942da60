// What the report parser reads from a descriptor alone: the capabilities record, the button and value
// capabilities, the longest lists, aliases and undefined global items.

#include "Parsed.h"

#include <cstddef>
#include <string>

namespace {

namespace d = hiddescriptors;

// One descriptor and every figure its capabilities record should hold, with name becoming the
// test's suffix. The rows of counts are input, output and feature, and its columns are button
// caps, value caps and data indices. This is the same order in which the test builds got, so one
// nested loop compares all nine.
struct CapsCase {
    std::string name;
    Bytes descriptor;
    uint16_t usagePage, usage;
    uint16_t inputLength, outputLength, featureLength;
    uint16_t collections;
    // Per kind (input, output, feature): button caps, value caps, data indices.
    uint16_t counts[3][3];
};

class CapsTest : public testing::TestWithParam<CapsCase> {};

TEST_P(CapsTest, RecordHoldsUsageLengthsAndCounts)
{
    const CapsCase& c = GetParam();
    // caps is a value object, so nothing below refers to the temporary Parsed, which is destroyed
    // at the end of this statement.
    const vrxhid_caps caps = Parsed(c.descriptor).caps();
    EXPECT_EQ(caps.UsagePage, c.usagePage);
    EXPECT_EQ(caps.Usage, c.usage);
    EXPECT_EQ(caps.InputReportByteLength, c.inputLength);
    EXPECT_EQ(caps.OutputReportByteLength, c.outputLength);
    EXPECT_EQ(caps.FeatureReportByteLength, c.featureLength);
    EXPECT_EQ(caps.NumberLinkCollectionNodes, c.collections);
    const uint16_t got[3][3] = {
        {caps.NumberInputButtonCaps, caps.NumberInputValueCaps, caps.NumberInputDataIndices},
        {caps.NumberOutputButtonCaps, caps.NumberOutputValueCaps, caps.NumberOutputDataIndices},
        {caps.NumberFeatureButtonCaps, caps.NumberFeatureValueCaps, caps.NumberFeatureDataIndices},
    };
    // kind picks the row and i the column; streaming both names which of the nine counts differs
    // on failure.
    for (size_t kind = 0; kind < 3; ++kind)
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(got[kind][i], c.counts[kind][i]) << "kind " << kind << ", count " << i;
}

// Lengths include one identifier byte, so the instrument's 64 bytes each way become 65. The
// mouse's five input indices are its three buttons plus two values, as the list-length cases also
// show. Mouse and joystick have two collections each: the application and one physical collection.
// Numbered is the only case with all three kinds in use. An empty descriptor gives a record of
// zeros, lengths included, with no identifier byte.
INSTANTIATE_TEST_SUITE_P(
    Descriptors, CapsTest,
    testing::Values(
        // Modifiers 8 indices, keys 0 to 101 another 102; LEDs 5.
        CapsCase{"Keyboard", d::keyboard, 0x01, 0x06, 9, 2, 0, 1, {{2, 0, 110}, {1, 0, 5}, {0, 0, 0}}},
        CapsCase{"Mouse", d::mouse, 0x01, 0x02, 4, 0, 0, 2, {{1, 2, 5}, {0, 0, 0}, {0, 0, 0}}},
        CapsCase{"Joystick", d::joystick, 0x01, 0x04, 5, 0, 0, 2, {{2, 4, 8}, {0, 0, 0}, {0, 0, 0}}},
        // One usage over 64 bytes each way: a value array, one index.
        CapsCase{"Instrument", d::instrument, 0xFF00, 0x01, 65, 65, 0, 1, {{0, 1, 1}, {0, 1, 1}, {0, 0, 0}}},
        CapsCase{"Numbered", d::numbered, 0x01, 0x05, 3, 2, 2, 1, {{1, 1, 9}, {1, 0, 2}, {0, 1, 1}}},
        CapsCase{"ConsumerArray", d::consumerArray, 0x0C, 0x01, 3, 0, 0, 1, {{4, 0, 6}, {0, 0, 0}, {0, 0, 0}}},
        CapsCase{"Scaled", d::scaled, 0xFF00, 0x01, 9, 0, 0, 1, {{0, 3, 3}, {0, 0, 0}, {0, 0, 0}}},
        CapsCase{"Empty", {}, 0, 0, 0, 0, 0, 0, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}}),
    [](const testing::TestParamInfo<CapsCase>& info) { return info.param.name; });

// A page, collection and usage of 0 filter nothing. length goes in as the room, 4, and comes back
// as the number written, 2.
TEST(ButtonCaps, KeyboardModifiersAreARangeOfBitsAndKeysARangeOfSelectors)
{
    const Parsed keyboard(d::keyboard);
    vrxhid_button_caps caps[4]{};
    uint16_t length = 4;
    ASSERT_EQ(vrxhid_get_specific_button_caps(keyboard.get(), Input, 0, 0, 0, caps, &length), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, 2);

    // A variable field gives each usage its own bit, so eight usages E0 to E7 need eight indices,
    // 0 to 7, and a ReportCount of 8.
    EXPECT_EQ(caps[0].UsagePage, 0x07);
    EXPECT_TRUE(caps[0].IsRange);
    EXPECT_EQ(caps[0].u.Range.UsageMin, 0xE0);
    EXPECT_EQ(caps[0].u.Range.UsageMax, 0xE7);
    EXPECT_EQ(caps[0].u.Range.DataIndexMin, 0);
    EXPECT_EQ(caps[0].u.Range.DataIndexMax, 7);
    EXPECT_EQ(caps[0].ReportCount, 8);
    // BitField is the Input item's data byte: 0x02 marks these fields variable, against 0x00 for
    // the key array below.
    EXPECT_EQ(caps[0].BitField, 0x02);
    EXPECT_TRUE(caps[0].IsAbsolute);
    // Link collection 0 is the application collection, whose page and usage equal the record's
    // 0x01 and 0x06.
    EXPECT_EQ(caps[0].LinkCollection, 0);
    EXPECT_EQ(caps[0].LinkUsagePage, 0x01);
    EXPECT_EQ(caps[0].LinkUsage, 0x06);

    // The keys' indices carry on after the modifiers. Their 102 usages, 0x00 to 0x65, take indices
    // 8 to 109, which with the modifiers makes the record's 110.
    EXPECT_EQ(caps[1].u.Range.UsageMin, 0x00);
    EXPECT_EQ(caps[1].u.Range.UsageMax, 0x65);
    EXPECT_EQ(caps[1].u.Range.DataIndexMin, 8);
    EXPECT_EQ(caps[1].u.Range.DataIndexMax, 109);
    // The array has only six fields, so ReportCount is 6 even though the range spans 102 usages.
    EXPECT_EQ(caps[1].ReportCount, 6);
    EXPECT_EQ(caps[1].BitField, 0x00) << "an array";
}

TEST(ValueCaps, SignedScaledValueCarriesItsRangesUnitAndNullState)
{
    const Parsed scaled(d::scaled);
    vrxhid_value_caps caps{};
    uint16_t length = 1;
    // A usage filter of 1 picks a single capability, so room for exactly one is enough.
    ASSERT_EQ(vrxhid_get_specific_value_caps(scaled.get(), Input, 0, 0, 1, &caps, &length), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, 1);
    EXPECT_EQ(caps.UsagePage, 0xFF00);
    // A lone usage, so the NotRange side of the union holds the usage and its data index.
    EXPECT_FALSE(caps.IsRange);
    EXPECT_EQ(caps.u.NotRange.Usage, 1);
    EXPECT_EQ(caps.u.NotRange.DataIndex, 0);
    EXPECT_EQ(caps.BitSize, 16);
    EXPECT_EQ(caps.ReportCount, 1);
    EXPECT_TRUE(caps.HasNull);
    // The minimums are negative, so the maximums are read signed here; the unsigned reading tested
    // further on applies only over a non-negative minimum.
    EXPECT_EQ(caps.LogicalMin, -1000);
    EXPECT_EQ(caps.LogicalMax, 1000);
    EXPECT_EQ(caps.PhysicalMin, -100);
    EXPECT_EQ(caps.PhysicalMax, 100);
    EXPECT_EQ(caps.Units, 0x00010001u);
    EXPECT_EQ(caps.UnitsExp, 0x0Fu);

    // The call wrote back the count it found, so the room is set again before the next query.
    length = 1;
    // Usage 3 is three 12-bit values under one usage. It has a ReportCount of 3 but a single data
    // index, 2, since the record's three value caps take three indices in all.
    ASSERT_EQ(vrxhid_get_specific_value_caps(scaled.get(), Input, 0, 0, 3, &caps, &length), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(caps.BitSize, 12);
    EXPECT_EQ(caps.ReportCount, 3) << "a value array";
    EXPECT_EQ(caps.u.NotRange.DataIndex, 2);
}

// page, link and usage are the query's filters, with 0 standing for any; usages is what comes
// back, in order, and status the result.
struct FilterCase {
    std::string name;
    uint16_t page, link, usage;
    std::vector<uint16_t> usages; // of the capabilities found, in order
    uint32_t status;
};

class ValueCapsFilterTest : public testing::TestWithParam<FilterCase> {};

// The joystick's values: X, Y and the hat in the physical collection (1), the throttle outside it.
TEST_P(ValueCapsFilterTest, JoystickValuesByPageCollectionAndUsage)
{
    const FilterCase& c = GetParam();
    const Parsed joystick(d::joystick);
    vrxhid_value_caps caps[8]{};
    uint16_t length = 8;
    // The room of 8 exceeds the four values. A failing status does not stop the test, so after
    // USAGE_NOT_FOUND the loop runs on length, which must then be 0.
    EXPECT_EQ(vrxhid_get_specific_value_caps(joystick.get(), Input, c.page, c.link, c.usage, caps, &length), c.status);
    std::vector<uint16_t> usages;
    for (uint16_t i = 0; i < length; ++i)
        usages.push_back(caps[i].u.NotRange.Usage);
    EXPECT_EQ(usages, c.usages);
}

// Link 0 filters nothing, so All also returns the three values inside collection 1. Link 1 keeps
// only those three, and page 0x02 matches only the throttle. A usage or collection the joystick
// lacks gives USAGE_NOT_FOUND and an empty list.
INSTANTIATE_TEST_SUITE_P(Filters, ValueCapsFilterTest,
                         testing::Values(FilterCase{"All", 0, 0, 0, {0x30, 0x31, 0x39, 0xBB}, VRXHID_STATUS_SUCCESS},
                                         FilterCase{
                                             "PhysicalCollection", 0, 1, 0, {0x30, 0x31, 0x39}, VRXHID_STATUS_SUCCESS},
                                         FilterCase{"ThrottleByUsage", 0, 0, 0xBB, {0xBB}, VRXHID_STATUS_SUCCESS},
                                         FilterCase{"SimulationPage", 0x02, 0, 0, {0xBB}, VRXHID_STATUS_SUCCESS},
                                         FilterCase{"HatByUsage", 0x01, 1, 0x39, {0x39}, VRXHID_STATUS_SUCCESS},
                                         FilterCase{"NoSuchUsage", 0x01, 0, 0x32, {}, VRXHID_STATUS_USAGE_NOT_FOUND},
                                         FilterCase{"NoSuchCollection", 0, 7, 0, {}, VRXHID_STATUS_USAGE_NOT_FOUND}),
                         [](const testing::TestParamInfo<FilterCase>& info) { return info.param.name; });

// Devices often write a logical maximum of 255 in one byte, which read signed would be -1.
TEST(ValueCaps, AMaximumBelowANonNegativeMinimumIsReadUnsigned)
{
    // Item by item: page 0xFF00 and usage 1, logical and physical minimum 0, each maximum the
    // single byte 0xFF, then an 8-bit field with count 1 and Input (Data, Var, Abs). Read signed,
    // 0xFF would be -1, below the minimum of 0, so it is taken as 255.
    const Parsed parsed({0x06, 0x00, 0xFF, 0x09, 0x01, 0x15, 0x00, 0x25, 0xFF, 0x35, 0x00, 0x45, 0xFF, 0x75, 0x08, 0x95,
                         0x01, 0x81, 0x02});
    vrxhid_value_caps caps{};
    uint16_t length = 1;
    ASSERT_EQ(vrxhid_get_specific_value_caps(parsed.get(), Input, 0, 0, 0, &caps, &length), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(caps.LogicalMax, 255);
    EXPECT_EQ(caps.PhysicalMax, 255);
    int32_t physical = 0;
    // The report is identifier 0 followed by 0xC8, which is 200. With logical and physical both
    // spanning 0 to 255 the scale is one to one, so the physical value is also 200.
    EXPECT_EQ(parsed.scaled(Input, 0xFF00, 1, {0, 0xC8}, physical), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(physical, 200);
}

TEST(ValueCaps, HatSwitchLinksToThePhysicalCollectionAndKeepsItsUnit)
{
    const Parsed joystick(d::joystick);
    vrxhid_value_caps caps{};
    uint16_t length = 1;
    ASSERT_EQ(vrxhid_get_specific_value_caps(joystick.get(), Input, 0x01, 0, 0x39, &caps, &length),
              VRXHID_STATUS_SUCCESS);
    // Collection 1 is the physical collection, named by Pointer on Generic Desktop, as the
    // collection tree test also expects.
    EXPECT_EQ(caps.LinkCollection, 1);
    EXPECT_EQ(caps.LinkUsagePage, 0x01);
    EXPECT_EQ(caps.LinkUsage, 0x01) << "Pointer";
    EXPECT_EQ(caps.Units, 0x14u);
    EXPECT_EQ(caps.PhysicalMax, 270);
    EXPECT_TRUE(caps.HasNull);
    EXPECT_EQ(caps.BitSize, 4);

    // After the Pop the throttle has the pushed extents back.
    length = 1;
    // Page 0x02 and usage 0xBB pick the throttle, which lies outside the physical collection and
    // so links to 0.
    ASSERT_EQ(vrxhid_get_specific_value_caps(joystick.get(), Input, 0x02, 0, 0xBB, &caps, &length),
              VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(caps.LogicalMin, -127);
    EXPECT_EQ(caps.LogicalMax, 127);
    EXPECT_EQ(caps.BitSize, 8);
    EXPECT_EQ(caps.LinkCollection, 0);
    // The throttle holds the joystick's last data index; the record counts eight input indices, 0
    // to 7.
    EXPECT_EQ(caps.u.NotRange.DataIndex, 7);
}

TEST(ValueCaps, TooLittleRoomGivesWhatFitsAndSaysSo)
{
    const Parsed joystick(d::joystick);
    vrxhid_value_caps caps[2]{};
    uint16_t length = 2;
    // Four values match but there is room for two. The first two are written, length reports 2,
    // the count written, and the status still reports the shortfall.
    EXPECT_EQ(vrxhid_get_specific_value_caps(joystick.get(), Input, 0, 0, 0, caps, &length),
              VRXHID_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 2);
    // Y in the second slot shows the declaration order, X then Y, is kept.
    EXPECT_EQ(caps[1].u.NotRange.Usage, 0x31);
}

// type is the report kind, page the usage page to count (0 for any), usages the longest usage list
// and data the longest data list.
struct ListLengthCase {
    std::string name;
    Bytes descriptor;
    uint32_t type;
    uint16_t page;
    uint32_t usages, data;
};

class ListLengthTest : public testing::TestWithParam<ListLengthCase> {};

TEST_P(ListLengthTest, LongestListsCountEveryButtonOnceAndArraysByTheirFields)
{
    const ListLengthCase& c = GetParam();
    const Parsed parsed(c.descriptor);
    // The usage list counts each variable button once and an array by its fields. The keyboard's 8
    // modifiers and 6 key fields therefore give 14, though the keys span 102 usages. The data list
    // takes no page and equals the record's data indices.
    EXPECT_EQ(vrxhid_max_usage_list_length(parsed.get(), c.type, c.page), c.usages);
    EXPECT_EQ(vrxhid_max_data_list_length(parsed.get(), c.type), c.data);
}

// Asking the keyboard's input for page 0x08 gives no usages, yet the data list, which ignores the
// page, stays 110. The mouse's three buttons give 3, and its two values bring the data list to 5.
// Kind 3 is treated as invalid and gives 0 for both.
INSTANTIATE_TEST_SUITE_P(Lists, ListLengthTest,
                         testing::Values(ListLengthCase{"KeyboardKeys", d::keyboard, Input, 0x07, 8 + 6, 110},
                                         ListLengthCase{"KeyboardAllPages", d::keyboard, Input, 0, 8 + 6, 110},
                                         ListLengthCase{"KeyboardLeds", d::keyboard, Output, 0x08, 5, 5},
                                         ListLengthCase{"KeyboardNoLedsInInput", d::keyboard, Input, 0x08, 0, 110},
                                         ListLengthCase{"ConsumerTwoFields", d::consumerArray, Input, 0x0C, 2, 6},
                                         ListLengthCase{"MouseButtons", d::mouse, Input, 0x09, 3, 5},
                                         ListLengthCase{"InvalidKind", d::mouse, 3, 0, 0, 0}),
                         [](const testing::TestParamInfo<ListLengthCase>& info) { return info.param.name; });

TEST(Aliases, DelimitedUsagesDescribeOneFieldWithOneDataIndex)
{
    const Bytes aliased = {
        0x05, 0x01, 0x09, 0x04, 0xA1, 0x01, // Generic Desktop, Joystick, Collection (Application)
        0xA9, 0x01, 0x09, 0x30, 0x09, 0x33, //   Delimiter open, X, Rx
        0xA9, 0x00,                         //   Delimiter close
        0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, // one 8-bit field
        0xC0,
    };
    const Parsed parsed(aliased);
    // The delimiter set's two usages give two value caps over a single field, hence one data
    // index.
    EXPECT_EQ(parsed.caps().NumberInputValueCaps, 2);
    EXPECT_EQ(parsed.caps().NumberInputDataIndices, 1);
    vrxhid_value_caps caps[2]{};
    uint16_t length = 2;
    // X, first in the set, comes back as the primary capability and Rx as its alias.
    ASSERT_EQ(vrxhid_get_specific_value_caps(parsed.get(), Input, 0, 0, 0, caps, &length), VRXHID_STATUS_SUCCESS);
    EXPECT_FALSE(caps[0].IsAlias);
    EXPECT_EQ(caps[0].u.NotRange.Usage, 0x30);
    EXPECT_TRUE(caps[1].IsAlias);
    EXPECT_EQ(caps[1].u.NotRange.Usage, 0x33);
    EXPECT_EQ(caps[1].u.NotRange.DataIndex, caps[0].u.NotRange.DataIndex);

    // Identifier byte 0, then the field. Reading by the alias usage 0x33 reaches the shared field
    // and gives 0x5C.
    Bytes report = {0, 0x5C};
    uint32_t byAlias = 0;
    EXPECT_EQ(parsed.value(Input, 0x01, 0x33, report, byAlias), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(byAlias, 0x5Cu);
}

TEST(ExtendedAttributes, UndefinedGlobalItemsInForceAtTheMainItemAreGiven)
{
    const Parsed numbered(d::numbered);
    // The attributes are a header followed by a variable list of tokens, so they are read into an
    // 8-aligned 64-byte buffer and cast. length is the buffer size going in and the size used
    // coming out.
    alignas(8) uint8_t buffer[64]{};
    auto* attributes = reinterpret_cast<vrxhid_extended_attributes*>(buffer);
    uint32_t length = sizeof buffer;
    // Feature data index 0: the one undefined global item in force at that field comes back as its
    // token and data.
    ASSERT_EQ(vrxhid_get_extended_attributes(numbered.get(), Feature, 0, attributes, &length), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(attributes->NumGlobalUnknowns, 1);
    EXPECT_EQ(attributes->GlobalUnknowns[0].Token, 0xC4);
    EXPECT_EQ(attributes->GlobalUnknowns[0].BitField, 0x5Au);
    // The size used is the header up to Data plus one token.
    EXPECT_EQ(length, offsetof(vrxhid_extended_attributes, Data) + sizeof(vrxhid_unknown_token));

    // The buttons of report 1 came before the item.
    length = sizeof buffer;
    // Input data index 0 is a button of report 1, declared before the item, so it lists none.
    ASSERT_EQ(vrxhid_get_extended_attributes(numbered.get(), Input, 0, attributes, &length), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(attributes->NumGlobalUnknowns, 0);

    // Room for the header alone. The call refuses and sets length to the full size needed, where
    // the value caps above gave what fitted.
    length = offsetof(vrxhid_extended_attributes, Data);
    EXPECT_EQ(vrxhid_get_extended_attributes(numbered.get(), Feature, 0, attributes, &length),
              VRXHID_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, offsetof(vrxhid_extended_attributes, Data) + sizeof(vrxhid_unknown_token));
}

// Every prefix of every descriptor, parsed from a buffer of exactly its length so that AddressSanitizer
// sees a read past the end, then read as a zeroed report of each kind. A prefix can only lose controls.
TEST(Cuts, EveryPrefixParsesWithinBoundsAndHoldsNoMoreThanTheWhole)
{
    // Each descriptor's full record is the bound that every prefix of it must stay within.
    for (const Bytes* whole : {&d::keyboard, &d::mouse, &d::joystick, &d::numbered, &d::consumerArray, &d::scaled}) {
        const vrxhid_caps all = Parsed(*whole).caps();
        // length runs from 0, an empty descriptor, to the whole descriptor inclusive.
        for (size_t length = 0; length <= whole->size(); ++length) {
            // A fresh vector holding only the prefix, so its heap block ends exactly where the cut
            // descriptor does.
            const Bytes cut(whole->begin(), whole->begin() + static_cast<std::ptrdiff_t>(length));
            const Parsed parsed(cut);
            const vrxhid_caps caps = parsed.caps();
            EXPECT_LE(caps.InputReportByteLength, all.InputReportByteLength) << length;
            EXPECT_LE(caps.NumberInputButtonCaps, all.NumberInputButtonCaps) << length;
            EXPECT_LE(caps.NumberInputValueCaps, all.NumberInputValueCaps) << length;
            EXPECT_LE(caps.NumberInputDataIndices, all.NumberInputDataIndices) << length;
            EXPECT_LE(caps.NumberLinkCollectionNodes, all.NumberLinkCollectionNodes) << length;
            // Statuses and lists are not compared. The calls need only stay within the report and
            // the 16-entry lists, whatever controls the prefix left.
            for (uint32_t type : {Input, Output, Feature}) {
                const Bytes report = parsed.report(type);
                vrxhid_usage_and_page list[16];
                uint32_t count = 16;
                vrxhid_get_usages_ex(parsed.get(), type, 0, list, &count, report.data(),
                                     static_cast<uint32_t>(report.size()));
                vrxhid_data data[16];
                count = 16;
                vrxhid_get_data(parsed.get(), type, data, &count, report.data(), static_cast<uint32_t>(report.size()));
            }
        }
    }
}

} // namespace
