/*
 * Computes Δ for each paired point and, in one pass, the largest finite |Δ| and its index.
 */
#include "calibration/Deviations.h"

#include <cmath>

TDeviations CheckDeviations(const std::vector<double>& references, const std::vector<double>& computed)
{
    TDeviations result;
    result.Delta.reserve(references.size());
    // The loop stops at the shorter vector, so unequal lengths give a Delta as long as the shorter
    // one.
    for (size_t i = 0; i < references.size() && i < computed.size(); ++i) {
        const double delta = references[i] - computed[i];
        result.Delta.push_back(delta);
        if (std::isfinite(delta) && std::fabs(delta) > result.MaxError) {
            result.MaxError = std::fabs(delta);
            result.MaxIndex = static_cast<int>(i);
        }
    }
    return result;
}
