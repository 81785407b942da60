#include "calc/CalculatorShells.h"

#include "i18n/TranslationComponents.h"

namespace {

TtrStoredProperties DesignedInRussian()
{
    TtrStoredProperties stored;
    stored.ActiveLanguage = 2;
    stored.Language = QStringLiteral("Russian");
    return stored;
}

} // namespace

TCalculatorShell::TCalculatorShell(const QString& formName, const QString& caption, QWidget* parent)
    : TToolForm(formName, parent)
{
    setWindowFlag(Qt::Window);
    SetCaption(caption);
}

void TCalculatorShell::LoadTranslation(const TtrStoredProperties& stored)
{
    BeginLoading();
    trLangLinked = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
    LoadStoredTranslation(*trLangLinked, stored);
    EndLoading();
}

void TCalculatorShell::Loaded()
{
    trLangLinked->FinishLoading();
}

TCalcFrm::TCalcFrm(QWidget* parent)
    : TCalculatorShell(QStringLiteral("CalcFrm"), QStringLiteral("Расчет индивидуальных коэффициентов КВД"), parent)
{
    LoadTranslation(DesignedInRussian());
}

TCalcTCFrm::TCalcTCFrm(QWidget* parent)
    : TCalculatorShell(QStringLiteral("CalcTCFrm"),
                       QStringLiteral("Tcouple TEMF and temperature calculation by the connected thermometer"), parent)
{
    LoadTranslation(TtrStoredProperties{});
}

TCalcPolyFrm::TCalcPolyFrm(QWidget* parent)
    : TCalculatorShell(QStringLiteral("CalcPolyFrm"), QStringLiteral("Расчет индивидуальных коэффициентов полинома"),
                       parent)
{
    LoadTranslation(DesignedInRussian());
}

TCalcRtdFrm::TCalcRtdFrm(QWidget* parent)
    : TCalculatorShell(QStringLiteral("CalcRtdFrm"),
                       QStringLiteral("RTD temperature calculation by the connected thermometer"), parent)
{
    LoadTranslation(TtrStoredProperties{});
}

void CreateCalculatorWindows(QWidget* parent)
{
    new TCalcFrm(parent);
    new TCalcTCFrm(parent);
    new TCalcPolyFrm(parent);
    new TCalcRtdFrm(parent);
}
