#pragma once
// The exact least-squares solutions the fit tests compare the calculators' fits with: Householder QR in
// long double on columns scaled to unit length, independent of the fitting library.

#include <vector>

// Minimises |A x − y| for A given by its columns (equal lengths, as many rows as y).
std::vector<long double> LeastSquares(std::vector<std::vector<long double>> columns, std::vector<long double> y);

// Callendar–Van Dusen [R0, A, B, C] minimising the squared resistance deviations: the equation is linear
// in R0, R0 A, R0 B and R0 C. Without a point below 0 °C the C column is empty and C is not determined
// (NaN).
std::vector<long double> ExactCvd(const std::vector<double>& temperatures, const std::vector<double>& resistances);

// Polynomial a0 .. a4 of the temperature as a function of the resistance minimising the squared
// temperature deviations.
std::vector<long double> ExactPolynomial(const std::vector<double>& resistances,
                                         const std::vector<double>& temperatures);
