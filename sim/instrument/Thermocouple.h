#pragma once
// The ITS-90 thermocouple reference functions (EMF in mV with the reference junction at 0 °C) of the
// letter-designated types, and their inverses.

#include <optional>

namespace vrxsim {

enum class TcType { B, E, J, K, N, R, S, T };

struct TcRange {
    double low;  // °C
    double high; // °C
};

// The range over which the reference function is defined and inverted. Type B is not monotonic near
// room temperature, so its inverse starts at 50 °C.
TcRange ThermocoupleRange(TcType type);

// E(t) in mV; outside the range the nearest piece is extrapolated.
double ThermocoupleEmf(TcType type, double t90);

// t(E) in °C, none when the EMF lies outside the range.
std::optional<double> ThermocoupleTemperature(TcType type, double emfMv);

} // namespace vrxsim
