/*
 * Runs the two curve fits on ALGLIB. FitCvd runs the library's non-linear least squares, which
 * calls CvdModel for each point with the current coefficients. FitPolynomial runs a linear
 * polynomial fit and converts the result to powers of R. Both bodies run inside Guarded, which
 * turns anything thrown into a refused TFitResult. Both end in Accepted, which checks the
 * completion code and the finiteness of each coefficient.
 */
#include "calibration/CurveFits.h"

#include "calibration/CallendarVanDusen.h"

#include <interpolation.h>

#include <cmath>
#include <exception>

namespace {

constexpr double CvdStart[] = {100, 3.9083E-3, -5.7750e-7, -4.1830e-12};
// These are per-coefficient scales, so the step tolerance is judged against each coefficient's
// order of magnitude rather than in absolute terms.
constexpr double CvdScale[] = {1, 1e-3, 1e-7, 1e-12};
constexpr double DifferentiationStep = 0.001;
// The scaled step at which the iterations stop. At 1e-6 they stop while C can still be off by 1e-7 of
// itself on noiseless data; 1e-9 recovers every coefficient to 1e-9 for a few more iterations.
constexpr double StepTolerance = 1e-9;
constexpr alglib::ae_int_t MaxIterations = 1000;
constexpr alglib::ae_int_t PolynomialBasis = 5;

// This is the library's function-only callback. x[0] is one temperature and c holds the current
// R0, A, B, C; the trailing pointer is unused.
void CvdModel(const alglib::real_1d_array& c, const alglib::real_1d_array& x, double& value, void*)
{
    value = CvdResistance(x[0], {c[0], c[1], c[2], c[3]});
}

alglib::real_1d_array Array(const std::vector<double>& values)
{
    alglib::real_1d_array array;
    // The array receives values.size() elements, so an empty vector gives an empty array.
    array.setcontent(static_cast<alglib::ae_int_t>(values.size()), values.data());
    return array;
}

TFitResult Refused(const QString& reason)
{
    TFitResult result;
    result.Error = reason;
    return result;
}

// The first `count` coefficients, when the library completed the fit and all of them are finite.
TFitResult Accepted(alglib::ae_int_t completion, const alglib::real_1d_array& coefficients, int count)
{
    if (completion <= 0)
        return Refused(QStringLiteral("the fit did not complete (code %1)").arg(completion));
    // The polynomial path reaches this check with an empty array only when the completion code is
    // not positive, and that case is refused one check earlier.
    if (coefficients.length() < count)
        return Refused(
            QStringLiteral("the fit gave %1 coefficients instead of %2").arg(coefficients.length()).arg(count));
    TFitResult result;
    // Only the first count entries are taken, and the first non-finite one refuses the whole fit.
    for (int i = 0; i < count; ++i) {
        if (!std::isfinite(coefficients[i]))
            return Refused(QStringLiteral("the fit gave a coefficient that is not a finite number"));
        result.Coefficients.push_back(coefficients[i]);
    }
    result.Ok = true;
    return result;
}

template <class Fit> TFitResult Guarded(Fit fit)
{
    try {
        return fit();
    } catch (const alglib::ap_error& error) {
        return Refused(
            QStringLiteral("the fitting library refused the data (%1)").arg(QString::fromStdString(error.msg)));
    } catch (const std::exception& error) {
        return Refused(QStringLiteral("the fit failed (%1)").arg(QString::fromUtf8(error.what())));
    }
}

} // namespace

TFitResult FitCvd(const std::vector<double>& temperatures, const std::vector<double>& resistances)
{
    return Guarded([&] {
        alglib::real_2d_array x;
        // The temperatures form an n×1 matrix: one row per point with a single variable.
        x.setcontent(static_cast<alglib::ae_int_t>(temperatures.size()), 1, temperatures.data());
        const alglib::real_1d_array y = Array(resistances);
        alglib::real_1d_array c;
        c.setcontent(4, CvdStart);
        alglib::real_1d_array s;
        s.setcontent(4, CvdScale);

        alglib::lsfitstate state;
        // The model is created with the f-only form, so gradients come from finite differences
        // with this step.
        alglib::lsfitcreatef(x, y, c, DifferentiationStep, state);
        alglib::lsfitsetcond(state, StepTolerance, MaxIterations);
        alglib::lsfitsetscale(state, s);
        alglib::lsfitfit(state, CvdModel);
        alglib::ae_int_t completion = 0;
        alglib::lsfitreport report;
        // This writes the completion code and overwrites c, the start values, with the fitted
        // coefficients.
        alglib::lsfitresults(state, completion, c, report);
        return Accepted(completion, c, 4);
    });
}

TFitResult FitPolynomial(const std::vector<double>& resistances, const std::vector<double>& temperatures)
{
    return Guarded([&] {
        const alglib::real_1d_array x = Array(resistances);
        const alglib::real_1d_array y = Array(temperatures);
        alglib::ae_int_t completion = 0;
        alglib::barycentricinterpolant interpolant;
        alglib::polynomialfitreport report;
        // Five basis functions give a polynomial of degree four.
        alglib::polynomialfit(x, y, PolynomialBasis, completion, interpolant, report);
        alglib::real_1d_array a;
        // The conversion runs only on a completed fit; otherwise a stays empty and Accepted
        // refuses on the completion code.
        if (completion > 0)
            alglib::polynomialbar2pow(interpolant, a);
        return Accepted(completion, a, PolynomialBasis);
    });
}
