#pragma once
// The true temperature a channel's sensor sits at, as a function of time since the instrument started.

namespace vrxsim {

struct TemperatureProfile {
    enum class Shape { Constant, Ramp, Sine, Step };

    Shape shape = Shape::Constant;
    double base = 20.0;      // °C: the constant, the ramp's start, the sine's middle, the step's start
    double ratePerMin = 0.0; // ramp, K/min
    double amplitude = 0.0;  // sine, K
    double periodS = 600.0;  // sine
    double stepAtS = 0.0;    // step: when it happens
    double stepTo = 0.0;     // step: the temperature after it

    double At(double seconds) const;

    static TemperatureProfile Constant(double t);
    static TemperatureProfile Ramp(double start, double ratePerMin);
    static TemperatureProfile Sine(double middle, double amplitude, double periodS);
    static TemperatureProfile Step(double before, double atS, double after);
};

} // namespace vrxsim
