/*
 * Provides reference least-squares fits for the tests. LeastSquares scales each column to unit
 * length, triangulates the columns with Householder reflections in long double, then
 * back-substitutes and undoes the scaling. ExactCvd and ExactPolynomial only build the design
 * columns for their model, pass them with the measured values to LeastSquares, and convert the
 * coefficients it returns.
 */
#include "support/ExactLeastSquares.h"

#include <cmath>
#include <stdexcept>

std::vector<long double> LeastSquares(std::vector<std::vector<long double>> columns, std::vector<long double> y)
{
    const size_t n = columns.size();
    const size_t m = y.size();
    std::vector<long double> scale(n);
    for (size_t j = 0; j < n; ++j) {
        long double norm = 0;
        for (long double v : columns[j])
            norm += v * v;
        // Unit-length columns stop the very different magnitudes of 1, t, t² and t⁴ from swamping
        // one another in the reflections. Dividing x by the same scale at the end restores the
        // unscaled coefficients.
        scale[j] = std::sqrt(norm);
        if (scale[j] == 0)
            throw std::invalid_argument("a column of zeros");
        for (long double& v : columns[j])
            v /= scale[j];
    }
    // Householder reflections turn the columns into R and apply the same to y.
    for (size_t k = 0; k < n; ++k) {
        long double norm = 0;
        for (size_t i = k; i < m; ++i)
            norm += columns[k][i] * columns[k][i];
        norm = std::sqrt(norm);
        // alpha takes the sign opposite to the diagonal entry, so columns[k][k] − alpha adds
        // magnitudes instead of cancelling them.
        const long double alpha = columns[k][k] > 0 ? -norm : norm;
        std::vector<long double> v(m, 0);
        v[k] = columns[k][k] - alpha;
        for (size_t i = k + 1; i < m; ++i)
            v[i] = columns[k][i];
        long double vv = 0;
        for (size_t i = k; i < m; ++i)
            vv += v[i] * v[i];
        // vv is zero only when column k is already zero from the diagonal down, and then no
        // reflection is needed.
        if (vv == 0)
            continue;
        auto reflect = [&](std::vector<long double>& x) {
            long double dot = 0;
            for (size_t i = k; i < m; ++i)
                dot += v[i] * x[i];
            const long double f = 2 * dot / vv;
            for (size_t i = k; i < m; ++i)
                x[i] -= f * v[i];
        };
        for (size_t j = k; j < n; ++j)
            reflect(columns[j]);
        reflect(y);
    }
    std::vector<long double> x(n);
    // Back substitution on the upper triangle R, from the last unknown up. columns[j][k] is R's
    // entry in row k, column j.
    for (size_t k = n; k-- > 0;) {
        long double sum = y[k];
        for (size_t j = k + 1; j < n; ++j)
            sum -= columns[j][k] * x[j];
        x[k] = sum / columns[k][k];
    }
    for (size_t j = 0; j < n; ++j)
        x[j] /= scale[j];
    return x;
}

std::vector<long double> ExactCvd(const std::vector<double>& temperatures, const std::vector<double>& resistances)
{
    std::vector<std::vector<long double>> columns(4);
    bool below = false;
    for (double x : temperatures) {
        const long double v = x;
        columns[0].push_back(1);
        columns[1].push_back(v);
        columns[2].push_back(v * v);
        // The C term applies only below 0 °C, so points at or above zero put 0 in this column. For
        // example, t = −10 gives (−110)·(−1000) = 110000.
        columns[3].push_back(v < 0 ? (v - 100) * v * v * v : 0);
        below = below || v < 0;
    }
    if (!below)
        columns.pop_back();
    const std::vector<long double> p = LeastSquares(columns, {resistances.begin(), resistances.end()});
    // The columns fit R0, R0·A, R0·B and R0·C, so dividing by p[0] yields A, B and C.
    return {p[0], p[1] / p[0], p[2] / p[0], below ? p[3] / p[0] : NAN};
}

std::vector<long double> ExactPolynomial(const std::vector<double>& resistances,
                                         const std::vector<double>& temperatures)
{
    std::vector<std::vector<long double>> columns(5);
    for (double x : resistances) {
        long double power = 1;
        // Each resistance x adds the row 1, x, x², x³, x⁴.
        for (auto& column : columns) {
            column.push_back(power);
            power *= x;
        }
    }
    return LeastSquares(columns, {temperatures.begin(), temperatures.end()});
}
