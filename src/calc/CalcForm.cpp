/*
 * Builds the Callendar–Van Dusen calculator form on the shared fit calculator. It adds a choice of
 * input kind, a group of four old-coefficient edits and four edits for the computed coefficients.
 * The fit calculator calls the overrides here. CheckReadings parses the old coefficients when
 * readings are temperatures, FitCoefficients fits TRef against Values, and PointTemperature
 * evaluates the fitted Coefs. SheetFromControls and ControlsFromSheet carry the input kind and the
 * old-coefficient texts to and from a saved calibration sheet.
 */
#include "calc/CalcForm.h"

#include "base/CFormat.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Labels.h"

#include <QVBoxLayout>

namespace {

// The hint shown on every old-coefficient edit.
const QString OldCoefHint = QStringLiteral("Необходимы, если исходные данные - температура");

} // namespace

CvdCoefficients ToCvdCoefficients(const std::vector<double>& values)
{
    // Zero-initialised: missing values stay 0 and extra ones are ignored. With four places, {100,
    // 0.0039} gives {100, 0.0039, 0, 0}.
    CvdCoefficients c{};
    for (size_t i = 0; i < c.size() && i < values.size(); ++i)
        c[i] = values[i];
    return c;
}

TCalcFrm::TCalcFrm(TCalculatorHost& host, QWidget* parent) : TFitCalculatorForm(host, QStringLiteral("CalcFrm"), parent)
{
    SetCaption(QStringLiteral("Расчет индивидуальных коэффициентов КВД"));
    BuildSharedComponents(QStringLiteral("clb"));

    gbDataSrc = new TGroupBox(this, QStringLiteral("gbDataSrc"), this);
    gbDataSrc->SetCaption(QStringLiteral("Исходные данные"));
    gbDataSrc->setFixedSize(270, 70);
    rbTemp = new TRadioButton(this, QStringLiteral("rbTemp"), gbDataSrc);
    rbTemp->SetCaption(QStringLiteral("Температура"));
    rbTemp->setGeometry(10, 20, 250, 20);
    rbResist = new TRadioButton(this, QStringLiteral("rbResist"), gbDataSrc);
    rbResist->SetCaption(QStringLiteral("Сопротивление"));
    rbResist->setGeometry(10, 42, 250, 20);
    // Temperature input is the default.
    rbTemp->SetChecked(true);
    connect(rbTemp, &TRadioButton::Click, this, &TCalcFrm::rbTempClick);
    // Both buttons share one handler, which refreshes the grid and the inputs.
    connect(rbResist, &TRadioButton::Click, this, &TCalcFrm::rbTempClick);

    const QStringList oldNames{QStringLiteral("edOldR0"), QStringLiteral("edOldA"), QStringLiteral("edOldB"),
                               QStringLiteral("edOldC")};
    gbOldCoef = new TGroupBox(this, QStringLiteral("gbOldCoef"), this);
    gbOldCoef->SetCaption(QStringLiteral("Исходные коэффициенты"));
    // The old group's labels are StaticText2 to 5; the new group's, below, are StaticText6 to 9.
    FillCoefficientGroup(gbOldCoef, 2, oldNames, OldCoefEdits);
    for (TEdit* edit : OldCoefEdits) {
        edit->SetHint(OldCoefHint);
        connect(edit, &TEdit::Change, this, [this] { InputChanged(); });
    }
    // Indexes follow the label order R0, A, B, C.
    edOldR0 = OldCoefEdits[0];
    edOldA = OldCoefEdits[1];
    edOldB = OldCoefEdits[2];
    edOldC = OldCoefEdits[3];

    GroupBox2->SetCaption(QStringLiteral("Рассчитанные коэффициенты"));
    const QStringList newNames{QStringLiteral("edNewR0"), QStringLiteral("edNewA"), QStringLiteral("edNewB"),
                               QStringLiteral("edNewC")};
    FillCoefficientGroup(GroupBox2, 6, newNames, CoefEdits);
    edNewR0 = CoefEdits[0];
    edNewA = CoefEdits[1];
    edNewB = CoefEdits[2];
    edNewC = CoefEdits[3];

    // The source and old-coefficient groups go at the top of the right column, in that order.
    RightColumn()->insertWidget(0, gbDataSrc);
    RightColumn()->insertWidget(1, gbOldCoef);
    OldCoefs.reserve(4);
    Coefs.reserve(4);

    LoadTranslation(DesignedInRussian());
    FormCreate();
}

void TCalcFrm::FillCoefficientGroup(TGroupBox* group, int firstLabel, const QStringList& editNames,
                                    std::vector<TEdit*>& edits)
{
    static const char* labels[] = {"R0 = ", "A = ", "B = ", "C = "};
    group->setFixedSize(270, 130);
    // Rows 26 px apart: the edit tops fall at 20, 46, 72 and 98.
    for (int i = 0; i < 4; ++i) {
        auto* label = new TStaticText(this, QStringLiteral("StaticText%1").arg(firstLabel + i), group);
        label->SetCaption(QString::fromLatin1(labels[i]));
        label->setGeometry(10, 24 + 26 * i, 40, 20);
        auto* edit = new TEdit(this, editNames[i], group);
        edit->setGeometry(54, 20 + 26 * i, 200, 24);
        edits.push_back(edit);
    }
}

void TCalcFrm::rbTempClick()
{
    // Repaints the grid so that column 3's header follows the input kind.
    Grid->viewport()->update();
    InputChanged();
}

bool TCalcFrm::CheckReadings()
{
    // Resistance readings need no old coefficients.
    if (!rbTemp->Checked())
        return true;
    const int bad = ReadCoefEdits(OldCoefEdits, OldCoefs);
    // A non-negative result is the first old-coefficient edit that failed to read; focus goes
    // there before the warning.
    if (bad >= 0) {
        OldCoefEdits[static_cast<size_t>(bad)]->setFocus();
        Warn(7);
        return false;
    }
    // Runs only once every old coefficient has been read.
    TempToResistance(Values, ToCvdCoefficients(OldCoefs));
    return true;
}

TFitResult TCalcFrm::FitCoefficients() const
{
    return FitCvd(TRef, Values);
}

QString TCalcFrm::FormatCoefficient(int index, double value) const
{
    // R0 gets four decimals (100.0123); A, B and C get five-digit scientific form (3.90830E-03).
    return CFormat(index == 0 ? u"%.4f" : u"%.5E", {value});
}

double TCalcFrm::PointTemperature(double value) const
{
    // Evaluates with the fitted coefficients, not the old ones.
    return CvdTemperature(value, ToCvdCoefficients(Coefs));
}

QString TCalcFrm::MaxErrorKey() const
{
    return QStringLiteral("IDS_3");
}

TCalibrationLayout TCalcFrm::FileLayout() const
{
    return ClbLayout;
}

QString TCalcFrm::ReadingName() const
{
    // When the input is temperature, the readings column is T in °C; otherwise the base names
    // apply.
    return rbTemp->Checked() ? QStringLiteral("T") : TFitCalculatorForm::ReadingName();
}

QString TCalcFrm::ReadingUnit() const
{
    return rbTemp->Checked() ? QStringLiteral("\u00B0C") : TFitCalculatorForm::ReadingUnit();
}

void TCalcFrm::SheetFromControls(TCalibrationSheet& sheet) const
{
    sheet.TemperatureInput = rbTemp->Checked();
    // The texts are saved as typed, unparsed.
    for (TEdit* edit : OldCoefEdits)
        sheet.OldCoefs << edit->Text();
}

void TCalcFrm::ControlsFromSheet(const TCalibrationSheet& sheet)
{
    (sheet.TemperatureInput ? rbTemp : rbResist)->SetChecked(true);
    for (size_t i = 0; i < OldCoefEdits.size(); ++i)
        OldCoefEdits[i]->SetText(sheet.OldCoefs.value(static_cast<qsizetype>(i)));
}
