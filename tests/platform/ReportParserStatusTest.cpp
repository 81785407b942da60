// Every status code the report parser gives, each from a call that must give it.

#include "Parsed.h"

#include <functional>
#include <string>

namespace {

namespace d = hiddescriptors;

// One status check. The call is held in a std::function so it runs inside its own test, which also
// builds any parsed descriptor it needs.
struct StatusCase {
    std::string name;
    std::function<uint32_t()> call;
    uint32_t status;
};

class StatusTest : public testing::TestWithParam<StatusCase> {};

TEST_P(StatusTest, CallGivesItsStatus)
{
    // Each case runs its call once and compares only the returned status.
    EXPECT_EQ(GetParam().call(), GetParam().status);
}

// A value whose physical range is reversed.
const Bytes reversedPhysical = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x09, 0x01, 0x15, 0x00, 0x25,
                                0x0A, 0x35, 0x0A, 0x45, 0x00, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02, 0xC0};

// A button array of usages 1 to 3 whose logical range only reaches the second.
const Bytes arrayShorterThanItsUsages = {0x05, 0x09, 0x19, 0x01, 0x29, 0x03, 0x15, 0x01,
                                         0x25, 0x02, 0x75, 0x08, 0x95, 0x01, 0x81, 0x00};

// A 1-bit button array whose two values both select a usage: none is left to say "no button".
const Bytes arrayWithoutAnEmptyValue = {0x05, 0x09, 0x19, 0x01, 0x29, 0x02, 0x15, 0x00, 0x25, 0x01, 0x75,
                                        0x01, 0x95, 0x01, 0x81, 0x00, 0x75, 0x07, 0x95, 0x01, 0x81, 0x01};

// A signed byte with a null state whose logical range is the whole field: no value is left to mean null.
const Bytes wholeFieldWithNullState = {0x06, 0x00, 0xFF, 0x09, 0x01, 0x15, 0x80, 0x25, 0x7F, 0x35,
                                       0x80, 0x45, 0x7F, 0x75, 0x08, 0x95, 0x01, 0x81, 0x42};

// A byte declared to hold logical values 0 to 1000, physical 0 to 10.
const Bytes logicalRangeWiderThanItsField = {0x06, 0x00, 0xFF, 0x09, 0x01, 0x15, 0x00, 0x26, 0xE8, 0x03,
                                             0x35, 0x00, 0x45, 0x0A, 0x75, 0x08, 0x95, 0x01, 0x81, 0x02};

// The report is taken by value so cases can pass a braced list. room sizes the usage list and is
// passed in-out.
uint32_t GetUsagesOf(const Bytes& descriptor, uint32_t type, uint16_t page, Bytes report, uint32_t room = 16)
{
    const Parsed parsed(descriptor);
    std::vector<uint16_t> list(room);
    // The report length is the vector's size, which lets the length cases pass one byte short of
    // or past the mouse's 4-byte Input report.
    return vrxhid_get_usages(parsed.get(), type, page, 0, list.data(), &room, report.data(),
                             static_cast<uint32_t>(report.size()));
}

// The value read is thrown away; only the status is returned.
uint32_t ValueOf(const Bytes& descriptor, uint16_t page, uint16_t usage, Bytes report)
{
    uint32_t raw = 0;
    // The temporary Parsed lives until the end of this statement, which outlasts the call.
    return Parsed(descriptor).value(Input, page, usage, report, raw);
}

uint32_t ScaledOf(const Bytes& descriptor, uint16_t page, uint16_t usage, Bytes report)
{
    int32_t physical = 0;
    return Parsed(descriptor).scaled(Input, page, usage, report, physical);
}

// Asks to switch on the single control at dataIndex in an Input report.
uint32_t SetDataOf(const Bytes& descriptor, uint16_t dataIndex, Bytes report)
{
    const Parsed parsed(descriptor);
    vrxhid_data item{};
    item.DataIndex = dataIndex;
    item.On = 1;
    uint32_t length = 1;
    return vrxhid_set_data(parsed.get(), Input, &item, &length, report.data(), static_cast<uint32_t>(report.size()));
}

// room is both the buffer's size and the length passed. The number after the page is the usage.
uint32_t ArrayOf(const Bytes& descriptor, uint16_t page, uint16_t usage, Bytes report, uint16_t room)
{
    const Parsed parsed(descriptor);
    Bytes bytes(room);
    return vrxhid_get_usage_value_array(parsed.get(), Input, page, 0, usage, bytes.data(), room, report.data(),
                                        static_cast<uint32_t>(report.size()));
}

// A mouse Input report for identifier 0 with nothing on.
const Bytes mouseReport = {0, 0, 0, 0};
// The scaled descriptor's 9-byte Input report, all zero.
const Bytes scaledReport(9, 0);

// Report kind 3 lies past the three kinds and is refused before anything is read. The mouse
// declares no Output report, so the one-byte report in KindWithoutReports finds no report.
// ValueArrayTooShort gives 4 bytes where the 36-bit array needs 5.
INSTANTIATE_TEST_SUITE_P(
    Codes, StatusTest,
    testing::Values(
        StatusCase{"Success", [] { return GetUsagesOf(d::mouse, Input, 0x09, mouseReport); }, VRXHID_STATUS_SUCCESS},
        StatusCase{"NullStateOfAValue",
                   [] {
                       // 15 is the hat's null state.
                       return ScaledOf(d::joystick, 0x01, 0x39, {0, 0, 0, 0x0F, 0});
                   },
                   VRXHID_STATUS_NULL},
        StatusCase{"NoParsedDescriptor",
                   [] {
                       vrxhid_caps caps{};
                       // A null handle is refused before the record is touched.
                       return vrxhid_get_caps(nullptr, &caps);
                   },
                   VRXHID_STATUS_INVALID_PREPARSED_DATA},
        StatusCase{"ReportKindBeyondFeature", [] { return GetUsagesOf(d::mouse, 3, 0x09, mouseReport); },
                   VRXHID_STATUS_INVALID_REPORT_TYPE},
        StatusCase{"ReportShorterThanTheKindsLength",
                   [] {
                       // Three bytes against the mouse's four.
                       return GetUsagesOf(d::mouse, Input, 0x09, {0, 0, 0});
                   },
                   VRXHID_STATUS_INVALID_REPORT_LENGTH},
        StatusCase{"ReportLongerThanTheKindsLength",
                   [] {
                       // Five bytes against the mouse's four.
                       return GetUsagesOf(d::mouse, Input, 0x09, {0, 0, 0, 0, 0});
                   },
                   VRXHID_STATUS_INVALID_REPORT_LENGTH},
        StatusCase{"UsageTheDeviceDoesNotHave", [] { return ValueOf(d::mouse, 0x01, 0x32, mouseReport); },
                   VRXHID_STATUS_USAGE_NOT_FOUND},
        StatusCase{"ButtonsOfAPageTheDeviceDoesNotHave", [] { return GetUsagesOf(d::mouse, Input, 0x07, mouseReport); },
                   VRXHID_STATUS_USAGE_NOT_FOUND},
        StatusCase{"ValueOutsideItsRangeWithoutNullState",
                   [] {
                       // 255 lies outside usage 2's logical range, and it has no null state.
                       return ScaledOf(d::scaled, 0xFF00, 2, {0, 0, 0, 0xFF, 0, 0, 0, 0, 0});
                   },
                   VRXHID_STATUS_VALUE_OUT_OF_RANGE},
        StatusCase{"ReversedPhysicalRange",
                   [] {
                       // With the physical range reversed, no scale is derived, so the scaled read
                       // fails whatever the field holds.
                       return ScaledOf(reversedPhysical, 0xFF00, 1, {0, 5});
                   },
                   VRXHID_STATUS_BAD_LOG_PHY_VALUES},
        StatusCase{"UsageListTooShort",
                   [] {
                       // 0x07 sets buttons 1, 2 and 3, but the list has room for two.
                       return GetUsagesOf(d::mouse, Input, 0x09, {0, 0x07, 0, 0}, 2);
                   },
                   VRXHID_STATUS_BUFFER_TOO_SMALL},
        StatusCase{"ValueArrayTooShort", [] { return ArrayOf(d::scaled, 0xFF00, 3, scaledReport, 4); },
                   VRXHID_STATUS_BUFFER_TOO_SMALL},
        StatusCase{"NowhereToPutTheParsedDescriptor",
                   [] { return vrxhid_parse_descriptor(d::mouse.data(), d::mouse.size(), nullptr); },
                   VRXHID_STATUS_INTERNAL_ERROR},
        StatusCase{"ButtonsOfAnotherReport",
                   [] {
                       // Report 2 is well-formed, but it carries no buttons.
                       return GetUsagesOf(d::numbered, Input, 0x09, {2, 0, 0});
                   },
                   VRXHID_STATUS_INCOMPATIBLE_REPORT_ID},
        StatusCase{"ValueOfAnotherReport",
                   [] {
                       // The wheel is read from report 2, not report 1.
                       return ValueOf(d::numbered, 0x01, 0x38, {1, 0, 0});
                   },
                   VRXHID_STATUS_INCOMPATIBLE_REPORT_ID},
        StatusCase{"ArrayCallOnASingleValue", [] { return ArrayOf(d::mouse, 0x01, 0x30, mouseReport, 8); },
                   VRXHID_STATUS_NOT_VALUE_ARRAY},
        StatusCase{"ValueCallOnAnArray", [] { return ValueOf(d::scaled, 0xFF00, 3, scaledReport); },
                   VRXHID_STATUS_IS_VALUE_ARRAY},
        StatusCase{"ValueCallOnTheInstrumentsBytes", [] { return ValueOf(d::instrument, 0xFF00, 1, Bytes(65, 0)); },
                   VRXHID_STATUS_IS_VALUE_ARRAY},
        StatusCase{"DataIndexOfAnotherReport",
                   [] {
                       // Index 8 exists in the descriptor but outside report 1. That gives not
                       // found, unlike an index past the last one, which gives out of range.
                       return SetDataOf(d::numbered, 8, {1, 0, 0});
                   },
                   VRXHID_STATUS_DATA_INDEX_NOT_FOUND},
        StatusCase{"ExtendedAttributesOfAnIndexNotThere",
                   [] {
                       const Parsed mouse(d::mouse);
                       uint32_t length = 0;
                       // The lookup fails before the null list could be written.
                       return vrxhid_get_extended_attributes(mouse.get(), Input, 5, nullptr, &length);
                   },
                   VRXHID_STATUS_DATA_INDEX_NOT_FOUND},
        StatusCase{"DataIndexBeyondTheLast", [] { return SetDataOf(d::mouse, 5, mouseReport); },
                   VRXHID_STATUS_DATA_INDEX_OUT_OF_RANGE},
        StatusCase{"ClearingAButtonThatIsOff",
                   [] {
                       const Parsed mouse(d::mouse);
                       Bytes report = mouseReport;
                       // Button 2 is already off in the empty report.
                       return mouse.unsetUsages(Input, 0x09, {2}, report);
                   },
                   VRXHID_STATUS_BUTTON_NOT_PRESSED},
        StatusCase{"ReportIdentifierNotDeclared",
                   [] {
                       // No report is declared with identifier 5.
                       return GetUsagesOf(d::numbered, Input, 0x09, {5, 0, 0});
                   },
                   VRXHID_STATUS_REPORT_DOES_NOT_EXIST},
        StatusCase{"KindWithoutReports", [] { return GetUsagesOf(d::mouse, Output, 0x09, {0}); },
                   VRXHID_STATUS_REPORT_DOES_NOT_EXIST},
        StatusCase{"SettingDataOfAValueArray", [] { return SetDataOf(d::scaled, 2, scaledReport); },
                   VRXHID_STATUS_IS_VALUE_ARRAY},
        // Six keys held already: the seventh finds no free field.
        StatusCase{"SettingDataOfAKeyWithEveryFieldHeld",
                   [] {
                       // Bytes 3 to 8 already hold six keys. Index 8 + 0x0A is key 0x0A, because
                       // the array starts at index 8.
                       return SetDataOf(d::keyboard, 8 + 0x0A, {0, 0, 0, 4, 5, 6, 7, 8, 9});
                   },
                   VRXHID_STATUS_BUFFER_TOO_SMALL},
        StatusCase{"SettingAnArrayButtonBeyondItsLogicalRange",
                   [] {
                       const Parsed narrow(arrayShorterThanItsUsages);
                       Bytes report = {0, 0};
                       // Usage 3 would need logical value 3, but the range stops at 2.
                       return narrow.setUsages(Input, 0x09, {3}, report);
                   },
                   VRXHID_STATUS_VALUE_OUT_OF_RANGE},
        StatusCase{"ClearingAnArrayButtonWithNoValueForNone",
                   [] {
                       const Parsed full(arrayWithoutAnEmptyValue);
                       Bytes report = {0, 0};
                       // Clearing needs a value meaning "no button", and neither 0 nor 1 is free.
                       return full.unsetUsages(Input, 0x09, {1}, report);
                   },
                   VRXHID_STATUS_VALUE_OUT_OF_RANGE},
        StatusCase{"InitializingAReportOfTheWrongLength",
                   [] {
                       const Parsed mouse(d::mouse);
                       Bytes report(3, 0);
                       // Three bytes against the mouse's four.
                       return vrxhid_initialize_report_for_id(mouse.get(), Input, 0, report.data(), 3);
                   },
                   VRXHID_STATUS_INVALID_REPORT_LENGTH},
        StatusCase{"PhysicalValueOutsideItsRangeWithNoValueLeftForNull",
                   [] {
                       Bytes report = {0, 0};
                       // 500 lies outside the physical range, and the null state would need a
                       // logical value outside the byte's whole range.
                       return Parsed(wholeFieldWithNullState).setScaled(Input, 0xFF00, 1, 500, report);
                   },
                   VRXHID_STATUS_VALUE_OUT_OF_RANGE},
        StatusCase{"PhysicalValueWhoseLogicalValueTheFieldCannotHold",
                   [] {
                       Bytes report = {0, 0};
                       // Physical 10 maps to logical 1000, which an 8-bit field cannot hold.
                       return Parsed(logicalRangeWiderThanItsField).setScaled(Input, 0xFF00, 1, 10, report);
                   },
                   VRXHID_STATUS_VALUE_OUT_OF_RANGE},
        StatusCase{"CapabilitiesWithoutARecordToFill", [] { return vrxhid_get_caps(Parsed(d::mouse).get(), nullptr); },
                   VRXHID_STATUS_BUFFER_TOO_SMALL},
        StatusCase{"InitializingAnIdentifierOfAnotherKind",
                   [] {
                       const Parsed numbered(d::numbered);
                       Bytes report(3, 0);
                       // Identifier 3 is not declared for Input reports.
                       return vrxhid_initialize_report_for_id(numbered.get(), Input, 3, report.data(), 3);
                   },
                   VRXHID_STATUS_REPORT_DOES_NOT_EXIST}),
    [](const testing::TestParamInfo<StatusCase>& info) { return info.param.name; });

// A handle that is not one of the parser's is refused, not read.
TEST(ParsedHandle, ForeignPointersAndNullsAreRefused)
{
    // Sixty-four zero bytes aligned to 8, cast to a handle type that no parse produced.
    alignas(8) uint8_t foreign[64]{};
    const auto* stray = reinterpret_cast<const vrxhid_preparsed*>(foreign);
    vrxhid_caps caps{};
    EXPECT_EQ(vrxhid_get_caps(stray, &caps), VRXHID_STATUS_INVALID_PREPARSED_DATA);
    // Goes in as 4 and must be set to 0 when the handle is refused.
    uint16_t length = 4;
    EXPECT_EQ(vrxhid_get_specific_button_caps(stray, Input, 0, 0, 0, nullptr, &length),
              VRXHID_STATUS_INVALID_PREPARSED_DATA);
    EXPECT_EQ(length, 0);
    // This call returns a length rather than a status, and gives 0 for a refused handle.
    EXPECT_EQ(vrxhid_max_data_list_length(stray, Input), 0u);
    // Freeing null must do nothing.
    vrxhid_free_preparsed(nullptr);

    vrxhid_preparsed* parsed = nullptr;
    // A null descriptor of length 0 still yields a handle, with zero link collections.
    ASSERT_EQ(vrxhid_parse_descriptor(nullptr, 0, &parsed), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(vrxhid_get_caps(parsed, &caps), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(caps.NumberLinkCollectionNodes, 0);
    // The handle from a successful parse is freed here, since this test owns it.
    vrxhid_free_preparsed(parsed);
}

} // namespace
