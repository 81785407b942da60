#pragma once
// Keyboard usages as the scan codes of an i8042 keyboard controller (set 1): the translation behind
// vrxhid_translate_usages_to_i8042_scan_codes, without its pointer checks.

#include "platform/hidparser.h"

#include <cstdint>

namespace vrx::platform {

// Translates the usages of `changed` up to its first 0 (at most `length`), all made or all broken,
// keeping the modifiers held and the locks in `modifierState`; each key's codes go to insert(context, ...)
// when insert is set.
uint32_t translateUsagesToScanCodes(const uint16_t* changed, uint32_t length, bool make, uint32_t& modifierState,
                                    vrxhid_insert_scan_codes insert, void* context);

} // namespace vrx::platform
