#pragma once
// The status field of a measurement reply; the program treats anything but 0 as "not valid".

namespace vrxsim {

constexpr int kStatusValid = 0;
constexpr int kStatusInputOpen = 1; // temperature "nan", reading "inf"
constexpr int kStatusOverRange = 2;
constexpr int kStatusUnderRange = 3;
constexpr int kStatusOutsideTable = 4; // reading valid, no temperature (also: sensor type not modelled)
constexpr int kStatusColdJunction = 5; // the cold-junction reference gives no temperature

} // namespace vrxsim
