/*
 * Converts between temperature and platinum resistance. CvdResistance evaluates the equation and
 * TempToResistance applies it in place over a vector. CvdTemperature inverts it: it solves the
 * quadratic part in closed form and, below R0 only, bisects the full equation around that root.
 */
#include "calibration/CallendarVanDusen.h"

#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
// The bisection's half-width around the quadratic root, and the width at which it stops.
constexpr double BracketHalfWidth = 5.0;
constexpr double BisectionWidth = 1e-9;

} // namespace

double CvdResistance(double t, const CvdCoefficients& c)
{
    const auto [r0, a, b, cc] = c;
    if (t >= 0)
        return r0 * (1 + a * t + b * t * t);
    return r0 * (1 + a * t + b * t * t + cc * (t - 100) * t * t * t);
}

void TempToResistance(std::vector<double>& values, const CvdCoefficients& c)
{
    for (double& value : values)
        value = CvdResistance(value, c);
}

double CvdTemperature(double resistance, const CvdCoefficients& c)
{
    const auto [r0, a, b, cc] = c;
    const double w = resistance / r0;
    double t = NaN;
    if (b == 0) {
        t = (w - 1) / a;
    } else {
        // These are the roots of B t² + A t + (1 − W) = 0; the +√ root gives t = 0 at W = 1, where
        // the discriminant is A².
        const double discriminant = a * a - 4 * b * (1 - w);
        if (discriminant >= 0)
            t = (std::sqrt(discriminant) - a) / (2 * b);
    }
    // A NaN W also returns here, as do the NaN of a negative discriminant and the infinity or NaN
    // of B = 0 with A = 0, all unrefined.
    if (!(w < 1) || !std::isfinite(t))
        return t;

    // Below 0 °C the C term counts: f(t) = R(t) / R0 − W grows with t.
    double lo = t - BracketHalfWidth;
    double hi = t + BracketHalfWidth;
    double mid = t;
    while (hi - lo >= BisectionWidth) {
        mid = lo + (hi - lo) * 0.5;
        // Once the midpoint rounds onto an end, no double lies between the ends, and halving
        // further would never shrink the bracket.
        if (mid == lo || mid == hi)
            break;
        // R(t) / R0 − W in Horner form.
        const double f = 1 - w + mid * (a + mid * (b + cc * mid * (mid - 100)));
        if (f > 0)
            hi = mid;
        else
            lo = mid;
    }
    return mid;
}
