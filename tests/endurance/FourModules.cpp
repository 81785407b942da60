#include "FourModules.h"

vrxsim::InstrumentConfig FourModules()
{
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    config.bootMs = 0;
    config.slots[3] = config.slots[0];
    config.slots[3]->serial = "U0454";
    return config;
}
