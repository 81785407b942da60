#pragma once
// Report descriptors whose meaning is published or easy to check by hand, for the tests of the report
// parser and of the devices that carry them. The keyboard, mouse and joystick are the examples of the HID
// class definition's appendices (the joystick with its second Usage Minimum read as the Usage Maximum it
// stands for).

#include <cstdint>
#include <vector>

namespace hiddescriptors {

using Bytes = std::vector<uint8_t>;

// Boot keyboard. Input (9 bytes with the identifier): 8 modifier bits (E0-E7), a constant byte, 6 key
// indices (0-101). Output (2 bytes): 5 LED bits, 3 bits padding.
inline const Bytes keyboard = {
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x06, // Usage (Keyboard)
    0xA1, 0x01, // Collection (Application)
    0x05, 0x07, //   Usage Page (Key Codes)
    0x19, 0xE0, //   Usage Minimum (224)
    0x29, 0xE7, //   Usage Maximum (231)
    0x15, 0x00, //   Logical Minimum (0)
    0x25, 0x01, //   Logical Maximum (1)
    0x75, 0x01, //   Report Size (1)
    0x95, 0x08, //   Report Count (8)
    0x81, 0x02, //   Input (Data, Variable, Absolute): modifier byte
    0x95, 0x01, //   Report Count (1)
    0x75, 0x08, //   Report Size (8)
    0x81, 0x01, //   Input (Constant): reserved byte
    0x95, 0x05, //   Report Count (5)
    0x75, 0x01, //   Report Size (1)
    0x05, 0x08, //   Usage Page (LEDs)
    0x19, 0x01, //   Usage Minimum (1)
    0x29, 0x05, //   Usage Maximum (5)
    0x91, 0x02, //   Output (Data, Variable, Absolute): LED report
    0x95, 0x01, //   Report Count (1)
    0x75, 0x03, //   Report Size (3)
    0x91, 0x01, //   Output (Constant): LED report padding
    0x95, 0x06, //   Report Count (6)
    0x75, 0x08, //   Report Size (8)
    0x15, 0x00, //   Logical Minimum (0)
    0x25, 0x65, //   Logical Maximum (101)
    0x05, 0x07, //   Usage Page (Key Codes)
    0x19, 0x00, //   Usage Minimum (0)
    0x29, 0x65, //   Usage Maximum (101)
    0x81, 0x00, //   Input (Data, Array): key array
    0xC0,       // End Collection
};

// Boot mouse. Input (4 bytes): 3 button bits, 5 bits padding, X and Y relative (-127 to 127).
inline const Bytes mouse = {
    0x05, 0x01, // Usage Page (Generic Desktop)
    0x09, 0x02, // Usage (Mouse)
    0xA1, 0x01, // Collection (Application)
    0x09, 0x01, //   Usage (Pointer)
    0xA1, 0x00, //   Collection (Physical)
    0x05, 0x09, //     Usage Page (Buttons)
    0x19, 0x01, //     Usage Minimum (1)
    0x29, 0x03, //     Usage Maximum (3)
    0x15, 0x00, //     Logical Minimum (0)
    0x25, 0x01, //     Logical Maximum (1)
    0x95, 0x03, //     Report Count (3)
    0x75, 0x01, //     Report Size (1)
    0x81, 0x02, //     Input (Data, Variable, Absolute): 3 buttons
    0x95, 0x01, //     Report Count (1)
    0x75, 0x05, //     Report Size (5)
    0x81, 0x01, //     Input (Constant): 5 bits padding
    0x05, 0x01, //     Usage Page (Generic Desktop)
    0x09, 0x30, //     Usage (X)
    0x09, 0x31, //     Usage (Y)
    0x15, 0x81, //     Logical Minimum (-127)
    0x25, 0x7F, //     Logical Maximum (127)
    0x75, 0x08, //     Report Size (8)
    0x95, 0x02, //     Report Count (2)
    0x81, 0x06, //     Input (Data, Variable, Relative): X and Y
    0xC0,       //   End Collection
    0xC0,       // End Collection
};

// Joystick. Input (5 bytes): X, Y (-127 to 127), a 4-bit hat switch (0-3 for 0-270 degrees, null state),
// buttons 1 and 2 in the physical collection, buttons 3 and 4 outside it, then the throttle (-127 to 127)
// on the Simulation Controls page after a Pop.
inline const Bytes joystick = {
    0x05, 0x01,       // Usage Page (Generic Desktop)
    0x09, 0x04,       // Usage (Joystick)
    0xA1, 0x01,       // Collection (Application)
    0x05, 0x01,       //   Usage Page (Generic Desktop)
    0x09, 0x01,       //   Usage (Pointer)
    0xA1, 0x00,       //   Collection (Physical)
    0x15, 0x81,       //     Logical Minimum (-127)
    0x25, 0x7F,       //     Logical Maximum (127)
    0x75, 0x08,       //     Report Size (8)
    0x95, 0x02,       //     Report Count (2)
    0xA4,             //     Push
    0x09, 0x30,       //     Usage (X)
    0x09, 0x31,       //     Usage (Y)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0x09, 0x39,       //     Usage (Hat switch)
    0x15, 0x00,       //     Logical Minimum (0)
    0x25, 0x03,       //     Logical Maximum (3)
    0x35, 0x00,       //     Physical Minimum (0)
    0x46, 0x0E, 0x01, //     Physical Maximum (270)
    0x65, 0x14,       //     Unit (English Rotation: degrees)
    0x95, 0x01,       //     Report Count (1)
    0x75, 0x04,       //     Report Size (4)
    0x81, 0x42,       //     Input (Data, Variable, Absolute, Null State)
    0x15, 0x00,       //     Logical Minimum (0)
    0x25, 0x01,       //     Logical Maximum (1)
    0x95, 0x02,       //     Report Count (2)
    0x75, 0x01,       //     Report Size (1)
    0x05, 0x09,       //     Usage Page (Buttons)
    0x19, 0x01,       //     Usage Minimum (Button 1)
    0x29, 0x02,       //     Usage Maximum (Button 2)
    0x65, 0x00,       //     Unit (None)
    0x81, 0x02,       //     Input (Data, Variable, Absolute)
    0xC0,             //   End Collection
    0x19, 0x03,       //   Usage Minimum (Button 3)
    0x29, 0x04,       //   Usage Maximum (Button 4)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0xB4,             //   Pop
    0x05, 0x02,       //   Usage Page (Simulation Controls)
    0x09, 0xBB,       //   Usage (Throttle)
    0x95, 0x01,       //   Report Count (1)
    0x81, 0x02,       //   Input (Data, Variable, Absolute)
    0xC0,             // End Collection
};

// The instrument's kind: one vendor-defined collection, 64 bytes in, 64 bytes out, no report identifiers.
inline const Bytes instrument = {
    0x06, 0x00, 0xFF,       // Usage Page (vendor 0xFF00)
    0x09, 0x01,             // Usage 1
    0xA1, 0x01,             // Collection (Application)
    0x15, 0x00,             //   Logical Minimum 0
    0x26, 0xFF, 0x00,       //   Logical Maximum 255
    0x75, 0x08,             //   Report Size 8
    0x95, 0x40,             //   Report Count 64
    0x09, 0x01, 0x81, 0x02, //   Usage, Input (Data, Variable, Absolute)
    0x09, 0x01, 0x91, 0x02, //   Usage, Output (Data, Variable, Absolute)
    0xC0,                   // End Collection
};

// Numbered reports. Input 1: buttons 1-8 (2 bytes with the identifier). Input 2: a 16-bit value, usage
// Wheel (3 bytes, so the input length is 3). Output 3: 2 LED bits and 6 bits padding. Feature 4: one byte,
// usage vendor 0xFF00/0x10, with an undefined global item (tag 0xC, data 0x5A) in force.
inline const Bytes numbered = {
    0x05, 0x01, 0x09, 0x05, 0xA1, 0x01,                         // Generic Desktop, Game Pad, Collection (Application)
    0x85, 0x01,                                                 //   Report ID (1)
    0x05, 0x09, 0x19, 0x01, 0x29, 0x08,                         //   Buttons 1 to 8
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x08, 0x81, 0x02, //   8 one-bit fields
    0x85, 0x02,                                                 //   Report ID (2)
    0x05, 0x01, 0x09, 0x38,                                     //   Usage (Wheel)
    0x16, 0x00, 0x80, 0x26, 0xFF, 0x7F,                         //   Logical -32768 to 32767
    0x75, 0x10, 0x95, 0x01, 0x81, 0x06,                         //   Input (Data, Variable, Relative), 16 bits
    0x85, 0x03,                                                 //   Report ID (3)
    0x05, 0x08, 0x19, 0x01, 0x29, 0x02,                         //   LEDs 1 and 2
    0x15, 0x00, 0x25, 0x01, 0x75, 0x01, 0x95, 0x02, 0x91, 0x02, //   Output, 2 bits
    0x95, 0x06, 0x91, 0x01,                                     //   Output (Constant), 6 bits padding
    0x85, 0x04,                                                 //   Report ID (4)
    0xC5, 0x5A,                                                 //   undefined global item, tag 0xC
    0x06, 0x00, 0xFF, 0x09, 0x10,                               //   vendor usage 0x10
    0x15, 0x00, 0x26, 0xFF, 0x00, 0x75, 0x08, 0x95, 0x01, 0xB1, 0x02, //   Feature, 8 bits
    0xC0,
};

// A consumer control array: two 8-bit fields selecting, from logical 1 on, the usages Volume Increment
// (0xE9), Volume Decrement (0xEA), Mute (0xE2) and 0xB5 to 0xB7 (Scan Next, Scan Previous, Stop). Input 3
// bytes.
inline const Bytes consumerArray = {
    0x05, 0x0C, 0x09, 0x01, 0xA1, 0x01, // Consumer, Consumer Control, Collection (Application)
    0x15, 0x01, 0x25, 0x06,             //   Logical 1 to 6
    0x09, 0xE9, 0x09, 0xEA, 0x09, 0xE2, //   three single usages
    0x19, 0xB5, 0x29, 0xB7,             //   and a range of three
    0x75, 0x08, 0x95, 0x02, 0x81, 0x00, //   Input (Data, Array), 2 fields of 8 bits
    0xC0,
};

// Signed, scaled values on a vendor page. Input (9 bytes): usage 1, 16 bits, logical -1000 to 1000 for
// physical -100 to 100, unit Kelvin, unit exponent -1 (raw 0x0F), null state; usage 2, 8 bits, logical 0
// to 200 without a physical range; usage 3, an array of three 12-bit fields (0 to 4095) after 4 bits
// padding.
inline const Bytes scaled = {
    0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, // vendor 0xFF00, usage 1, Collection (Application)
    0x09, 0x01,                               //   Usage 1
    0x16, 0x18, 0xFC, 0x26, 0xE8, 0x03,       //   Logical -1000 to 1000
    0x36, 0x9C, 0xFF, 0x46, 0x64, 0x00,       //   Physical -100 to 100
    0x67, 0x01, 0x00, 0x01, 0x00,             //   Unit (Kelvin)
    0x55, 0x0F,                               //   Unit Exponent (-1)
    0x75, 0x10, 0x95, 0x01, 0x81, 0x42,       //   Input (Data, Variable, Absolute, Null State), 16 bits
    0x09, 0x02,                               //   Usage 2
    0x15, 0x00, 0x26, 0xC8, 0x00,             //   Logical 0 to 200
    0x35, 0x00, 0x45, 0x00,                   //   Physical 0 and 0: the logical range
    0x65, 0x00, 0x55, 0x00,                   //   no unit
    0x75, 0x08, 0x95, 0x01, 0x81, 0x02,       //   Input, 8 bits
    0x75, 0x04, 0x95, 0x01, 0x81, 0x01,       //   Input (Constant), 4 bits padding
    0x09, 0x03,                               //   Usage 3
    0x15, 0x00, 0x26, 0xFF, 0x0F,             //   Logical 0 to 4095
    0x75, 0x0C, 0x95, 0x03, 0x81, 0x02,       //   Input, 3 fields of 12 bits: a value array
    0xC0,
};

} // namespace hiddescriptors
