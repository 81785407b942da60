#pragma once
// The Callendar–Van Dusen equation of a platinum resistance thermometer, coefficients [R0, A, B, C]:
//   t ≥ 0:                          R(t) = R0 (1 + A t + B t²)
//   t < 0 (and t not a number):     R(t) = R0 (1 + A t + B t² + C (t − 100) t³)

#include <array>
#include <vector>

using CvdCoefficients = std::array<double, 4>; // R0, A, B, C

double CvdResistance(double t, const CvdCoefficients& c);

// Replaces every temperature by its resistance.
void TempToResistance(std::vector<double>& values, const CvdCoefficients& c);

// The temperature of a resistance. With W = R / R0 the root of the quadratic part is taken (exact at
// and above 0 °C); below R0 it is refined by bisection on the whole equation within ±5 °C of that root,
// to well below 1e-6 °C. B = 0 gives the linear limit t = (W − 1) / A; where the square root has no
// value (a negative discriminant) the result is NaN, never a value the equation does not give.
double CvdTemperature(double resistance, const CvdCoefficients& c);
