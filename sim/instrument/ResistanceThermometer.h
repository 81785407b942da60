#pragma once
// Resistance-temperature characteristics of the resistive sensors a kvlu module reads: industrial
// platinum (Callendar–Van Dusen, IEC 60751), copper and nickel, standard platinum thermometers (ITS-90
// reference and deviation functions), a resistance polynomial, and thermistors (Steinhart–Hart).
// Forward functions give ohms for °C; inverse functions give none outside the characteristic's range.

#include <array>
#include <optional>

namespace vrxsim {

struct CvdCoefficients {
    double r0;
    double a;
    double b;
    double c;
};

// Callendar–Van Dusen, -200 °C .. 850 °C; the C term only below 0 °C.
double CvdResistance(const CvdCoefficients& k, double t);
std::optional<double> CvdTemperature(const CvdCoefficients& k, double ohms);

// Copper, -180 °C .. 200 °C: R0(1 + A t) above 0 °C, R0(1 + A t + B t (t + 6.7) + C t³) below.
double CopperResistance(const CvdCoefficients& k, double t);
std::optional<double> CopperTemperature(const CvdCoefficients& k, double ohms);

// Nickel, -60 °C .. 180 °C: R0(1 + A t + B t²), plus C (t - 100) t² above 100 °C.
double NickelResistance(const CvdCoefficients& k, double t);
std::optional<double> NickelTemperature(const CvdCoefficients& k, double ohms);

// ITS-90 reference function Wr(t90), 13.8033 K .. 961.78 °C.
double Its90ReferenceRatio(double t90);
std::optional<double> Its90TemperatureFromRatio(double wr);

// A standard platinum thermometer: its resistance at the triple point of water and the deviation
// function coefficients (a, b below 0.01 °C; a, b, c and, above 660.323 °C, d with W(660.323 °C)).
struct SprtCoefficients {
    double rtpw;
    double a;
    double b;
    double c;
    double d;
    double w660;
};

double SprtResistance(const SprtCoefficients& k, double t90);
std::optional<double> SprtTemperature(const SprtCoefficients& k, double ohms);

// T = a0 + a1 R + a2 R² + a3 R³ + a4 R⁴.
double PolynomialTemperature(const std::array<double, 5>& a, double ohms);

// Steinhart–Hart: 1/T = a + b ln R + c (ln R)² + d (ln R)³ with T in kelvin.
struct NtcCoefficients {
    double a;
    double b;
    double c;
    double d;
};

std::optional<double> NtcTemperature(const NtcCoefficients& k, double ohms);
std::optional<double> NtcResistance(const NtcCoefficients& k, double t);

} // namespace vrxsim
