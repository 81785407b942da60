// The report parser on report bytes: buttons and values read from reports of published and hand-checked
// descriptors, and what the setters write read back.

#include "Parsed.h"

#include <string>

namespace {

namespace d = hiddescriptors;

// One row of the button table. The report starts with its identifier byte, which is 0 when the
// descriptor numbers no reports.
struct UsagesCase {
    std::string name;
    Bytes descriptor;
    uint16_t page;
    Bytes report;
    // Compared as a whole vector, so order counts: in every keyboard row the modifier usages come
    // before the array keys.
    std::vector<uint16_t> usages;
};

class UsagesTest : public testing::TestWithParam<UsagesCase> {};

TEST_P(UsagesTest, ButtonsOnInTheReport)
{
    const UsagesCase& c = GetParam();
    // Asks for the Input report's buttons of one page only. An extra, missing or reordered usage
    // fails the row.
    EXPECT_EQ(Parsed(c.descriptor).usages(Input, c.page, c.report), c.usages);
}

// Each row's name becomes its test name through the lambda, so names must be unique and use only
// letters, digits and underscores. In KeyboardShiftAB, byte 0 is the report identifier (0, none
// declared) and byte 1 holds the modifiers: 0x02 sets bit 1, read as 0xE1. Bytes 3 and 4 hold key
// indices 4 and 5, each its own usage. In the mouse rows, byte 1 bits 0 and 2 (0x05) are buttons 1
// and 3, and bits 3 to 7 (0xF8) give nothing.
INSTANTIATE_TEST_SUITE_P(
    Reports, UsagesTest,
    testing::Values(
        UsagesCase{"KeyboardShiftAB", d::keyboard, 0x07, {0, 0x02, 0, 0x04, 0x05, 0, 0, 0, 0}, {0xE1, 0x04, 0x05}},
        UsagesCase{
            "KeyboardModifiersAtBothEnds", d::keyboard, 0x07, {0, 0x81, 0, 0, 0, 0, 0, 0, 0x29}, {0xE0, 0xE7, 0x29}},
        // 0 selects usage 0 (no event); 0x66 lies above the logical maximum 101.
        UsagesCase{"KeyboardIndicesOutsideSelectNothing", d::keyboard, 0x07, {0, 0, 0, 0x66, 0x01, 0, 0, 0, 0}, {0x01}},
        UsagesCase{"KeyboardReservedByteIsNoKey", d::keyboard, 0x07, {0, 0, 0xFF, 0, 0, 0, 0, 0, 0}, {}},
        UsagesCase{"MouseButtonsOneAndThree", d::mouse, 0x09, {0, 0x05, 0x10, 0xF0}, {1, 3}},
        UsagesCase{"MousePaddingIsNoButton", d::mouse, 0x09, {0, 0xF8, 0, 0}, {}},
        UsagesCase{"JoystickButtonsBothSidesOfTheCollection", d::joystick, 0x09, {0, 0, 0, 0xA3, 0}, {2, 4}},
        UsagesCase{"ConsumerSingleAndRangeUsages", d::consumerArray, 0x0C, {0, 3, 5}, {0xE2, 0xB6}},
        UsagesCase{"ConsumerValuesOutsideTheRangeAreEmpty", d::consumerArray, 0x0C, {0, 0, 7}, {}},
        // Logical 0 to 3 over usages 0 to 10: indices past the logical maximum select nothing.
        UsagesCase{"ArrayIndexPastTheLogicalMaximum",
                   {0x05, 0x07, 0x15, 0x00, 0x25, 0x03, 0x19, 0x00, 0x29, 0x0A, 0x75, 0x08, 0x95, 0x02, 0x81, 0x00},
                   0x07,
                   {0, 5, 3},
                   {3}},
        UsagesCase{"NumberedReportOne", d::numbered, 0x09, {1, 0x81, 0}, {1, 8}},
        // Buttons 1 and 2 and Consumer usages 1 and 2 in one byte, all on: only the page asked for.
        UsagesCase{"OnlyTheButtonsOfThePageAskedFor",
                   {0x05, 0x09, 0x19, 0x01, 0x29, 0x02, 0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x02, 0x81,
                    0x02, 0x05, 0x0C, 0x19, 0x01, 0x29, 0x02, 0x81, 0x02, 0x75, 0x04, 0x95, 0x01, 0x81, 0x01},
                   0x09,
                   {0, 0x0F},
                   {1, 2}},
        // Button 1 with button 5 as its alias: one button, told once by its own usage.
        UsagesCase{"AnAliasedButtonIsToldOnce",
                   {0x05, 0x09, 0xA9, 0x01, 0x09, 0x01, 0x09, 0x05, 0xA9, 0x00, 0x15, 0x00, 0x25,
                    0x01, 0x75, 0x01, 0x95, 0x01, 0x81, 0x02, 0x75, 0x07, 0x95, 0x01, 0x81, 0x01},
                   0x09,
                   {0, 0x01},
                   {1}}),
    [](const testing::TestParamInfo<UsagesCase>& info) { return info.param.name; });

// The extended call tags each usage with its page, so one call covers pages of a single report
// kind. Here it is run on Input and then on Output.
TEST(UsagesEx, EveryPageComesWithItsUsages)
{
    const Parsed keyboard(d::keyboard);
    const Bytes report = {0, 0x01, 0, 0x04, 0, 0, 0, 0, 0};
    vrxhid_usage_and_page list[4]{};
    // In-out. It goes in as the room in list and comes back as the number of entries written.
    uint32_t length = 4;
    // Modifier bit 0 (0x01) reads as 0xE0, and array byte 3 holds key 4. The modifier is listed
    // first.
    ASSERT_EQ(vrxhid_get_usages_ex(keyboard.get(), Input, 0, list, &length, report.data(), 9), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, 2u);
    EXPECT_EQ(list[0].UsagePage, 0x07);
    EXPECT_EQ(list[0].Usage, 0xE0);
    EXPECT_EQ(list[1].Usage, 0x04);

    // The Output report is two bytes: identifier and LED bits. 0x14 sets bits 2 and 4, which read
    // on page 0x08 as usages 3 and 5, so bit n is usage n+1.
    const Bytes leds = {0, 0x14};
    // Reset, because the previous call overwrote length with 2.
    length = 4;
    // The length passed is 2, not 9, because each report kind has its own length.
    ASSERT_EQ(vrxhid_get_usages_ex(keyboard.get(), Output, 0, list, &length, leds.data(), 2), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, 2u);
    EXPECT_EQ(list[0].UsagePage, 0x08);
    EXPECT_EQ(list[0].Usage, 3);
    EXPECT_EQ(list[1].Usage, 5);
}

// X, Y and Z as one range of usages over three byte fields, one usage to a field.
const Bytes valueRange = {0x05, 0x01, 0x19, 0x30, 0x29, 0x32, 0x15, 0x00, 0x26,
                          0xFF, 0x00, 0x75, 0x08, 0x95, 0x03, 0x81, 0x02};

// One row of the value table. It holds a single usage read both raw and in physical units.
struct ValueCase {
    std::string name;
    Bytes descriptor;
    uint16_t page, usage;
    Bytes report;
    // The field's bits as stored, without sign extension. A signed byte holding -1 reads 0xFF, and
    // a 16-bit -500 reads 0xFE0C.
    uint32_t raw;
    // The status expected from the scaled read. The scaled number itself is checked only when this
    // is success.
    uint32_t scaledStatus;
    int32_t scaled;
};

class ValueTest : public testing::TestWithParam<ValueCase> {};

TEST_P(ValueTest, RawAndPhysicalValues)
{
    const ValueCase& c = GetParam();
    const Parsed parsed(c.descriptor);
    uint32_t raw = 0;
    // Every row expects the raw read to succeed, even where the scaled read gives null or out of
    // range.
    EXPECT_EQ(parsed.value(Input, c.page, c.usage, c.report, raw), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(raw, c.raw);
    int32_t scaled = 0;
    EXPECT_EQ(parsed.scaled(Input, c.page, c.usage, c.report, scaled), c.scaledStatus);
    // On null or out of range, the scaled output is left unchecked.
    if (c.scaledStatus == VRXHID_STATUS_SUCCESS) {
        EXPECT_EQ(scaled, c.scaled);
    }
}

// Shorthand so the rows below fit on a line.
constexpr uint32_t Ok = VRXHID_STATUS_SUCCESS;

// Worked numbers. In ScaledNegative, 0xFE0C is -500 as a 16-bit signed field, and a tenth of it is
// -50. In ScaledRoundsHalfUp, 335 gives 33.5, rounded to 34. In ScaledRoundsHalfDown, 0xFEB1 is
// -335, giving -33.5, rounded to -34. ScaledNull's 0x8000 is -32768, outside -1000 to 1000, so the
// scaled read reports null. JoystickHatSouth's logical 2 is 2 times 90, which is 180.
// ThrottleAfterPop's 0x81 is -127 as a signed byte. Usage 2 reads 200 and fails at 201.
INSTANTIATE_TEST_SUITE_P(
    Reports, ValueTest,
    testing::Values(
        // Without physical extents the logical value is the physical one.
        ValueCase{"MouseXNegative", d::mouse, 0x01, 0x30, {0, 0, 0xFF, 0x05}, 0xFF, Ok, -1},
        ValueCase{"MouseY", d::mouse, 0x01, 0x31, {0, 0, 0xFF, 0x05}, 0x05, Ok, 5},
        // Hat 0 to 3 for 0 to 270 degrees; 15 is its null state.
        ValueCase{"JoystickHatSouth", d::joystick, 0x01, 0x39, {0, 0, 0, 0x02, 0}, 2, Ok, 180},
        ValueCase{"JoystickHatNull", d::joystick, 0x01, 0x39, {0, 0, 0, 0x0F, 0}, 15, VRXHID_STATUS_NULL, 0},
        ValueCase{"JoystickThrottleAfterPop", d::joystick, 0x02, 0xBB, {0, 0, 0, 0, 0x81}, 0x81, Ok, -127},
        ValueCase{"JoystickYBesideX", d::joystick, 0x01, 0x31, {0, 0x10, 0x7F, 0, 0}, 0x7F, Ok, 127},
        ValueCase{"NumberedWheelMostNegative", d::numbered, 0x01, 0x38, {2, 0x00, 0x80}, 0x8000, Ok, -32768},
        // -1000 to 1000 maps onto -100 to 100: a tenth, rounded half away from zero.
        ValueCase{"ScaledNegative", d::scaled, 0xFF00, 1, {0, 0x0C, 0xFE, 0, 0, 0, 0, 0, 0}, 0xFE0C, Ok, -50},
        ValueCase{"ScaledTop", d::scaled, 0xFF00, 1, {0, 0xE8, 0x03, 0, 0, 0, 0, 0, 0}, 1000, Ok, 100},
        ValueCase{"ScaledRoundsDown", d::scaled, 0xFF00, 1, {0, 0x4D, 0x01, 0, 0, 0, 0, 0, 0}, 333, Ok, 33},
        ValueCase{"ScaledRoundsHalfUp", d::scaled, 0xFF00, 1, {0, 0x4F, 0x01, 0, 0, 0, 0, 0, 0}, 335, Ok, 34},
        ValueCase{"ScaledRoundsHalfDown", d::scaled, 0xFF00, 1, {0, 0xB1, 0xFE, 0, 0, 0, 0, 0, 0}, 0xFEB1, Ok, -34},
        ValueCase{"ScaledNull", d::scaled, 0xFF00, 1, {0, 0x00, 0x80, 0, 0, 0, 0, 0, 0}, 0x8000, VRXHID_STATUS_NULL, 0},
        ValueCase{"RangeOfValuesFirst", valueRange, 0x01, 0x30, {0, 0x11, 0x22, 0x33}, 0x11, Ok, 0x11},
        ValueCase{"RangeOfValuesLast", valueRange, 0x01, 0x32, {0, 0x11, 0x22, 0x33}, 0x33, Ok, 0x33},
        ValueCase{"UnsignedWithoutPhysical", d::scaled, 0xFF00, 2, {0, 0, 0, 0xC8, 0, 0, 0, 0, 0}, 200, Ok, 200},
        ValueCase{"OutsideWithoutNullState",
                  d::scaled,
                  0xFF00,
                  2,
                  {0, 0, 0, 0xC9, 0, 0, 0, 0, 0},
                  201,
                  VRXHID_STATUS_VALUE_OUT_OF_RANGE,
                  0}),
    [](const testing::TestParamInfo<ValueCase>& info) { return info.param.name; });

// Three 12-bit fields from bit 28 of the data on: 0xABC, 0x123, 0xFFF.
const Bytes scaledArrayReport = {0, 0, 0, 0, 0xC0, 0xAB, 0x23, 0xF1, 0xFF};
// The three fields 0xABC, 0x123 and 0xFFF laid end to end from bit 0, low byte first. Byte 0 is
// 0xBC. Byte 1 (0x3A) joins 0xABC's top nibble A with 0x123's low nibble 3. Byte 2 is 0x12. The
// last two bytes (0xFF, 0x0F) carry 0xFFF, and its four unused high bits are zero.
const Bytes packedArray = {0xBC, 0x3A, 0x12, 0xFF, 0x0F};

TEST(ValueArrays, FieldsComePackedAndGoBackWhereTheyWere)
{
    const Parsed scaled(d::scaled);
    // Filled with 0xEE so any byte the call skips shows up. All five must be overwritten,
    // including the top nibble of the last byte.
    Bytes bytes(5, 0xEE);
    // Usage 3 of page 0xFF00 is the array. Five bytes is the room needed for its 36 bits.
    ASSERT_EQ(
        vrxhid_get_usage_value_array(scaled.get(), Input, 0xFF00, 0, 3, bytes.data(), 5, scaledArrayReport.data(), 9),
        VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(bytes, packedArray);

    // The bytes before the array and the low nibble of byte 4 (the 4) are nonzero, to show the
    // setter writes only from data bit 28 on.
    Bytes report = {0, 0x11, 0x22, 0x33, 0x04, 0, 0, 0, 0};
    ASSERT_EQ(vrxhid_set_usage_value_array(scaled.get(), Input, 0xFF00, 0, 3, packedArray.data(), 5, report.data(), 9),
              VRXHID_STATUS_SUCCESS);
    // The fields before the array (and the padding's four bits) are untouched.
    EXPECT_EQ(report, (Bytes{0, 0x11, 0x22, 0x33, 0xC4, 0xAB, 0x23, 0xF1, 0xFF}));
}

// The instrument's Output report is an identifier byte plus 64 data bytes, all of them usage 1 of
// page 0xFF00.
TEST(ValueArrays, InstrumentReportsAreOneArrayOfBytes)
{
    const Parsed instrument(d::instrument);
    Bytes report(65, 0);
    const Bytes command = {'*', 'i', 'd', 'n', '?', '\n'};
    Bytes payload(64, 0);
    // The command goes at the front, and the rest of the 64 bytes stays zero.
    std::copy(command.begin(), command.end(), payload.begin());
    ASSERT_EQ(
        vrxhid_set_usage_value_array(instrument.get(), Output, 0xFF00, 0, 1, payload.data(), 64, report.data(), 65),
        VRXHID_STATUS_SUCCESS);
    // The payload lands byte for byte right after the identifier.
    EXPECT_EQ(Bytes(report.begin() + 1, report.end()), payload);
    // The identifier byte is not part of the array and keeps its 0.
    EXPECT_EQ(report[0], 0);
}

TEST(RoundTrips, KeyboardKeysSetReadBackAndClear)
{
    const Parsed keyboard(d::keyboard);
    // Filled with 0xAA so that the initializer's clearing is visible.
    Bytes report(9, 0xAA);
    // For identifier 0 the initializer writes zero into every keyboard field, so all 9 bytes come
    // back 0.
    ASSERT_EQ(vrxhid_initialize_report_for_id(keyboard.get(), Input, 0, report.data(), 9), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(report, Bytes(9, 0));

    // 0x04 is listed twice. The second one finds the key already down and takes no field. 0xE1
    // goes to modifier bit 1, and 0x04 and 0x05 fill the first two array fields in order.
    ASSERT_EQ(keyboard.setUsages(Input, 0x07, {0xE1, 0x04, 0x05, 0x04}, report), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(report, (Bytes{0, 0x02, 0, 0x04, 0x05, 0, 0, 0, 0})) << "a key already down takes no second field";
    EXPECT_EQ(keyboard.usages(Input, 0x07, report), (std::vector<uint16_t>{0xE1, 0x04, 0x05}));

    // Clearing 0x04 empties its field without moving 0x05 down, which stays in byte 4.
    ASSERT_EQ(keyboard.unsetUsages(Input, 0x07, {0x04, 0xE1}, report), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(report, (Bytes{0, 0, 0, 0, 0x05, 0, 0, 0, 0}));
    // 0x04 is no longer down, so clearing it again is refused.
    EXPECT_EQ(keyboard.unsetUsages(Input, 0x07, {0x04}, report), VRXHID_STATUS_BUTTON_NOT_PRESSED);

    // Six fields: the seventh key finds no room, and the count tells how far it got.
    uint32_t done = 0;
    // 0x05 still holds one of the six fields, so only five are free. 0x10 to 0x14 fit and 0x15
    // does not.
    EXPECT_EQ(keyboard.setUsages(Input, 0x07, {0x10, 0x11, 0x12, 0x13, 0x14, 0x15}, report, &done),
              VRXHID_STATUS_BUFFER_TOO_SMALL);
    // Five usages were placed before the failure.
    EXPECT_EQ(done, 5u);
    // The five new keys plus 0x05 fill all six fields.
    EXPECT_EQ(keyboard.usages(Input, 0x07, report).size(), 6u);
}

TEST(RoundTrips, UsageZeroInAListIsSkipped)
{
    const Parsed mouse(d::mouse);
    Bytes report(4, 0);
    uint32_t done = 0;
    // Usage 0 is passed over without error but still counted, so done is 2, not 1.
    EXPECT_EQ(mouse.setUsages(Input, 0x09, {0, 2}, report, &done), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(done, 2u);
    // Button 2 is bit 1, giving 0x02.
    EXPECT_EQ(report, (Bytes{0, 0x02, 0, 0}));
}

TEST(RoundTrips, ArrayFromLogicalOneClearsToZero)
{
    const Parsed consumer(d::consumerArray);
    Bytes report(3, 0);
    // Each usage is written into an array field as its index: 0xB7 as 6 and 0xE9 as 1.
    ASSERT_EQ(consumer.setUsages(Input, 0x0C, {0xB7, 0xE9}, report), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(report, (Bytes{0, 6, 1}));
    EXPECT_EQ(consumer.usages(Input, 0x0C, report), (std::vector<uint16_t>{0xB7, 0xE9}));
    ASSERT_EQ(consumer.unsetUsages(Input, 0x0C, {0xB7}, report), VRXHID_STATUS_SUCCESS);
    // Clearing writes 0, which lies below this array's logical minimum of 1 and so selects no
    // usage.
    EXPECT_EQ(report, (Bytes{0, 0, 1}));
}

TEST(RoundTrips, ValuesSetInPhysicalUnitsReadBack)
{
    const Parsed joystick(d::joystick);
    Bytes report(5, 0);
    // Bearing 90 is logical 1, at 90 degrees a step.
    ASSERT_EQ(joystick.setScaled(Input, 0x01, 0x39, 90, report), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(joystick.setScaled(Input, 0x01, 0x30, -100, report), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(joystick.setValue(Input, 0x02, 0xBB, 0x7F, report), VRXHID_STATUS_SUCCESS);
    uint16_t buttons[] = {1, 4};
    uint32_t count = 2;
    // Buttons go in through the raw call, which takes a count in and out.
    ASSERT_EQ(vrxhid_set_usages(joystick.get(), Input, 0x09, 0, buttons, &count, report.data(), 5),
              VRXHID_STATUS_SUCCESS);
    // Byte 1 is X at -100 as a signed byte (0x9C). Byte 3 shares the hat (low nibble 1) with
    // button bits (high nibble 9). Byte 4 is the throttle.
    EXPECT_EQ(report, (Bytes{0, 0x9C, 0, 0x91, 0x7F}));
    int32_t hat = 0;
    ASSERT_EQ(joystick.scaled(Input, 0x01, 0x39, report, hat), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(hat, 90);
    EXPECT_EQ(joystick.usages(Input, 0x09, report), (std::vector<uint16_t>{1, 4}));

    // A bearing outside 0 to 270 leaves the hat in its null state.
    EXPECT_EQ(joystick.setScaled(Input, 0x01, 0x39, 400, report), VRXHID_STATUS_NULL);
    // Reading back confirms the null state was written, not just reported.
    EXPECT_EQ(joystick.scaled(Input, 0x01, 0x39, report, hat), VRXHID_STATUS_NULL);
    // The mouse has no null state: nothing is written.
    const Parsed mouse(d::mouse);
    Bytes moved = {0, 0, 0x05, 0};
    // 200 does not fit mouse X's signed range, and X has no null state, so the call fails.
    EXPECT_EQ(mouse.setScaled(Input, 0x01, 0x30, 200, moved), VRXHID_STATUS_VALUE_OUT_OF_RANGE);
    // The failed set left the report exactly as it was.
    EXPECT_EQ(moved, (Bytes{0, 0, 0x05, 0}));
}

TEST(RoundTrips, ScaledValueThroughLogicalUnits)
{
    const Parsed scaled(d::scaled);
    Bytes report(9, 0);
    // Each physical value is ten times smaller than its logical value, so every one round-trips
    // exactly. For example, -37 is stored as -370.
    for (const int32_t physical : {-100, -37, 0, 1, 99, 100}) {
        ASSERT_EQ(scaled.setScaled(Input, 0xFF00, 1, physical, report), VRXHID_STATUS_SUCCESS) << physical;
        int32_t back = 0;
        ASSERT_EQ(scaled.scaled(Input, 0xFF00, 1, report, back), VRXHID_STATUS_SUCCESS);
        EXPECT_EQ(back, physical);
        uint32_t raw = 0;
        ASSERT_EQ(scaled.value(Input, 0xFF00, 1, report, raw), VRXHID_STATUS_SUCCESS);
        // The raw read is not sign-extended, so it is cast back to the 16-bit field's signed type
        // before comparing.
        EXPECT_EQ(static_cast<int16_t>(raw), physical * 10);
    }
}

TEST(RoundTrips, InitializedReportHoldsIdentifierAndNullValues)
{
    const Parsed numbered(d::numbered);
    Bytes report(3, 0xAA);
    // Report 2 is three bytes: the identifier and a 16-bit wheel.
    ASSERT_EQ(vrxhid_initialize_report_for_id(numbered.get(), Input, 2, report.data(), 3), VRXHID_STATUS_SUCCESS);
    // The initializer puts the identifier in byte 0 and zeroes the wheel.
    EXPECT_EQ(report, (Bytes{2, 0, 0}));
    ASSERT_EQ(numbered.setValue(Input, 0x01, 0x38, 0x1234, report), VRXHID_STATUS_SUCCESS);
    // Little-endian: 0x1234 is stored as 0x34 then 0x12.
    EXPECT_EQ(report, (Bytes{2, 0x34, 0x12}));

    // The scaled value's null state: 0 lies within -1000 to 1000, 1001 does not.
    const Parsed scaled(d::scaled);
    Bytes values(9, 0xAA);
    ASSERT_EQ(vrxhid_initialize_report_for_id(scaled.get(), Input, 0, values.data(), 9), VRXHID_STATUS_SUCCESS);
    // 0x03E9 is 1001, the value the initializer chose for the null state. The other fields are
    // zero.
    EXPECT_EQ(values, (Bytes{0, 0xE9, 0x03, 0, 0, 0, 0, 0, 0}));
    int32_t physical = 0;
    EXPECT_EQ(scaled.scaled(Input, 0xFF00, 1, values, physical), VRXHID_STATUS_NULL);
}

TEST(RoundTrips, DataListsByIndex)
{
    const Parsed mouse(d::mouse);
    Bytes report(4, 0);
    vrxhid_data set[4]{};
    // On the mouse, indices 0 and 2 are the button bits for buttons 1 and 3, and indices 3 and 4
    // are X and Y.
    set[0].DataIndex = 0;
    set[0].On = 1;
    set[1].DataIndex = 2;
    set[1].On = 1;
    set[2].DataIndex = 3;
    set[2].RawValue = 0x10;
    set[3].DataIndex = 4;
    set[3].RawValue = 0xF0;
    uint32_t length = 4;
    ASSERT_EQ(vrxhid_set_data(mouse.get(), Input, set, &length, report.data(), 4), VRXHID_STATUS_SUCCESS);
    // Buttons 1 and 3 give 0x05, then X is 0x10 and Y is 0xF0.
    EXPECT_EQ(report, (Bytes{0, 0x05, 0x10, 0xF0}));

    vrxhid_data got[8]{};
    // Room for 8. The call writes only the four controls that are on or carry a value.
    length = 8;
    ASSERT_EQ(vrxhid_get_data(mouse.get(), Input, got, &length, report.data(), 4), VRXHID_STATUS_SUCCESS);
    ASSERT_EQ(length, 4u);
    // The entries come back in index order. The buttons' RawValue, left 0 in set, must also come
    // back 0.
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(got[i].DataIndex, set[i].DataIndex);
        EXPECT_EQ(got[i].RawValue, set[i].RawValue);
    }

    // A button switched off through the list.
    set[0].On = 0;
    // Only the first entry is applied, switching button 1 off and leaving button 3 (bit 2).
    length = 1;
    ASSERT_EQ(vrxhid_set_data(mouse.get(), Input, set, &length, report.data(), 4), VRXHID_STATUS_SUCCESS);
    EXPECT_EQ(report[1], 0x04);
}

TEST(RoundTrips, DataListOfAnArrayAndTooLittleRoom)
{
    const Parsed keyboard(d::keyboard);
    // Left Shift (modifier bit 1) and key 4 in the first array field.
    const Bytes report = {0, 0x02, 0, 0x04, 0, 0, 0, 0, 0};
    vrxhid_data got[1]{};
    uint32_t length = 1;
    // With room for one entry the call fails, yet it fills that entry and sets length to the count
    // it needed.
    EXPECT_EQ(vrxhid_get_data(keyboard.get(), Input, got, &length, report.data(), 9), VRXHID_STATUS_BUFFER_TOO_SMALL);
    EXPECT_EQ(length, 2u) << "the entries needed";
    EXPECT_EQ(got[0].DataIndex, 1) << "Left Shift";
    vrxhid_data both[2]{};
    length = 2;
    ASSERT_EQ(vrxhid_get_data(keyboard.get(), Input, both, &length, report.data(), 9), VRXHID_STATUS_SUCCESS);
    // The keyboard's array keys take indices from 8, so key 4 is index 12.
    EXPECT_EQ(both[1].DataIndex, 8 + 4) << "key 4 of the array from index 8";
}

} // namespace
