#pragma once
// How far a fitted curve lies from the calibration points: Δ = reference − computed temperature for
// every point, and the largest |Δ|. A Δ that is not a finite number (the curve gives no temperature for
// that reading) is left out of the largest one.

#include <vector>

struct TDeviations {
    std::vector<double> Delta;
    double MaxError = 0; // the largest finite |Δ|, 0 without one
    int MaxIndex = -1;   // its point; the first one on a tie; -1 without one
};

// Both vectors have equal length.
TDeviations CheckDeviations(const std::vector<double>& references, const std::vector<double>& computed);
