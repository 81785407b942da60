// The deviations of the points from a curve and the largest one.

#include "calibration/Deviations.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A NaN computed value makes its delta NaN, which the test only requires to stay non-finite.
const double NaN = std::nan("");

struct DeviationCase {
    const char* what;
    std::vector<double> references;
    std::vector<double> computed;
    double maxError;
    // -1 when there is no maximum: no points, all deltas zero, or no finite delta.
    int maxIndex;
};

// Trace of the tie case: deltas are -0.2, 0.5 and -0.5; indexes 1 and 2 tie at magnitude 0.5 and
// index 1 is expected.
const DeviationCase Cases[] = {
    {"no points", {}, {}, 0, -1},
    {"all on the curve", {1, 2}, {1, 2}, 0, -1},
    {"the largest by magnitude", {0, 0, 0}, {0.1, -0.3, 0.2}, 0.3, 1},
    {"a tie keeps the first", {0, 0, 0}, {0.2, -0.5, 0.5}, 0.5, 1},
    {"a point without a temperature is left out", {0, 0, 0}, {0.1, NaN, -0.2}, 0.2, 2},
    {"only points without a temperature", {0, 0}, {NaN, INFINITY}, 0, -1},
};

TEST(Deviations, LargestFiniteDeviationAndItsPoint)
{
    for (const DeviationCase& c : Cases) {
        SCOPED_TRACE(c.what);
        const TDeviations d = CheckDeviations(c.references, c.computed);
        ASSERT_EQ(d.Delta.size(), c.references.size());
        for (size_t i = 0; i < d.Delta.size(); ++i) {
            // The delta is reference minus computed, so 0 − (−0.3) gives 0.3 at index 1 in the
            // magnitude case.
            const double expected = c.references[i] - c.computed[i];
            // INFINITY in computed gives −inf, which is checked only as non-finite, like NaN.
            if (std::isfinite(expected))
                EXPECT_DOUBLE_EQ(d.Delta[i], expected);
            else
                EXPECT_FALSE(std::isfinite(d.Delta[i]));
        }
        EXPECT_DOUBLE_EQ(d.MaxError, c.maxError);
        EXPECT_EQ(d.MaxIndex, c.maxIndex);
    }
}

} // namespace
