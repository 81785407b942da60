/*
 * Loads the setup, builds the driver from it, plugs it into the simulated bus and starts it; on
 * any failure it gives null with the reason in error.
 */
#include "instrument/Demonstration.h"

#include "instrument/SimulationSetup.h"

namespace vrxsim {

std::unique_ptr<HidSimDriver> StartDemonstration(std::string& error)
{
    auto setup = LoadSimulationSetup(error);
    if (!setup)
        return nullptr;
    auto driver = std::make_unique<HidSimDriver>(setup->instrument, setup->endpoint, setup->identity);
    // The driver starts only after a successful plug; when the plug is refused, the driver is
    // destroyed on return.
    if (!driver->Plug()) {
        error = "the simulated bus refused the instrument";
        return nullptr;
    }
    driver->Start();
    return driver;
}

} // namespace vrxsim
