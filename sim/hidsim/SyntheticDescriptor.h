#pragma once
// The report descriptor of a simulated device that was plugged in by its report lengths alone: one
// vendor-defined collection with byte fields for input and output, like the instrument's own.

#include <cstdint>
#include <vector>

namespace hidsim {

// Lengths count the report identifier byte; a length below 2 gives no report of that kind. Numbered
// devices use report identifier 1.
std::vector<uint8_t> SyntheticDescriptor(uint16_t inputLength, uint16_t outputLength, bool numbered);

} // namespace hidsim
