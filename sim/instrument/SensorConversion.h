#pragma once
// A channel's temperature from its primary reading with the coefficients the module holds, and the
// reading a physical sensor gives at a true temperature.

#include "instrument/ChannelSettings.h"

#include <optional>

namespace vrxsim {

struct Conversion {
    double temperature; // NaN when there is none
    int status;         // MeasurementStatus.h
};

// kvlu: X in mV (thermocouples, with coldJunction the cold-junction temperature; none makes status 5)
// or Ω (resistive sensors).
Conversion KvluTemperature(const ChannelSettings& channel, double reading, std::optional<double> coldJunction);

// kvli: X in mA.
Conversion KvliTemperature(const ChannelSettings& channel, double milliamps);

// The EMF (mV) or resistance (Ω) of a kvlu sensor at t, a thermocouple's reference junction at
// junction °C; none for a type that is not modelled.
std::optional<double> KvluSensorReading(const ChannelSettings& sensor, double t, double junction);

// The current (mA) of a kvli transmitter at t.
double KvliSensorReading(const ChannelSettings& sensor, double t);

// EMF of a modelled thermocouple type 1 .. 17 (reference junction 0 °C) with the channel's points.
std::optional<double> ThermocoupleEmfOfType(const ChannelSettings& channel, double t);
std::optional<double> ThermocoupleTemperatureOfType(const ChannelSettings& channel, double emf);

} // namespace vrxsim
