#pragma once
// The four calculator windows as shells: each has its form name, its class name and its translation
// component, loaded from the window's stored data, so that the program creates all its windows as it
// will once the calculators exist. Their controls and calculations come with the calculators.

#include "i18n/StoredTranslation.h"
#include "ui/Form.h"

class TtrLangLinked;

class TCalculatorShell : public TToolForm {
    Q_OBJECT

public:
    TtrLangLinked* trLangLinked = nullptr;

protected:
    TCalculatorShell(const QString& formName, const QString& caption, QWidget* parent);
    // Called by each window's own constructor, where the window's class name is already its own: the
    // translation component created while loading, the stored values, the window's stored data.
    void LoadTranslation(const TtrStoredProperties& stored);
    void Loaded() override;
};

// Designed in Russian: its component is stored with language 2 active.
class TCalcFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcFrm")

public:
    explicit TCalcFrm(QWidget* parent = nullptr);
};

class TCalcTCFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcTCFrm")

public:
    explicit TCalcTCFrm(QWidget* parent = nullptr);
};

// Designed in Russian: its component is stored with language 2 active.
class TCalcPolyFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcPolyFrm")

public:
    explicit TCalcPolyFrm(QWidget* parent = nullptr);
};

class TCalcRtdFrm : public TCalculatorShell {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcRtdFrm")

public:
    explicit TCalcRtdFrm(QWidget* parent = nullptr);
};

// Creates TCalcFrm, TCalcTCFrm, TCalcPolyFrm and TCalcRtdFrm in this order, owned by parent.
void CreateCalculatorWindows(QWidget* parent);
