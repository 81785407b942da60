// The sensor characteristics against published table values.

#include "instrument/CurrentScaling.h"
#include "instrument/MeasurementStatus.h"
#include "instrument/ResistanceThermometer.h"
#include "instrument/Thermocouple.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vrxsim {
namespace {

struct TcCase {
    TcType type;
    double t;
    // Absolute tolerance for emf, in the same unit as emf.
    double emf; // mV, as the tables print it
    double tolerance;
};

// Tolerance per row: 6e-5 for four-decimal values, 6e-4 for three-decimal ones.
class ThermocoupleTable : public ::testing::TestWithParam<TcCase> {};

// Table values carry 3 or 4 decimals; the tolerance is half their last digit plus the rounding of the
// function itself.
INSTANTIATE_TEST_SUITE_P(
    ReferenceValues, ThermocoupleTable,
    ::testing::Values(TcCase{TcType::K, -270.0, -6.458, 6e-4}, TcCase{TcType::K, -100.0, -3.5536, 6e-5},
                      TcCase{TcType::K, 20.0, 0.7981, 6e-5}, TcCase{TcType::K, 100.0, 4.0962, 6e-5},
                      TcCase{TcType::K, 500.0, 20.6443, 6e-5}, TcCase{TcType::K, 1000.0, 41.2756, 6e-5},
                      TcCase{TcType::K, 1372.0, 54.886, 6e-4}, TcCase{TcType::J, -200.0, -7.890, 6e-4},
                      TcCase{TcType::J, 100.0, 5.2689, 6e-5}, TcCase{TcType::J, 1000.0, 57.953, 6e-4},
                      TcCase{TcType::T, -200.0, -5.603, 6e-4}, TcCase{TcType::T, 100.0, 4.2785, 6e-5},
                      TcCase{TcType::T, 400.0, 20.872, 6e-4}, TcCase{TcType::E, -200.0, -8.825, 6e-4},
                      TcCase{TcType::E, 100.0, 6.3189, 6e-5}, TcCase{TcType::E, 1000.0, 76.373, 6e-4},
                      TcCase{TcType::N, -200.0, -3.990, 6e-4}, TcCase{TcType::N, 100.0, 2.7741, 6e-5},
                      TcCase{TcType::N, 1000.0, 36.256, 6e-4}, TcCase{TcType::S, 300.0, 2.3230, 6e-5},
                      TcCase{TcType::S, 1000.0, 9.5871, 6e-5}, TcCase{TcType::S, 1500.0, 15.582, 6e-4},
                      TcCase{TcType::S, 1700.0, 17.947, 6e-4}, TcCase{TcType::R, 1000.0, 10.5060, 6e-5},
                      TcCase{TcType::R, 1500.0, 17.451, 6e-4}, TcCase{TcType::R, 1700.0, 20.222, 6e-4},
                      TcCase{TcType::B, 500.0, 1.242, 6e-4}, TcCase{TcType::B, 1000.0, 4.8343, 6e-5},
                      TcCase{TcType::B, 1500.0, 10.099, 6e-4}, TcCase{TcType::B, 1800.0, 13.591, 6e-4}));

// Forward emf must be within the row's tolerance; the inverse is applied to the computed emf, not
// the table value, so it must give back t within 1e-6.
TEST_P(ThermocoupleTable, EmfMatchesTheTableAndInvertsBack)
{
    const TcCase c = GetParam();
    const double emf = ThermocoupleEmf(c.type, c.t);
    EXPECT_NEAR(emf, c.emf, c.tolerance);
    const auto t = ThermocoupleTemperature(c.type, emf);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, c.t, 1e-6);
}

// 60 mV is above the 54.886 mV listed for K at 1372 °C; NaN input also gives no value.
TEST(Thermocouple, EmfOutsideTheRangeHasNoTemperature)
{
    EXPECT_FALSE(ThermocoupleTemperature(TcType::K, 60.0).has_value());
    EXPECT_FALSE(ThermocoupleTemperature(TcType::T, -7.0).has_value());
    EXPECT_FALSE(ThermocoupleTemperature(TcType::B, 0.0).has_value()); // B is ambiguous near room temperature
    EXPECT_FALSE(ThermocoupleTemperature(TcType::S, std::nan("")).has_value());
}

struct RtdCase {
    double t;
    double ohms;
};

class Pt100Table : public ::testing::TestWithParam<RtdCase> {};

INSTANTIATE_TEST_SUITE_P(Iec60751, Pt100Table,
                         ::testing::Values(RtdCase{-200.0, 18.5201}, RtdCase{-100.0, 60.2558}, RtdCase{0.0, 100.0},
                                           RtdCase{20.0, 107.7935}, RtdCase{100.0, 138.5055}, RtdCase{200.0, 175.8560},
                                           RtdCase{500.0, 280.9775}, RtdCase{850.0, 390.4811}));

// Resistance must match within 6e-5 Ω; the inverse tolerance of 2e-4 °C is looser than the
// thermocouple round trip.
TEST_P(Pt100Table, ResistanceMatchesTheTableAndInvertsBack)
{
    const CvdCoefficients pt100{100.0, 3.9083E-3, -5.775E-7, -4.183E-12};
    const RtdCase c = GetParam();
    EXPECT_NEAR(CvdResistance(pt100, c.t), c.ohms, 6e-5);
    const auto t = CvdTemperature(pt100, c.ohms);
    ASSERT_TRUE(t.has_value());
    EXPECT_NEAR(*t, c.t, 2e-4);
}

// 400 Ω lies above the 390.4811 Ω listed at 850 °C and 10 Ω below the 18.5201 Ω at −200 °C; NaN
// also gives no value.
TEST(ResistanceThermometer, OutsideTheCharacteristicHasNoTemperature)
{
    const CvdCoefficients pt100{100.0, 3.9083E-3, -5.775E-7, -4.183E-12};
    EXPECT_FALSE(CvdTemperature(pt100, 400.0).has_value());
    EXPECT_FALSE(CvdTemperature(pt100, 10.0).has_value());
    EXPECT_FALSE(CvdTemperature(pt100, std::nan("")).has_value());
}

// 142.80 is 100 × (1 + 4.28E-3 × 100), and with a 1e-9 tolerance the other copper coefficients
// must add nothing at 100 °C. The −150 °C copper case and the nickel case are round trips only.
TEST(ResistanceThermometer, CopperAndNickelNominalCharacteristics)
{
    const CvdCoefficients cu100{100.0, 4.28E-3, -6.2032E-7, 8.5154E-10};
    EXPECT_NEAR(CopperResistance(cu100, 100.0), 142.80, 1e-9);
    EXPECT_NEAR(*CopperTemperature(cu100, CopperResistance(cu100, -150.0)), -150.0, 1e-6);
    const CvdCoefficients ni100{100.0, 5.4963E-3, 6.7556E-6, 9.2004E-9};
    EXPECT_NEAR(*NickelTemperature(ni100, NickelResistance(ni100, 150.0)), 150.0, 1e-6);
}

struct FixedPoint {
    double t90;
    // Defining ratio W at t90 for the fixed point.
    double wr; // defining value of the scale
};

class Its90FixedPoints : public ::testing::TestWithParam<FixedPoint> {};

INSTANTIATE_TEST_SUITE_P(DefiningValues, Its90FixedPoints,
                         ::testing::Values(FixedPoint{-189.3442, 0.21585975}, FixedPoint{-38.8344, 0.84414211},
                                           FixedPoint{0.01, 1.0}, FixedPoint{29.7646, 1.11813889},
                                           FixedPoint{156.5985, 1.60980185}, FixedPoint{231.928, 1.89279768},
                                           FixedPoint{419.527, 2.56891730}, FixedPoint{660.323, 3.37600860},
                                           FixedPoint{961.78, 4.28642053}));

// Checks each fixed point both ways: t90 to W within 5e-7, and W back to t90 within 2e-4 °C.
TEST_P(Its90FixedPoints, ReferenceFunctionGivesTheDefiningRatio)
{
    // The reference functions reproduce the defining values within 0.1 mK, about 4E-7 in W.
    const FixedPoint p = GetParam();
    EXPECT_NEAR(Its90ReferenceRatio(p.t90), p.wr, 5e-7);
    EXPECT_NEAR(*Its90TemperatureFromRatio(p.wr), p.t90, 2e-4);
}

// Round trip at points on both sides of 0.01 °C up to 950 °C, so every subrange's deviation
// function is inverted.
TEST(Sprt, DeviationFunctionsInvertInEverySubrange)
{
    const SprtCoefficients k{25.50231, -1.2E-4, 2.1E-5, -3.0E-6, 4.0E-6, 3.3760086};
    for (double t : {-150.0, -20.0, 0.01, 50.0, 420.0, 700.0, 950.0}) {
        const auto back = SprtTemperature(k, SprtResistance(k, t));
        ASSERT_TRUE(back.has_value()) << t;
        EXPECT_NEAR(*back, t, 1e-6) << t;
    }
    // The deviation moves the reading: the same resistance read as an ideal thermometer differs.
    const SprtCoefficients ideal{25.50231, 0, 0, 0, 0, 3.3760086};
    // Reading k's resistance at 420 °C with the ideal coefficients must miss 420 °C by more than
    // 0.01 °C.
    EXPECT_GT(std::fabs(*SprtTemperature(ideal, SprtResistance(k, 420.0)) - 420.0), 0.01);
}

TEST(Thermistor, TenKiloOhmIsTwentyFiveDegrees)
{
    // Coefficient set for the thermistor: 10 kΩ must read 25 °C within 5 mK, 60 °C must give about
    // 2488 Ω, −20 °C must round trip, and zero ohms gives no temperature.
    const NtcCoefficients k{1.129148E-3, 2.34125E-4, 0.0, 8.76741E-8};
    EXPECT_NEAR(*NtcTemperature(k, 10000.0), 25.00, 0.005);
    EXPECT_NEAR(*NtcResistance(k, 60.0), 2488.0, 5.0);
    EXPECT_NEAR(*NtcTemperature(k, *NtcResistance(k, -20.0)), -20.0, 1e-6);
    EXPECT_FALSE(NtcTemperature(k, 0.0).has_value());
}

struct ScalingCase {
    ConvFunction function;
    double milliamps;
    double temperature;
    int status;
};

class CurrentScalingTable : public ::testing::TestWithParam<ScalingCase> {};

// Scale points 4 mA → 0 and 20 mA → 100. At 12 mA the fraction is (12 − 4) / 16 = 0.5: linear
// gives 50, quadratic 0.5² = 0.25 → 25, square root √0.5 ≈ 0.7071 → 70.71. At 3 mA the square root
// is refused as under range, and None gives NaN with a valid status.
INSTANTIATE_TEST_SUITE_P(FourToTwentyMilliamps, CurrentScalingTable,
                         ::testing::Values(ScalingCase{ConvFunction::Linear, 12.0, 50.0, kStatusValid},
                                           ScalingCase{ConvFunction::Quadratic, 12.0, 25.0, kStatusValid},
                                           ScalingCase{ConvFunction::SquareRoot, 12.0, 70.710678, kStatusValid},
                                           ScalingCase{ConvFunction::Linear, 20.0, 100.0, kStatusValid},
                                           ScalingCase{ConvFunction::SquareRoot, 3.0, NAN, kStatusUnderRange},
                                           ScalingCase{ConvFunction::None, 12.0, NAN, kStatusValid}));

// NaN rows stop after the status check; the rest must also map the temperature back to the same
// current through CurrentForTemperature.
TEST_P(CurrentScalingTable, ScalesTheCurrentAndInvertsBack)
{
    const ScalePoints points{4.0, 0.0, 20.0, 100.0};
    const ScalingCase c = GetParam();
    const ScaledTemperature s = ScaleCurrent(c.function, points, c.milliamps);
    EXPECT_EQ(s.status, c.status);
    if (std::isnan(c.temperature)) {
        EXPECT_TRUE(std::isnan(s.temperature));
        return;
    }
    EXPECT_NEAR(s.temperature, c.temperature, 1e-6);
    EXPECT_NEAR(CurrentForTemperature(c.function, points, c.temperature), c.milliamps, 1e-6);
}

// Both scaling currents are 4 mA, so the span is zero: the result is NaN with kStatusOutsideTable
// rather than a division result.
TEST(CurrentScaling, EqualScalingCurrentsGiveNoTemperature)
{
    const ScaledTemperature s = ScaleCurrent(ConvFunction::Linear, {4.0, 0.0, 4.0, 100.0}, 12.0);
    EXPECT_TRUE(std::isnan(s.temperature));
    EXPECT_EQ(s.status, kStatusOutsideTable);
}

} // namespace
} // namespace vrxsim
