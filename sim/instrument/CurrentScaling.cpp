/*
 * Maps a loop current to a temperature through two scale points and the conversion function, and
 * maps a temperature back to the current a transmitter would drive.
 */
#include "instrument/CurrentScaling.h"

#include "instrument/MeasurementStatus.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrxsim {

ScaledTemperature ScaleCurrent(ConvFunction function, const ScalePoints& points, double milliamps)
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    if (function == ConvFunction::None)
        return {nan, kStatusValid};
    // Equal scale currents would divide by zero; they and a non-finite current both report no
    // valid scaling.
    if (points.i2 == points.i1 || !std::isfinite(milliamps))
        return {nan, kStatusOutsideTable};
    // Example: points 4 mA/0 °C and 20 mA/100 °C with 12 mA give x = 0.5, so linear 50, quadratic
    // 25 and square root about 70.71.
    const double x = (milliamps - points.i1) / (points.i2 - points.i1);
    const double span = points.t2 - points.t1;
    switch (function) {
    case ConvFunction::Linear:
        return {points.t1 + x * span, kStatusValid};
    case ConvFunction::Quadratic:
        return {points.t1 + x * x * span, kStatusValid};
    case ConvFunction::SquareRoot:
        // Below I1 the root is undefined, so the reading is under range.
        if (x < 0.0)
            return {nan, kStatusUnderRange};
        return {points.t1 + std::sqrt(x) * span, kStatusValid};
    case ConvFunction::None:
        break;
    }
    return {nan, kStatusValid};
}

double CurrentForTemperature(ConvFunction function, const ScalePoints& points, double t)
{
    const double span = points.t2 - points.t1;
    // With equal scale temperatures every temperature maps to I1.
    const double y = span == 0.0 ? 0.0 : (t - points.t1) / span;
    double x = y;
    // Inverts the characteristic: with the points above, 70.71 °C under square root gives y ≈
    // 0.7071, x ≈ 0.5 and so 12 mA.
    if (function == ConvFunction::Quadratic)
        x = std::sqrt(std::max(y, 0.0));
    else if (function == ConvFunction::SquareRoot)
        x = y * y;
    return points.i1 + x * (points.i2 - points.i1);
}

} // namespace vrxsim
