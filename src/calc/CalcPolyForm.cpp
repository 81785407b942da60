/*
 * Builds the polynomial calculator form on the shared fit calculator. It adds five labelled edits
 * for a0 to a4 and overrides the hooks that fit the polynomial to Values and TRef, format
 * coefficients, evaluate temperature and select the clbp file layout.
 */
#include "calc/CalcPolyForm.h"

#include "base/CFormat.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/Edits.h"

PolynomialCoefficients ToPolynomialCoefficients(const std::vector<double>& values)
{
    PolynomialCoefficients a{};
    // Zero-initialised, so missing coefficients count as 0 and extras are dropped.
    for (size_t i = 0; i < a.size() && i < values.size(); ++i)
        a[i] = values[i];
    return a;
}

TCalcPolyFrm::TCalcPolyFrm(TCalculatorHost& host, QWidget* parent)
    : TFitCalculatorForm(host, QStringLiteral("CalcPolyFrm"), parent)
{
    SetCaption(QStringLiteral("Расчет индивидуальных коэффициентов полинома"));
    BuildSharedComponents(QStringLiteral("clbp"));
    SaveBtn->SetHint(QStringLiteral("Сохранить градуировку"));

    GroupBox2->SetCaption(QStringLiteral("Коэффициенты"));
    GroupBox2->setFixedSize(270, 160);
    // Each field is set from the loop in a0 to a4 order, which CoefEdits keeps.
    TLabeledEdit** edits[] = {&edNewA0, &edNewA1, &edNewA2, &edNewA3, &edNewA4};
    for (int i = 0; i < 5; ++i) {
        auto* edit = new TLabeledEdit(this, QStringLiteral("edNewA%1").arg(i), GroupBox2);
        edit->SetLabelPosition(TLabeledEdit::lpLeft);
        edit->EditLabel()->SetCaption(QStringLiteral("a%1 = ").arg(i));
        edit->setGeometry(54, 20 + 26 * i, 200, 24);
        *edits[i] = edit;
        CoefEdits.push_back(edit);
    }
    Coefs.reserve(5);

    LoadTranslation(DesignedInRussian());
    FormCreate();
}

TFitResult TCalcPolyFrm::FitCoefficients() const
{
    return FitPolynomial(Values, TRef);
}

QString TCalcPolyFrm::FormatCoefficient(int, double value) const
{
    // Every coefficient has eight digits after the point, in scientific form (1.23456789E+02).
    return CFormat(u"%.8E", {value});
}

double TCalcPolyFrm::PointTemperature(double value) const
{
    return PolyTemperature(value, ToPolynomialCoefficients(Coefs));
}

QString TCalcPolyFrm::MaxErrorKey() const
{
    return QStringLiteral("IDS_4");
}

TCalibrationLayout TCalcPolyFrm::FileLayout() const
{
    return ClbpLayout;
}
