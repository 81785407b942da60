#pragma once
// Input reports as the program sees them, whatever the node delivers: the report identifier first (0 for
// a device without numbered reports), then the payload, zero-padded or cut to the report's length.

#include <cstddef>
#include <cstdint>

// `wire` holds n > 0 bytes as the node delivered them; `report` receives reportLength >= 1 bytes.
void ShapeInputReport(const uint8_t* wire, size_t n, bool numbered, uint8_t* report, size_t reportLength);
