#pragma once
// The polynomial calculator: fits the coefficients a0 .. a4 of T(R) = a0 + a1 R + ... + a4 R⁴ to the
// calibration points (reference temperatures and measured resistances); keeps its data in `*.clbp`
// files. Designed in Russian.

#include "calc/FitCalculatorForm.h"
#include "calibration/TemperaturePolynomial.h"

class TLabeledEdit;

class TCalcPolyFrm : public TFitCalculatorForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcPolyFrm")

public:
    explicit TCalcPolyFrm(TCalculatorHost& host, QWidget* parent = nullptr);

    TLabeledEdit* edNewA0;
    TLabeledEdit* edNewA1;
    TLabeledEdit* edNewA2;
    TLabeledEdit* edNewA3;
    TLabeledEdit* edNewA4;

protected:
    TFitResult FitCoefficients() const override;
    QString FormatCoefficient(int index, double value) const override;
    double PointTemperature(double value) const override;
    QString MaxErrorKey() const override;
    TCalibrationLayout FileLayout() const override;
};

// The coefficient vector of five values.
PolynomialCoefficients ToPolynomialCoefficients(const std::vector<double>& values);
