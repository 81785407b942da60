#pragma once
// The calculations a kvlu module performs on request: thermocouple temperature from EMF and back, and
// a resistance thermometer's temperature by one of three equations. Each takes the argument text of
// the command and gives the reply text: the result with four decimals, or a "!" error.

#include <string>
#include <string_view>

namespace vrxsim {

// "tc:calctemp type,tcold,emf": t90 from E + E(tcold).
std::string CalcTempReply(std::string_view args);

// "tc:calcemf type,t": E(t), reference junction at 0 °C.
std::string CalcEmfReply(std::string_view args);

// "rtd:kvd R0, A, B, C, R", "rtd:its R0.01, a, b, c, d, W660, M, R", "rtd:poly a0, a1, a2, a3, a4, R".
std::string CalcRtdReply(std::string_view equation, std::string_view args);

} // namespace vrxsim
