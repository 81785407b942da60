#pragma once
// Inverting the monotonic sensor characteristics: bisection is slow but never fails, and the sensor
// functions are cheap enough.

#include <optional>

namespace vrxsim {

// The x in [lo, hi] where the increasing function f reaches target; none when target lies outside
// [f(lo), f(hi)].
template <typename F> std::optional<double> SolveIncreasing(F f, double target, double lo, double hi)
{
    if (!(target >= f(lo) && target <= f(hi)))
        return std::nullopt;
    for (int i = 0; i < 200 && hi - lo > 1e-12; ++i) {
        const double mid = 0.5 * (lo + hi);
        if (f(mid) < target)
            lo = mid;
        else
            hi = mid;
    }
    return 0.5 * (lo + hi);
}

} // namespace vrxsim
