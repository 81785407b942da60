// The library's fits against the exact least-squares solution computed here, and the fits it must
// refuse.

#include "support/ExactLeastSquares.h"

#include "calibration/CallendarVanDusen.h"
#include "calibration/CurveFits.h"
#include "calibration/TemperaturePolynomial.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace {

const CvdCoefficients Pt100{100, 3.9083e-3, -5.775e-7, -4.183e-12};
// The data are generated from this sensor, which is close to the standard Pt100.
const CvdCoefficients Individual{100.0123, 3.9102e-3, -5.801e-7, -4.25e-12};
const PolynomialCoefficients Polynomial{-245.12, 2.3581, 1.0012e-3, -2.07e-7, 1.3e-10};

// Gives count values evenly spaced from `from` to `to`, both included; count must be at least 2.
std::vector<double> Range(double from, double to, int count)
{
    std::vector<double> values;
    for (int i = 0; i < count; ++i)
        values.push_back(from + (to - from) * i / (count - 1));
    return values;
}

void AddNoise(std::vector<double>& values, double sigma, unsigned seed)
{
    // The seed is fixed, so the noise repeats on every run with the same standard library.
    // std::normal_distribution is not specified bit for bit across libraries.
    std::mt19937 random(seed);
    std::normal_distribution<double> noise(0, sigma);
    for (double& v : values)
        v += noise(random);
}

std::vector<double> Resistances(const std::vector<double>& temperatures, const CvdCoefficients& c)
{
    std::vector<double> r = temperatures;
    TempToResistance(r, c);
    return r;
}

// Each tolerance is relative to its expected value: 1e-9 of 3.9102e-3 allows about 3.9e-12.
void ExpectRelativelyNear(const std::vector<double>& actual, const std::vector<long double>& expected, double relative)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i], static_cast<double>(expected[i]),
                    relative * std::fabs(static_cast<double>(expected[i])));
    }
}

TEST(CvdFit, RecoversTheCoefficientsOfNoiselessData)
{
    const std::vector<double> t = Range(-200, 850, 12);
    const TFitResult fit = FitCvd(t, Resistances(t, Individual));
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    EXPECT_TRUE(fit.Error.isEmpty());
    // Without noise the fit must return the coefficients the data were generated from.
    ExpectRelativelyNear(fit.Coefficients, {Individual.begin(), Individual.end()}, 1e-9);
}

TEST(CvdFit, MatchesTheExactSolutionForNoisyData)
{
    const std::vector<double> t = Range(-190, 660, 15);
    std::vector<double> r = Resistances(t, Individual);
    AddNoise(r, 0.002, 7);
    const TFitResult fit = FitCvd(t, r);
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    // With noise the reference is the exact long double least-squares solution, not the generating
    // coefficients.
    ExpectRelativelyNear(fit.Coefficients, ExactCvd(t, r), 1e-8);
}

TEST(CvdFit, WithoutAPointBelowZeroCKeepsItsStartValue)
{
    // All temperatures are at or above 0 °C, where C has no effect, so the data cannot determine
    // C.
    const std::vector<double> t = Range(0, 500, 8);
    std::vector<double> r = Resistances(t, Individual);
    AddNoise(r, 0.002, 11);
    const TFitResult fit = FitCvd(t, r);
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    ASSERT_EQ(fit.Coefficients.size(), 4u);
    // C stays exactly at the Pt100 value the fit starts from, while the other three must still
    // match the exact solution.
    EXPECT_EQ(fit.Coefficients[3], Pt100[3]);
    const std::vector<long double> exact = ExactCvd(t, r);
    ExpectRelativelyNear({fit.Coefficients.begin(), fit.Coefficients.begin() + 3}, {exact.begin(), exact.begin() + 3},
                         1e-8);
}

TEST(PolynomialFit, RecoversTheCoefficientsOfNoiselessData)
{
    const std::vector<double> r = Range(18, 390, 10);
    std::vector<double> t;
    for (double x : r)
        t.push_back(PolyTemperature(x, Polynomial));
    const TFitResult fit = FitPolynomial(r, t);
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    ExpectRelativelyNear(fit.Coefficients, {Polynomial.begin(), Polynomial.end()}, 1e-9);
}

TEST(PolynomialFit, MatchesTheExactSolutionForNoisyData)
{
    const std::vector<double> r = Range(20, 350, 14);
    std::vector<double> t;
    for (double x : r)
        t.push_back(PolyTemperature(x, Polynomial));
    AddNoise(t, 0.005, 3);
    const TFitResult fit = FitPolynomial(r, t);
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    ExpectRelativelyNear(fit.Coefficients, ExactPolynomial(r, t), 1e-8);
}

TEST(PolynomialFit, FivePointsLieOnTheCurve)
{
    // Five points for five coefficients, so the least-squares curve passes through every point.
    const std::vector<double> r{20, 60, 100, 180, 300};
    const std::vector<double> t{-200, -100, 0.5, 210, 540};
    const TFitResult fit = FitPolynomial(r, t);
    ASSERT_TRUE(fit.Ok) << fit.Error.toStdString();
    PolynomialCoefficients a{};
    std::copy(fit.Coefficients.begin(), fit.Coefficients.end(), a.begin());
    for (size_t i = 0; i < r.size(); ++i)
        EXPECT_NEAR(PolyTemperature(r[i], a), t[i], 1e-8);
}

TEST(TemperaturePolynomial, UsesExactlyTheFiveCoefficients)
{
    EXPECT_EQ(PolyTemperature(123.4, {1, 0, 0, 0, 0}), 1);
    // At x = 2 the sum is 1 + 2·2 + 3·4 + 4·8 + 5·16 = 129, so the coefficients run from the
    // constant term upwards.
    EXPECT_EQ(PolyTemperature(2, {1, 2, 3, 4, 5}), 1 + 4 + 12 + 32 + 80);
}

struct RefusedCase {
    const char* what;
    bool cvd;
    std::vector<double> x; // temperatures (CvD) or resistances (polynomial)
    std::vector<double> y;
};

// Inputs the decimal input rule accepts, or resistances the window makes of them, that no curve fits.
const RefusedCase Refused[] = {
    {"CvD, a reference of -1e80", true, {-1e80, 0, 100, 200, 300}, {50, 100, 138, 175, 212}},
    {"CvD, a reading of 1e300", true, {-100, 0, 100, 200, 300}, {60, 100, 1e300, 175, 212}},
    // A temperature reading of 1e200 °C made into a resistance: the library throws on such data.
    {"CvD, a resistance beyond a double", true, {-100, 0, 100, 200, 300}, {60, 100, -INFINITY, 175, 212}},
    {"polynomial, a temperature of 1e300", false, {20, 60, 100, 180, 300}, {-200, -100, 1e300, 210, 540}},
};

TEST(Fits, AreRefusedWithAReasonWhenTheLibraryCannotComplete)
{
    for (const RefusedCase& c : Refused) {
        SCOPED_TRACE(c.what);
        const TFitResult fit = c.cvd ? FitCvd(c.x, c.y) : FitPolynomial(c.x, c.y);
        // A refused fit carries no coefficients and a reason that is not empty.
        EXPECT_FALSE(fit.Ok);
        EXPECT_TRUE(fit.Coefficients.empty());
        EXPECT_FALSE(fit.Error.isEmpty());
    }
}

} // namespace
