#pragma once
// The demonstration's instrument and scene, and the small text file that can describe another one
// (named by VRX_SIM_CONFIG). One statement per line, words separated by blanks, '#' starts a comment;
// the file changes the demonstration instrument statement by statement:
//
//   serial VRX00200            version 2.10        build 2024-05-01 (build - : no build date)
//   boot 1500                  noise 1.0           seed 7
//   echo path|channel          lenient on|off      meas37 on|off
//   timing instant|realistic|slow                  terminator crlf|lf|cr|none
//   report 65                  (input report length)    numbered on|off
//   module 2 kvlu U0452 [1.12] (a fresh module: channels without sensor type or sensor)
//   empty 4
//   terminal 1 <profile>       (the module's terminal block, a thermocouple's default junction)
//   channel 1.1 type 18 [mode R1] [size 10] [level 0.05] [coef 100 3.9083e-3 ...]
//   sensor 1.1 type 18 [coef ...]  |  sensor 1.1 none     (the physical sensor; none: input open)
//   truth 1.1 <profile>        junction 2.1 <profile>     tcold 1.2 1.1  |  tcold 1.2 none
//
// with <profile> one of: constant T | ramp T0 K/min | sine T amplitude period_s | step T0 at_s T1.

#include "instrument/InstrumentConfig.h"
#include "instrument/InstrumentEndpoint.h"

#include <optional>
#include <string>
#include <string_view>

namespace vrxsim {

struct SimulationSetup {
    InstrumentConfig instrument = DemoConfig();
    EndpointOptions endpoint;
};

// The setup changed by the text; none, with the first error ("line 3: ..."), when a statement is wrong.
std::optional<SimulationSetup> ReadSimulationSetup(std::string_view text, std::string& error,
                                                   SimulationSetup setup = {});

// The demonstration instrument with realistic timing, changed by the file VRX_SIM_CONFIG names when it
// is set.
std::optional<SimulationSetup> LoadSimulationSetup(std::string& error);

} // namespace vrxsim
