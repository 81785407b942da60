// Keyboard usages as i8042 scan codes: a table of make codes by usage, the E0 prefix of the keys that
// came after the first keyboards, and the two keys whose codes depend on the modifiers held.

#include "platform/parser/ScanCodeTranslation.h"

#include <array>
#include <initializer_list>

namespace vrx::platform {
namespace {

constexpr uint16_t Extended = 0x100; // the key's codes take the E0 prefix
constexpr uint16_t PrintScreen = 0x46;
constexpr uint16_t Pause = 0x48;
constexpr uint16_t CapsLock = 0x39;
constexpr uint16_t ScrollLock = 0x47;
constexpr uint16_t NumLock = 0x53;
constexpr uint16_t FirstModifier = 0xE0;
constexpr uint16_t LastModifier = 0xE7;
constexpr uint8_t BreakBit = 0x80;

constexpr uint32_t Control = VRXHID_MODIFIER_LEFT_CONTROL | VRXHID_MODIFIER_RIGHT_CONTROL;
constexpr uint32_t Shift = VRXHID_MODIFIER_LEFT_SHIFT | VRXHID_MODIFIER_RIGHT_SHIFT;
constexpr uint32_t Alt = VRXHID_MODIFIER_LEFT_ALT | VRXHID_MODIFIER_RIGHT_ALT;

using MakeCodes = std::array<uint16_t, LastModifier + 1>;

// The make code of every usage that has a plain one (Extended marks the E0 prefix); 0 for none.
constexpr MakeCodes makeCodeTable()
{
    MakeCodes t{};
    const auto run = [&t](uint16_t first, std::initializer_list<uint16_t> codes) {
        for (const uint16_t code : codes)
            t[first++] = code;
    };
    run(0x04, {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,   // A to M
               0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C}); // N to Z
    run(0x1E, {0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A, 0x0B});                   // 1 to 9, 0
    // Enter, Escape, Backspace, Tab, Space, - = [ ] \, non-US #, ; ' ` , . /, Caps Lock.
    run(0x28,
        {0x1C, 0x01, 0x0E, 0x0F, 0x39, 0x0C, 0x0D, 0x1A, 0x1B, 0x2B, 0x2B, 0x27, 0x28, 0x29, 0x33, 0x34, 0x35, 0x3A});
    run(0x3A, {0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x57, 0x58}); // F1 to F12
    run(ScrollLock, {0x46});
    // Insert, Home, Page Up, Delete, End, Page Down, Right, Left, Down, Up.
    run(0x49, {Extended | 0x52, Extended | 0x47, Extended | 0x49, Extended | 0x53, Extended | 0x4F, Extended | 0x51,
               Extended | 0x4D, Extended | 0x4B, Extended | 0x50, Extended | 0x48});
    // Num Lock and the keypad: / * - + Enter, 1 to 9, 0, the point.
    run(NumLock, {0x45, Extended | 0x35, 0x37, 0x4A, 0x4E, Extended | 0x1C, 0x4F, 0x50, 0x51, 0x4B, 0x4C, 0x4D, 0x47,
                  0x48, 0x49, 0x52, 0x53});
    run(0x64, {0x56, Extended | 0x5D, Extended | 0x5E, 0x59}); // non-US \, Application, Power, keypad =
    run(0x68, {0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6A, 0x6B, 0x6C, 0x6D, 0x6E, 0x76}); // F13 to F24
    run(0x85, {0x7E});                                                                   // keypad comma
    run(0x87, {0x73, 0x70, 0x7D, 0x79, 0x7B});                                           // International 1 to 5
    // Left Control, Shift, Alt, GUI; right Control, Shift, Alt, GUI.
    run(FirstModifier, {0x1D, 0x2A, 0x38, Extended | 0x5B, Extended | 0x1D, 0x36, Extended | 0x38, Extended | 0x5C});
    return t;
}

constexpr MakeCodes makeCodes = makeCodeTable();

// The codes of one key: at most the six of Pause.
struct Codes {
    std::array<uint8_t, 6> bytes{};
    uint32_t length = 0;

    Codes(std::initializer_list<uint8_t> list)
    {
        for (const uint8_t b : list)
            bytes[length++] = b;
    }
};

Codes plainCodes(uint16_t code, bool make)
{
    const auto scan = static_cast<uint8_t>((code & 0xFF) | (make ? 0 : BreakBit));
    if ((code & Extended) != 0)
        return {0xE0, scan};
    return {scan};
}

Codes printScreenCodes(bool make, uint32_t modifiers)
{
    if ((modifiers & Alt) != 0) // SysRq
        return make ? Codes{0x54} : Codes{0xD4};
    if ((modifiers & (Control | Shift)) != 0)
        return make ? Codes{0xE0, 0x37} : Codes{0xE0, 0xB7};
    return make ? Codes{0xE0, 0x2A, 0xE0, 0x37} : Codes{0xE0, 0xB7, 0xE0, 0xAA};
}

Codes pauseCodes(bool make, uint32_t modifiers)
{
    if (!make)
        return {};
    if ((modifiers & Control) != 0) // Break
        return {0xE0, 0x46, 0xE0, 0xC6};
    return {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5};
}

void keepState(uint16_t usage, bool make, uint32_t& modifiers)
{
    if (usage >= FirstModifier && usage <= LastModifier) {
        const uint32_t bit = 1u << (usage - FirstModifier);
        modifiers = make ? modifiers | bit : modifiers & ~bit;
        return;
    }
    if (!make)
        return;
    if (usage == CapsLock)
        modifiers ^= VRXHID_MODIFIER_CAPS_LOCK;
    else if (usage == ScrollLock)
        modifiers ^= VRXHID_MODIFIER_SCROLL_LOCK;
    else if (usage == NumLock)
        modifiers ^= VRXHID_MODIFIER_NUM_LOCK;
}

} // namespace

uint32_t translateUsagesToScanCodes(const uint16_t* changed, uint32_t length, bool make, uint32_t& modifierState,
                                    vrxhid_insert_scan_codes insert, void* context)
{
    for (uint32_t i = 0; changed != nullptr && i < length && changed[i] != 0; ++i) {
        const uint16_t usage = changed[i];
        Codes codes{};
        if (usage == PrintScreen) {
            codes = printScreenCodes(make, modifierState);
        } else if (usage == Pause) {
            codes = pauseCodes(make, modifierState);
        } else if (usage < makeCodes.size() && makeCodes[usage] != 0) {
            codes = plainCodes(makeCodes[usage], make);
        } else {
            return VRXHID_STATUS_I8042_TRANS_UNKNOWN;
        }
        keepState(usage, make, modifierState);
        if (insert != nullptr && codes.length > 0)
            insert(context, codes.bytes.data(), codes.length);
    }
    return VRXHID_STATUS_SUCCESS;
}

} // namespace vrx::platform
