// libvrxhid-demo.so: the simulated HID bus with the demonstration instrument already plugged in. The
// program loads it in place of libvrxhid.so (VRX_HID_LIBRARY); the platform functions it binds come
// from libvrxhid-sim.so, on which this library depends. Tests load libvrxhid-sim.so itself and plug
// what they need, so they never get this instrument.

#include "instrument/Demonstration.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct RunningDemonstration {
    RunningDemonstration()
    {
        std::string error;
        driver = vrxsim::StartDemonstration(error);
        if (!driver)
            std::fprintf(stderr, "simulated instrument: %s\n", error.c_str());
    }
    // Unplugs and stops the instrument when the library is unloaded.
    std::unique_ptr<vrxsim::HidSimDriver> driver;
};

const RunningDemonstration demonstration;

} // namespace
