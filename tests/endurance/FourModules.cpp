/*
 * Builds the demonstration configuration with slot IV copying slot I, booting at once.
 */
#include "FourModules.h"

vrxsim::InstrumentConfig FourModules()
{
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    config.bootMs = 0;
    config.moduleSlots[3] = config.moduleSlots[0];
    // The copy then gets a serial of its own.
    config.moduleSlots[3]->serial = "U0454";
    return config;
}
