#pragma once
// The exact least-squares solution the fit tests compare the library's fits with: Householder QR in
// long double on columns scaled to unit length, independent of the library.

#include <vector>

// Minimises |A x − y| for A given by its columns (equal lengths, as many rows as y).
std::vector<long double> LeastSquares(std::vector<std::vector<long double>> columns, std::vector<long double> y);
