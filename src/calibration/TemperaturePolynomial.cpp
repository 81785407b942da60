/*
 * Evaluates the quartic resistance-to-temperature polynomial with four multiply-adds.
 */
#include "calibration/TemperaturePolynomial.h"

double PolyTemperature(double resistance, const PolynomialCoefficients& a)
{
    return (((a[4] * resistance + a[3]) * resistance + a[2]) * resistance + a[1]) * resistance + a[0];
}
