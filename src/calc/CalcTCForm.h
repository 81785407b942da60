#pragma once
// The thermocouple calculator: the chosen module converts an EMF at a cold-junction temperature into a
// temperature, and a temperature into an EMF, with its own thermocouple tables. Calculate rewrites its
// inputs in the user's notation with 2 (temperature) or 3 (EMF) decimals, or as many more as the typed
// number has: the same screen always asks the same question.

#include "calc/CalculatorShells.h"
#include "calc/ResultInputs.h"

#include <initializer_list>

#include <vector>

class TButton;
class TComboBox;
class TEdit;
class TStaticText;

class TCalcTCFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcTCFrm")

public:
    explicit TCalcTCFrm(TCalculatorHost& host, QWidget* parent = nullptr);

    // --- handlers ---
    // Rebuilds the module list and chooses its first module.
    void FormActivate() override;
    void CalcTempBtnClick();
    void CalcEmfBtnClick();

    // The module's answers: a number in the user's notation, else "---".
    void ShowTempResult(const QString& reply);
    void ShowEmfResult(const QString& reply);
    // Fixed notation with 2 (temperature) or 3 (EMF) decimals in the user's notation.
    static QString FormatTemp(double value);
    static QString FormatEmf(double value);

    // --- components ---
    TStaticText* StaticText8;
    TStaticText* stTCouple;
    TComboBox* cbTCouple;
    TStaticText* StaticText7;
    TComboBox* cbModule;
    TStaticText* StaticText1;
    TEdit* edTCold;
    TStaticText* StaticText2;
    TEdit* edEmf;
    TButton* CalcTempBtn;
    TStaticText* StaticText5;
    TEdit* edCalcTemp;
    TStaticText* StaticText3;
    TEdit* edTemp;
    TButton* CalcEmfBtn;
    TStaticText* StaticText6;
    TEdit* edCalcEmf;

    std::vector<unsigned> Modules;

private:
    unsigned ThermocoupleType() const;
    // What each result is asked for with: the module, the thermocouple and the texts of its input edits.
    QString RequestInputs(std::initializer_list<const TEdit*> edits) const;
    void InputChanged();

    ResultInputs m_temperature;
    ResultInputs m_emf;
};
