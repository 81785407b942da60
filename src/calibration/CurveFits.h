#pragma once
// The calculators' least-squares fits, done by ALGLIB. A fit is accepted only when the library completed
// it (a positive completion code) and every coefficient is a finite number; anything the library throws
// is caught here and turned into a refused fit with its reason.

#include <QString>

#include <vector>

struct TFitResult {
    bool Ok = false;
    std::vector<double> Coefficients; // empty when refused
    QString Error;                    // why the fit was refused; empty when accepted
};

// Callendar–Van Dusen coefficients [R0, A, B, C] of the resistances at the temperatures, by the
// library's non-linear least squares (numerical differentiation step 0.001, scaled step tolerance 1e-9, at
// most 1000 iterations), started from the standard platinum coefficients with scales [1, 1e-3, 1e-7, 1e-12].
// Without a point below 0 °C, C keeps its start value. Both vectors have equal length.
TFitResult FitCvd(const std::vector<double>& temperatures, const std::vector<double>& resistances);

// Polynomial coefficients a0 .. a4 of the temperature as a function of the resistance, by the library's
// linear least-squares polynomial fit with five basis functions, in the power basis about 0.
TFitResult FitPolynomial(const std::vector<double>& resistances, const std::vector<double>& temperatures);
