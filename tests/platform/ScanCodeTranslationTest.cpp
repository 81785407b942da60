// Keyboard usages translated to the scan codes of an i8042 keyboard controller: plain and E0-prefixed keys,
// break codes, the modifier and lock state kept between calls, Print Screen and Pause, and where a list ends.

#include "platform/hidplatform.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

using Usages = std::vector<uint16_t>;
using Codes = std::vector<std::vector<uint8_t>>; // one entry per call of the callback

void Collect(void* context, const uint8_t* codes, uint32_t length)
{
    static_cast<Codes*>(context)->emplace_back(codes, codes + length);
}

constexpr uint32_t Make = VRXHID_KEYBOARD_MAKE;
constexpr uint32_t Break = VRXHID_KEYBOARD_BREAK;
constexpr uint32_t LeftControl = VRXHID_MODIFIER_LEFT_CONTROL;
constexpr uint32_t LeftShift = VRXHID_MODIFIER_LEFT_SHIFT;
constexpr uint32_t LeftAlt = VRXHID_MODIFIER_LEFT_ALT;
constexpr uint32_t RightControl = VRXHID_MODIFIER_RIGHT_CONTROL;
constexpr uint32_t RightAlt = VRXHID_MODIFIER_RIGHT_ALT;
constexpr uint32_t CapsLock = VRXHID_MODIFIER_CAPS_LOCK;
constexpr uint32_t NumLock = VRXHID_MODIFIER_NUM_LOCK;
constexpr uint32_t Success = VRXHID_STATUS_SUCCESS;
constexpr uint32_t Unknown = VRXHID_STATUS_I8042_TRANS_UNKNOWN;

struct TranslationCase {
    std::string name;
    Usages changed;
    uint32_t length; // of the list given
    uint32_t direction;
    uint32_t stateBefore;
    Codes codes;
    uint32_t stateAfter;
    uint32_t status;
};

class ScanCodeTranslationTest : public testing::TestWithParam<TranslationCase> {};

TEST_P(ScanCodeTranslationTest, EachKeyGivesItsCodesInListOrder)
{
    const TranslationCase& c = GetParam();
    Codes codes;
    uint32_t state = c.stateBefore;
    EXPECT_EQ(
        vrxhid_translate_usages_to_i8042_scan_codes(c.changed.data(), c.length, c.direction, &state, Collect, &codes),
        c.status);
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(state, c.stateAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ScanCodeTranslationTest,
    testing::Values(
        // A, Z, 1, 0.
        TranslationCase{
            "LettersAndDigits", {0x04, 0x1D, 0x1E, 0x27}, 4, Make, 0, {{0x1E}, {0x2C}, {0x02}, {0x0B}}, 0, Success},
        // Enter, F12, Space: the make code with bit 7 set.
        TranslationCase{"BreakCodes", {0x28, 0x45, 0x2C}, 3, Break, 0, {{0x9C}, {0xD8}, {0xB9}}, 0, Success},
        // Right arrow, keypad Enter, keypad /.
        TranslationCase{"ExtendedKeysTakeE0",
                        {0x4F, 0x58, 0x54},
                        3,
                        Make,
                        0,
                        {{0xE0, 0x4D}, {0xE0, 0x1C}, {0xE0, 0x35}},
                        0,
                        Success},
        TranslationCase{"ExtendedBreakKeepsE0", {0x52, 0x4C}, 2, Break, 0, {{0xE0, 0xC8}, {0xE0, 0xD3}}, 0, Success},
        // F13, F24, keypad comma, International 1, Application, non-US #.
        TranslationCase{"KeysOfLaterKeyboards",
                        {0x68, 0x73, 0x85, 0x87, 0x65, 0x32},
                        6,
                        Make,
                        0,
                        {{0x64}, {0x76}, {0x7E}, {0x73}, {0xE0, 0x5D}, {0x2B}},
                        0,
                        Success},
        // Left Shift, right Alt, right Control.
        TranslationCase{"ModifiersAreHeldWhileDown",
                        {0xE1, 0xE6, 0xE4},
                        3,
                        Make,
                        CapsLock,
                        {{0x2A}, {0xE0, 0x38}, {0xE0, 0x1D}},
                        CapsLock | LeftShift | RightAlt | RightControl,
                        Success},
        TranslationCase{"ModifiersLetGo", {0xE1}, 1, Break, LeftShift | RightAlt, {{0xAA}}, RightAlt, Success},
        // Caps Lock and Num Lock.
        TranslationCase{"LocksTurnOverAtEachMake", {0x39, 0x53}, 2, Make, CapsLock, {{0x3A}, {0x45}}, NumLock, Success},
        // Caps Lock and Scroll Lock.
        TranslationCase{"LocksStayAtTheirBreak", {0x39, 0x47}, 2, Break, CapsLock, {{0xBA}, {0xC6}}, CapsLock, Success},
        TranslationCase{"PrintScreen", {0x46}, 1, Make, 0, {{0xE0, 0x2A, 0xE0, 0x37}}, 0, Success},
        TranslationCase{"PrintScreenBreak", {0x46}, 1, Break, 0, {{0xE0, 0xB7, 0xE0, 0xAA}}, 0, Success},
        TranslationCase{"PrintScreenWithShift", {0x46}, 1, Make, LeftShift, {{0xE0, 0x37}}, LeftShift, Success},
        TranslationCase{
            "PrintScreenWithControl", {0x46}, 1, Break, RightControl, {{0xE0, 0xB7}}, RightControl, Success},
        TranslationCase{"PrintScreenWithAltIsSysRq", {0x46}, 1, Make, RightAlt, {{0x54}}, RightAlt, Success},
        TranslationCase{
            "SysRqBeforeControl", {0x46}, 1, Break, LeftAlt | LeftControl, {{0xD4}}, LeftAlt | LeftControl, Success},
        // Left Alt goes down before Print Screen in the same list.
        TranslationCase{
            "AModifierEarlierInTheListCounts", {0xE2, 0x46}, 2, Make, 0, {{0x38}, {0x54}}, LeftAlt, Success},
        TranslationCase{"Pause", {0x48}, 1, Make, 0, {{0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}}, 0, Success},
        TranslationCase{"PauseWithControlIsBreak",
                        {0x48},
                        1,
                        Make,
                        RightControl,
                        {{0xE0, 0x46, 0xE0, 0xC6}},
                        RightControl,
                        Success},
        TranslationCase{"PauseHasNoBreakCode", {0x48, 0x04}, 2, Break, 0, {{0x9E}}, 0, Success},
        TranslationCase{"AnyDirectionButBreakMakes", {0x04}, 1, 7, 0, {{0x1E}}, 0, Success},
        TranslationCase{"ZeroEndsTheList", {0x04, 0, 0x05}, 3, Make, 0, {{0x1E}}, 0, Success},
        TranslationCase{"LengthEndsTheList", {0x04, 0x05}, 1, Make, 0, {{0x1E}}, 0, Success},
        // Left Control and A are translated; Error Roll Over has no scan code, and B after it is not reached.
        TranslationCase{"AUsageWithoutCodeStopsTheList",
                        {0xE0, 0x04, 0x01, 0x05},
                        4,
                        Make,
                        0,
                        {{0x1D}, {0x1E}},
                        LeftControl,
                        Unknown},
        // Execute, between F24 and the later keys; past the right GUI key; off the page's 8 bits.
        TranslationCase{"GapInTheTable", {0x74}, 1, Make, 0, {}, 0, Unknown},
        TranslationCase{"PastTheModifiers", {0xE8}, 1, Make, 0, {}, 0, Unknown},
        TranslationCase{"PastAByte", {0x104}, 1, Make, 0, {}, 0, Unknown}),
    [](const testing::TestParamInfo<TranslationCase>& info) { return info.param.name; });

TEST(ScanCodeTranslation, NullStateKeepsNothingAndNullCallbackOrListGivesNoCodes)
{
    // Without a state, modifiers still count within the call: Alt, then SysRq.
    const Usages altPrint = {0xE2, 0x46};
    Codes codes;
    EXPECT_EQ(vrxhid_translate_usages_to_i8042_scan_codes(altPrint.data(), 2, Make, nullptr, Collect, &codes), Success);
    EXPECT_EQ(codes, (Codes{{0x38}, {0x54}}));

    // Without a callback the state is still kept.
    const Usages shift = {0xE1};
    uint32_t state = 0;
    EXPECT_EQ(vrxhid_translate_usages_to_i8042_scan_codes(shift.data(), 1, Make, &state, nullptr, nullptr), Success);
    EXPECT_EQ(state, LeftShift);

    codes.clear();
    EXPECT_EQ(vrxhid_translate_usages_to_i8042_scan_codes(nullptr, 4, Make, &state, Collect, &codes), Success);
    EXPECT_TRUE(codes.empty());
    EXPECT_EQ(state, LeftShift);
}

} // namespace
