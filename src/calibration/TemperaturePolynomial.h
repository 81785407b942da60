#pragma once
// The fourth-degree polynomial of a resistance thermometer, coefficients a0 .. a4:
// T(R) = a0 + a1 R + a2 R² + a3 R³ + a4 R⁴.

#include <array>

using PolynomialCoefficients = std::array<double, 5>;

// By Horner's scheme from a4 down to a0.
double PolyTemperature(double resistance, const PolynomialCoefficients& a);
