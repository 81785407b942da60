/*
 * Forward resistance characteristics for each sensor family. Inverses are found numerically with
 * SolveIncreasing over the family's stated temperature range. Only the thermistor has a
 * closed-form temperature, and its resistance is instead solved for in ln R. The standard platinum
 * thermometer combines the ITS-90 reference ratio with a deviation function. Its forward direction
 * iterates; its inverse subtracts the deviation from the measured ratio before inverting the
 * reference function.
 */
#include "instrument/ResistanceThermometer.h"

#include "instrument/Solve.h"

#include <cmath>

namespace vrxsim {

namespace {

constexpr double kKelvin = 273.15;
constexpr double kTripleWaterK = 273.16;

// A non-finite resistance is refused before the solver sees it; low and high bound the answer in
// °C.
template <typename F> std::optional<double> InvertResistance(F forward, double ohms, double low, double high)
{
    if (!std::isfinite(ohms))
        return std::nullopt;
    return SolveIncreasing(forward, ohms, low, high);
}

} // namespace

double CvdResistance(const CvdCoefficients& k, double t)
{
    double w = 1.0 + k.a * t + k.b * t * t;
    // The C term counts only below 0 °C; at t = -100 it adds C · (-200) · (-1e6) = 2e8 · C to w.
    if (t < 0.0)
        w += k.c * (t - 100.0) * t * t * t;
    return k.r0 * w;
}

std::optional<double> CvdTemperature(const CvdCoefficients& k, double ohms)
{
    return InvertResistance([&k](double t) { return CvdResistance(k, t); }, ohms, -200.0, 850.0);
}

double CopperResistance(const CvdCoefficients& k, double t)
{
    // At and above 0 °C only the linear term counts; below it, B with its 6.7 offset and C bend
    // the curve.
    if (t >= 0.0)
        return k.r0 * (1.0 + k.a * t);
    return k.r0 * (1.0 + k.a * t + k.b * t * (t + 6.7) + k.c * t * t * t);
}

std::optional<double> CopperTemperature(const CvdCoefficients& k, double ohms)
{
    return InvertResistance([&k](double t) { return CopperResistance(k, t); }, ohms, -180.0, 200.0);
}

double NickelResistance(const CvdCoefficients& k, double t)
{
    double w = 1.0 + k.a * t + k.b * t * t;
    // The C term enters only above 100 °C and is zero at 100, so the curve is continuous there.
    if (t > 100.0)
        w += k.c * (t - 100.0) * t * t;
    return k.r0 * w;
}

std::optional<double> NickelTemperature(const CvdCoefficients& k, double ohms)
{
    return InvertResistance([&k](double t) { return NickelResistance(k, t); }, ohms, -60.0, 180.0);
}

double Its90ReferenceRatio(double t90)
{
    const double kelvin = t90 + kKelvin;
    // Below the triple point of water the exponentiated low-range polynomial applies. Its x is 1
    // at 273.16 K and about -0.99 at 13.8033 K.
    if (kelvin < kTripleWaterK) {
        static constexpr double A[] = {-2.13534729, 3.18324720,  -1.80143597, 0.71727204, 0.50344027,
                                       -0.61899395, -0.05332322, 0.28021362,  0.10715224, -0.29302865,
                                       0.04459872,  0.11868632,  -0.05248134};
        const double x = (std::log(kelvin / kTripleWaterK) + 1.5) / 1.5;
        double sum = 0;
        // Horner's scheme from the highest coefficient down gives A0 + A1 x + … + A12 x^12.
        for (int i = 12; i >= 0; --i)
            sum = sum * x + A[i];
        return std::exp(sum);
    }
    static constexpr double C[] = {2.78157254, 1.64650916, -0.13714390, -0.00649767, -0.00234444,
                                   0.00511868, 0.00187982, -0.00204472, -0.00046122, 0.00045724};
    // Above the triple point x runs from -1 at 0 °C (273.15 K) to 1 at 962 °C (1235.15 K).
    const double x = (kelvin - 754.15) / 481.0;
    double sum = 0;
    for (int i = 9; i >= 0; --i)
        sum = sum * x + C[i];
    return sum;
}

std::optional<double> Its90TemperatureFromRatio(double wr)
{
    if (!std::isfinite(wr))
        return std::nullopt;
    // A little beyond the silver point, so that its defining ratio itself inverts.
    return SolveIncreasing(Its90ReferenceRatio, wr, 13.8033 - kKelvin, 962.0);
}

namespace {

// W - Wr as a function of W.
double SprtDeviation(const SprtCoefficients& k, double w)
{
    // Below W = 1 only a and b count, b multiplying (W - 1) ln W; both branches give 0 at W = 1.
    if (w < 1.0)
        return k.a * (w - 1.0) + k.b * (w - 1.0) * std::log(w);
    double dev = k.a * (w - 1.0) + k.b * std::pow(w - 1.0, 2) + k.c * std::pow(w - 1.0, 3);
    if (w > k.w660)
        dev += k.d * std::pow(w - k.w660, 2);
    return dev;
}

} // namespace

double SprtResistance(const SprtCoefficients& k, double t90)
{
    // W = Wr + deviation(W): the deviation is tiny, so a fixed-point iteration converges at once.
    const double wr = Its90ReferenceRatio(t90);
    double w = wr;
    // A fixed twenty passes, with no convergence test, settle W. W is then scaled by the
    // resistance at the triple point of water to give ohms.
    for (int i = 0; i < 20; ++i)
        w = wr + SprtDeviation(k, w);
    return k.rtpw * w;
}

std::optional<double> SprtTemperature(const SprtCoefficients& k, double ohms)
{
    // The negated comparisons also refuse NaN. Subtracting the deviation at the measured W gives
    // Wr directly, so this inverse needs no iteration.
    if (!(k.rtpw > 0.0) || !(ohms > 0.0))
        return std::nullopt;
    const double w = ohms / k.rtpw;
    return Its90TemperatureFromRatio(w - SprtDeviation(k, w));
}

double PolynomialTemperature(const std::array<double, 5>& a, double ohms)
{
    double sum = 0;
    for (int i = 4; i >= 0; --i)
        sum = sum * ohms + a[static_cast<size_t>(i)];
    return sum;
}

std::optional<double> NtcTemperature(const NtcCoefficients& k, double ohms)
{
    // The logarithm needs a positive finite resistance. A non-positive 1/T from the polynomial has
    // no kelvin temperature, so it gives none.
    if (!(ohms > 0.0) || !std::isfinite(ohms))
        return std::nullopt;
    const double l = std::log(ohms);
    const double inverse = k.a + k.b * l + k.c * l * l + k.d * l * l * l;
    if (!(inverse > 0.0))
        return std::nullopt;
    return 1.0 / inverse - kKelvin;
}

std::optional<double> NtcResistance(const NtcCoefficients& k, double t)
{
    // 1/T rises with ln R: solve for ln R over 1 Ω .. 100 MΩ.
    const auto lnR = SolveIncreasing([&k](double l) { return k.a + k.b * l + k.c * l * l + k.d * l * l * l; },
                                     1.0 / (t + kKelvin), 0.0, std::log(1e8));
    if (!lnR)
        return std::nullopt;
    return std::exp(*lnR);
}

} // namespace vrxsim
