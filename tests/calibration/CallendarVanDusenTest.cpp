// The Callendar–Van Dusen equation against the IEC 60751 Pt100 table, and its inverse.

#include "calibration/CallendarVanDusen.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// R0, A, B and C of the standard Pt100.
const CvdCoefficients Pt100{100, 3.9083e-3, -5.775e-7, -4.183e-12};

struct TableValue {
    double t;
    double r;
};

// IEC 60751, Pt100.
const TableValue Iec60751[] = {{-200, 18.5201}, {-100, 60.2558}, {0, 100.0},      {20, 107.7935},
                               {100, 138.5055}, {200, 175.8560}, {500, 280.9775}, {850, 390.4811}};

TEST(CallendarVanDusen, ForwardValuesOfTheStandardTable)
{
    for (const TableValue& v : Iec60751) {
        SCOPED_TRACE(v.t);
        EXPECT_NEAR(CvdResistance(v.t, Pt100), v.r, 1e-4);
    }
}

TEST(CallendarVanDusen, TemperaturesBecomeResistances)
{
    std::vector<double> values{-200, 0, 850};
    TempToResistance(values, Pt100);
    EXPECT_NEAR(values[0], 18.5201, 1e-4);
    // At 0 °C the equation reduces to R0, so exact equality is expected.
    EXPECT_EQ(values[1], 100.0);
    EXPECT_NEAR(values[2], 390.4811, 1e-4);
}

TEST(CallendarVanDusen, InverseRoundTripsOverTheWholeRange)
{
    double worst = 0;
    // The step 0.125 is exact in binary, so t reaches 850 without drift; 8401 temperatures are
    // tested.
    for (double t = -200; t <= 850; t += 0.125) {
        const double back = CvdTemperature(CvdResistance(t, Pt100), Pt100);
        worst = std::max(worst, std::fabs(back - t));
    }
    EXPECT_LT(worst, 1e-6);
}

TEST(CallendarVanDusen, InverseOfTheStandardTable)
{
    for (const TableValue& v : Iec60751) {
        SCOPED_TRACE(v.t);
        EXPECT_NEAR(CvdTemperature(v.r, Pt100), v.t, 1e-3);
    }
}

struct InverseCase {
    const char* what;
    CvdCoefficients c;
    double r;
    double t; // NaN: no temperature
};

const double NaN = std::nan("");

// Where the quadratic root has no value the result is NaN; B = 0 is the linear limit.
const InverseCase InverseEdges[] = {
    {"B = 0 above R0: linear", {100, 4e-3, 0, -4.183e-12}, 140, 100},
    {"B = 0 at R0", {100, 4e-3, 0, 0}, 100, 0},
    {"B = 0 below R0, no C: linear", {100, 4e-3, 0, 0}, 80, -50},
    {"negative discriminant above R0", {100, 3.9e-3, -1e-4, 0}, 150, NaN},
    {"negative discriminant below R0", {100, 3.9e-3, 1e-5, 0}, 50, NaN},
    {"A = B = 0", {100, 0, 0, 0}, 90, NaN},
    {"R not a number", Pt100, NaN, NaN},
};

// With B = 0 the inverse is R = R0(1 + A·t): with A = 4e-3, 140 Ω gives 100 °C and 80 Ω gives -50
// °C. The first case shows that C plays no part above R0.
TEST(CallendarVanDusen, InverseWithoutASquareRootGivesNaNOrTheLinearLimit)
{
    for (const InverseCase& c : InverseEdges) {
        SCOPED_TRACE(c.what);
        const double t = CvdTemperature(c.r, c.c);
        // For the cases without a temperature, any non-finite result, NaN or infinity, is
        // accepted.
        if (std::isnan(c.t))
            EXPECT_FALSE(std::isfinite(t)) << t;
        else
            EXPECT_NEAR(t, c.t, 1e-6);
    }
}

} // namespace
