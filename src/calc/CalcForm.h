#pragma once
// The Callendar–Van Dusen calculator: fits the coefficients R0, A, B and C of a resistance thermometer
// to its calibration points, whose readings are resistances or the temperatures the instrument showed
// with the thermometer's old coefficients; keeps its data in `*.clb` files. Designed in Russian.

#include "calc/FitCalculatorForm.h"
#include "calibration/CallendarVanDusen.h"

class TRadioButton;

class TCalcFrm : public TFitCalculatorForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcFrm")

public:
    explicit TCalcFrm(TCalculatorHost& host, QWidget* parent = nullptr);

    // Both radio buttons: column 3's header follows the input kind.
    void rbTempClick();

    TGroupBox* gbDataSrc;
    TRadioButton* rbTemp;
    TRadioButton* rbResist;
    TGroupBox* gbOldCoef;
    TEdit* edOldR0;
    TEdit* edOldA;
    TEdit* edOldB;
    TEdit* edOldC;
    TEdit* edNewR0;
    TEdit* edNewA;
    TEdit* edNewB;
    TEdit* edNewC;

    std::vector<TEdit*> OldCoefEdits;
    std::vector<double> OldCoefs;

protected:
    bool CheckReadings() override;
    TFitResult FitCoefficients() const override;
    QString FormatCoefficient(int index, double value) const override;
    double PointTemperature(double value) const override;
    QString MaxErrorKey() const override;
    TCalibrationLayout FileLayout() const override;
    QString ReadingName() const override;
    QString ReadingUnit() const override;
    void SheetFromControls(TCalibrationSheet& sheet) const override;
    void ControlsFromSheet(const TCalibrationSheet& sheet) override;

private:
    // Four labelled coefficient edits (labels StaticText<firstLabel> onwards) in the group box.
    void FillCoefficientGroup(TGroupBox* group, int firstLabel, const QStringList& editNames,
                              std::vector<TEdit*>& edits);
};

// The coefficient vector of four values.
CvdCoefficients ToCvdCoefficients(const std::vector<double>& values);
