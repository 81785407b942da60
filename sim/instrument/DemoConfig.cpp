/*
 * Builds the demonstration instrument: two kvlu modules and one kvli module, in which each channel
 * has the settings the module holds, the sensor actually connected, and the true temperature
 * profile it sees. The sensor record may differ from the held settings, as in the Pt100 and SPRT
 * channels, whose individual coefficients differ from the ones the module holds, and in the third
 * kvli channel, whose module holds a different function.
 */
#include "instrument/InstrumentConfig.h"

#include "instrument/SensorTypes.h"

namespace vrxsim {

namespace {

ChannelSettings Kvlu(int type, std::initializer_list<double> coefs)
{
    ChannelSettings s;
    s.type = type;
    // The measuring mode follows the sensor type; a type without a mode falls back to V.
    s.mode = static_cast<int>(ModeOfSensorType(type).value_or(MeasMode::V));
    size_t i = 0;
    // Coefficients fill from index 0; the rest stay zero.
    for (double c : coefs)
        s.coef[i++] = c;
    return s;
}

// Coefficients 0 .. 3 hold I1, T1, I2, T2, the order of ScalePoints.
ChannelSettings Kvli(int function, double i1, double t1, double i2, double t2)
{
    ChannelSettings s;
    s.type = function;
    s.coef[0] = i1;
    s.coef[1] = t1;
    s.coef[2] = i2;
    s.coef[3] = t2;
    return s;
}

} // namespace

InstrumentConfig DemoConfig()
{
    InstrumentConfig config;

    ModuleConfig one;
    one.serial = "U0451";
    // A Pt100 on the terminal block: its individual coefficients differ a little from the nominal ones
    // the module holds.
    one.channels[0].settings = Kvlu(kTypePt, {100.0, 3.9083E-3, -5.775E-7, -4.183E-12});
    one.channels[0].sensor = Kvlu(kTypePt, {100.0123, 3.9087E-3, -5.775E-7, -4.183E-12});
    one.channels[0].truth = TemperatureProfile::Sine(22.0, 0.05, 900.0);
    one.channels[1].settings = Kvlu(7, {0.0});
    one.channels[1].sensor = Kvlu(7, {});
    one.channels[1].truth = TemperatureProfile::Sine(412.0, 1.5, 600.0);
    one.channels[1].tcoldModule = 1;
    one.channels[1].tcoldChannel = 1;
    one.channels[2].settings = Kvlu(kTypeNtc, {1.129148E-3, 2.34125E-4, 0.0, 8.76741E-8});
    one.channels[2].sensor = one.channels[2].settings;
    one.channels[2].truth = TemperatureProfile::Ramp(25.0, 0.02);
    config.moduleSlots[0] = one;

    ModuleConfig two;
    two.serial = "U0452";
    two.channels[0].settings = Kvlu(12, {0.0});
    two.channels[0].sensor = Kvlu(12, {});
    two.channels[0].truth = TemperatureProfile::Constant(1000.0);
    two.channels[0].junction = TemperatureProfile::Constant(0.0);
    two.channels[1].settings = Kvlu(kTypeSprt, {25.5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0});
    two.channels[1].sensor = Kvlu(kTypeSprt, {25.50231, -1.2E-5, 2.1E-6, 0.0, 0.0, 0.0, 0.0});
    two.channels[1].truth = TemperatureProfile::Step(0.01, 300.0, 29.7646);
    // This channel has no sensor: only the held type is set, and its sensor and profile stay at
    // their defaults.
    two.channels[2].settings = Kvlu(kTypeNone, {});
    config.moduleSlots[1] = two;

    ModuleConfig three;
    three.kind = ModuleKind::Kvli;
    three.serial = "I0088";
    three.version = "1.03";
    // Function 1 is linear: 4 .. 20 mA spans 0 .. 100 °C.
    three.channels[0].settings = Kvli(1, 4.0, 0.0, 20.0, 100.0);
    three.channels[0].sensor = three.channels[0].settings;
    three.channels[0].truth = TemperatureProfile::Sine(50.0, 20.0, 1200.0);
    // Function 3 is the square root; with these points the constant 70.71 °C lies at about 12 mA,
    // mid-scale.
    three.channels[1].settings = Kvli(3, 4.0, 0.0, 20.0, 100.0);
    three.channels[1].sensor = three.channels[1].settings;
    three.channels[1].truth = TemperatureProfile::Constant(70.71);
    // The module holds function 0, for which ScaleCurrent gives no temperature with status 0,
    // although the connected sensor follows the linear characteristic.
    three.channels[2].settings = Kvli(0, 4.0, 0.0, 20.0, 100.0);
    three.channels[2].sensor = Kvli(1, 4.0, 0.0, 20.0, 100.0);
    three.channels[2].truth = TemperatureProfile::Constant(25.0);
    config.moduleSlots[2] = three;

    return config;
}

} // namespace vrxsim
