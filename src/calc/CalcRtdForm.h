#pragma once
// The resistance-thermometer calculator: the user picks an equation (Callendar–Van Dusen, ITS-90 or
// polynomial), types its coefficients and a resistance, and the chosen module computes the temperature.

#include "calc/CalculatorShells.h"
#include "calc/ResultInputs.h"

#include <vector>

class TButton;
class TComboBox;
class TGroupBox;
class TLabeledEdit;
class TStaticText;
class TStringGrid;

class TCalcRtdFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcRtdFrm")

public:
    explicit TCalcRtdFrm(TCalculatorHost& host, QWidget* parent = nullptr);

    // --- handlers ---
    // Applies the equation, rebuilds the module list and chooses its first module.
    void FormActivate() override;
    void GridMouseDown(bool doubleClick);
    void GridKeyDown(int& key, Qt::KeyboardModifiers shift);
    // The grid takes the equation's coefficient rows; values of the rows that remain stay.
    void cbTFunctionChange();
    void CalcTempBtnClick();
    void edRxKeyDown(int key);

    // The first coefficient row that is not a number, or -1; accepted texts are written back with a
    // decimal point.
    int CheckCoefs();
    bool CheckResistance();
    bool CheckInput();
    // The module's answer: a number shown with three decimals in the user's notation, else "---".
    void ShowResult(const QString& reply);

    // --- components ---
    TStaticText* StaticText4;
    TComboBox* cbTFunction;
    TStaticText* StaticText7;
    TComboBox* cbModule;
    TGroupBox* gbFactors;
    TStringGrid* Grid;
    TLabeledEdit* edRx;
    TButton* CalcTempBtn;
    TStaticText* StaticText8;
    TLabeledEdit* edTemp;

    std::vector<unsigned> Modules;

private:
    // The request's values: every coefficient, then the resistance, each after the one before and ", ".
    QString ValuesText() const;
    // What the temperature is asked for with: the module, the equation and the values.
    QString RequestInputs() const;

    ResultInputs m_temperature;
};
