/*
 * Evaluates a TemperatureProfile at a time in seconds; each shape reads only its own fields. base
 * is shared: it is the constant, the ramp's start, the sine's middle and the step's start. The
 * named constructors set the shape and those fields, leaving the others at their defaults.
 */
#include "instrument/Scene.h"

#include <cmath>
#include <numbers>

namespace vrxsim {

double TemperatureProfile::At(double seconds) const
{
    switch (shape) {
    case Shape::Constant:
        return base;
    case Shape::Ramp:
        // The rate is per minute, so 2 K/min after 90 s adds 3 K.
        return base + ratePerMin * seconds / 60.0;
    case Shape::Sine:
        return base + amplitude * std::sin(2.0 * std::numbers::pi * seconds / periodS);
    case Shape::Step:
        return seconds < stepAtS ? base : stepTo;
    }
    return base;
}

TemperatureProfile TemperatureProfile::Constant(double t)
{
    TemperatureProfile p;
    p.base = t;
    return p;
}

TemperatureProfile TemperatureProfile::Ramp(double start, double ratePerMin)
{
    TemperatureProfile p;
    p.shape = Shape::Ramp;
    p.base = start;
    p.ratePerMin = ratePerMin;
    return p;
}

TemperatureProfile TemperatureProfile::Sine(double middle, double amplitude, double periodS)
{
    TemperatureProfile p;
    p.shape = Shape::Sine;
    p.base = middle;
    p.amplitude = amplitude;
    p.periodS = periodS;
    return p;
}

TemperatureProfile TemperatureProfile::Step(double before, double atS, double after)
{
    TemperatureProfile p;
    p.shape = Shape::Step;
    p.base = before;
    p.stepAtS = atS;
    p.stepTo = after;
    return p;
}

} // namespace vrxsim
