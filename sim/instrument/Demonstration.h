#pragma once
// The simulated instrument for trying the program without one: the instrument LoadSimulationSetup
// describes (the demonstration instrument, or the file VRX_SIM_CONFIG names), plugged into the
// simulated bus and answering on the machine's clock.

#include "instrument/HidSimDriver.h"

#include <memory>
#include <string>

namespace vrxsim {

// The running instrument (unplugged and stopped when destroyed); null with the reason when the setup
// file is wrong or the bus refused the device.
std::unique_ptr<HidSimDriver> StartDemonstration(std::string& error);

} // namespace vrxsim
