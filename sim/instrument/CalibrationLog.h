#pragma once
// The texts of the calibration log a module keeps: one entry per channel whose sensor type or
// coefficients a store changed.

#include "instrument/ChannelSettings.h"

#include <cstdint>
#include <string>

namespace vrxsim {

// "yyyy-mm-dd hh:nn:ss" of the instrument's clock, which starts at 2024-03-05 14:03:22 at power-on of
// the simulation plus the given simulated milliseconds.
std::string WallClockText(int64_t ms);

// "2024-03-05 14:03:22 ch2 type=18 R0=100.0123 A=0.0039083 B=-5.775E-07 C=-4.183E-12"; kvli channels
// write "func=" and the scaling points.
std::string LogEntryText(const std::string& when, int channel, const ChannelSettings& settings, bool kvlu);

} // namespace vrxsim
