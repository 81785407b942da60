/*
 * Maps a channel's sensor type and coefficient array onto the characteristic functions.
 * KvluTemperature and KvliTemperature turn a module reading into a temperature and status.
 * KvluSensorReading and KvliSensorReading go the other way, giving what a sensor at a true
 * temperature reads. Letter thermocouples go through ModelledThermocouple. The two reference types
 * use a base letter type plus a correction interpolated from the channel's calibrated EMF points.
 * Resistive and current types take their coefficients from coef in the order KvluCoefNames and
 * KvliCoefNames list them.
 */
#include "instrument/SensorConversion.h"

#include "instrument/CurrentScaling.h"
#include "instrument/MeasurementStatus.h"
#include "instrument/ResistanceThermometer.h"
#include "instrument/SensorTypes.h"
#include "instrument/Solve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrxsim {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// coef[0..3] are R0, A, B, C for the platinum, copper and nickel types.
CvdCoefficients Cvd(const ChannelSettings& c)
{
    return {c.coef[0], c.coef[1], c.coef[2], c.coef[3]};
}

// A resistance thermometer channel with coefficient 6 = 1 holds the polynomial a0 .. a4 of the
// polynomial calibration instead of R0, A, B, C. (Assumption: that is what the program's polynomial
// hand-over writes, 1.0 as coefficient 6.)
bool HoldsPolynomial(const ChannelSettings& c)
{
    return c.coef[5] == 1.0;
}

// Reference thermocouples: a base type corrected by calibrated EMF points every 100 °C; the
// correction is linear between the points and falls linearly to 0 at 0 °C.
struct RefTcLayout {
    TcType base;
    double firstPoint;
    int points;
    double low;
    double high;
};

std::optional<RefTcLayout> RefTc(int type)
{
    // Type 16 is based on type S with ten points, 300 .. 1200 °C, and inverts over 0 .. 1300 °C.
    // Type 17 is based on type B with thirteen points, 600 .. 1800 °C, and inverts over 50 .. 1820
    // °C.
    if (type == kTypeRefTc1200)
        return RefTcLayout{TcType::S, 300.0, 10, 0.0, 1300.0};
    if (type == kTypeRefTc1800)
        return RefTcLayout{TcType::B, 600.0, 13, 50.0, 1820.0};
    return std::nullopt;
}

double RefTcCorrection(const RefTcLayout& layout, const ChannelSettings& c, double t)
{
    double prevT = 0.0;
    double prevD = 0.0;
    for (int k = 0; k < layout.points; ++k) {
        const double tk = layout.firstPoint + 100.0 * k;
        // Point k is at coef[k + 1], after the cold-junction coefficient Tck in coef[0].
        const double ek = c.coef[static_cast<size_t>(k + 1)];
        // A point left at 0 is not calibrated.
        const double dk = ek == 0.0 ? 0.0 : ek - ThermocoupleEmf(layout.base, tk);
        if (t <= tk)
            return prevD + (dk - prevD) * (t - prevT) / (tk - prevT);
        prevT = tk;
        prevD = dk;
    }
    // Beyond the last point the last deviation is held.
    return prevD;
}

} // namespace

std::optional<double> ThermocoupleEmfOfType(const ChannelSettings& channel, double t)
{
    if (const auto letter = ModelledThermocouple(channel.type))
        return ThermocoupleEmf(*letter, t);
    if (const auto layout = RefTc(channel.type))
        return ThermocoupleEmf(layout->base, t) + RefTcCorrection(*layout, channel, std::max(t, 0.0));
    return std::nullopt;
}

std::optional<double> ThermocoupleTemperatureOfType(const ChannelSettings& channel, double emf)
{
    if (const auto letter = ModelledThermocouple(channel.type))
        return ThermocoupleTemperature(*letter, emf);
    if (const auto layout = RefTc(channel.type))
        return SolveIncreasing([&](double t) { return *ThermocoupleEmfOfType(channel, t); }, emf, layout->low,
                               layout->high);
    return std::nullopt;
}

Conversion KvluTemperature(const ChannelSettings& channel, double reading, std::optional<double> coldJunction)
{
    const int type = channel.type;
    // Type 0 gives no temperature but a valid status.
    if (type == kTypeNone)
        return {kNaN, kStatusValid};
    std::optional<double> t;
    if (IsThermocouple(type)) {
        // The EMF at 0 °C probes whether the type is modelled; an unmodelled thermocouple answers
        // OutsideTable before the cold junction is checked.
        if (!ThermocoupleEmfOfType(channel, 0.0))
            return {kNaN, kStatusOutsideTable};
        if (!coldJunction || !std::isfinite(*coldJunction))
            return {kNaN, kStatusColdJunction};
        const auto junctionEmf = ThermocoupleEmfOfType(channel, *coldJunction);
        // The reading is EMF relative to the cold junction, so the junction's EMF is added back
        // before inverting: 2 mV read with 1 mV at the junction inverts 3 mV.
        t = ThermocoupleTemperatureOfType(channel, reading + *junctionEmf);
    } else if (type >= kTypePt && type <= kTypeNi && HoldsPolynomial(channel)) {
        t = PolynomialTemperature({channel.coef[0], channel.coef[1], channel.coef[2], channel.coef[3], channel.coef[4]},
                                  reading);
    } else if (type == kTypePt) {
        t = CvdTemperature(Cvd(channel), reading);
    } else if (type == kTypeCu) {
        t = CopperTemperature(Cvd(channel), reading);
    } else if (type == kTypeNi) {
        t = NickelTemperature(Cvd(channel), reading);
    } else if (type == kTypeSprt) {
        const auto& k = channel.coef;
        t = SprtTemperature({k[0], k[1], k[2], k[3], k[4], k[5]}, reading);
    } else if (type == kTypeNtc) {
        t = NtcTemperature({channel.coef[0], channel.coef[1], channel.coef[2], channel.coef[3]}, reading);
    }
    // A failed inverse, or a type no branch handles, such as one above 22, leaves t empty and
    // gives OutsideTable.
    if (!t)
        return {kNaN, kStatusOutsideTable};
    return {*t, kStatusValid};
}

Conversion KvliTemperature(const ChannelSettings& channel, double milliamps)
{
    const auto& k = channel.coef;
    // The type number serves as the kvli conversion function; coef[0..3] are I1, T1, I2, T2.
    const ScaledTemperature s =
        ScaleCurrent(static_cast<ConvFunction>(channel.type), {k[0], k[1], k[2], k[3]}, milliamps);
    return {s.temperature, s.status};
}

std::optional<double> KvluSensorReading(const ChannelSettings& sensor, double t, double junction)
{
    const int type = sensor.type;
    if (IsThermocouple(type)) {
        const auto e = ThermocoupleEmfOfType(sensor, t);
        const auto ej = ThermocoupleEmfOfType(sensor, junction);
        if (!e || !ej)
            return std::nullopt;
        // The sensor gives hot minus reference-junction EMF, the counterpart of KvluTemperature
        // adding the junction EMF back.
        return *e - *ej;
    }
    switch (type) {
    case kTypePt:
        // Resistive sensors ignore junction, and unlike KvluTemperature this does not look at
        // coef[5].
        return CvdResistance(Cvd(sensor), t);
    case kTypeCu:
        return CopperResistance(Cvd(sensor), t);
    case kTypeNi:
        return NickelResistance(Cvd(sensor), t);
    case kTypeSprt: {
        const auto& k = sensor.coef;
        return SprtResistance({k[0], k[1], k[2], k[3], k[4], k[5]}, t);
    }
    case kTypeNtc:
        return NtcResistance({sensor.coef[0], sensor.coef[1], sensor.coef[2], sensor.coef[3]}, t);
    default:
        return std::nullopt;
    }
}

double KvliSensorReading(const ChannelSettings& sensor, double t)
{
    const auto& k = sensor.coef;
    return CurrentForTemperature(static_cast<ConvFunction>(sensor.type), {k[0], k[1], k[2], k[3]}, t);
}

} // namespace vrxsim
