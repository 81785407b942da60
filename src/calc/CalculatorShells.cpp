/*
 * Holds the behaviour shared by the calculator windows. Activation triggers FormActivate, a plain
 * Esc closes the window, and module lists are filled from the host and read back by list position.
 */
#include "calc/CalculatorShells.h"

#include "calc/CalculatorHost.h"
#include "i18n/TranslationComponents.h"
#include "protocol/Helper.h"
#include "ui/ComboBox.h"
#include "ui/MessageBoxQueue.h"

#include <QKeyEvent>

TCalculatorShell::TCalculatorShell(TCalculatorHost& host, const QString& formName, QWidget* parent)
    : TToolForm(formName, parent), m_host(host)
{
    // Gives the window a top-level frame of its own, even though it has a parent.
    setWindowFlag(Qt::Window);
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
    // trLangLinked is dereferenced here; LoadTranslation creates it before EndLoading.
    trLangLinked->FinishLoading();
}

bool TCalculatorShell::event(QEvent* event)
{
    // FormActivate runs before the base class handles the activation.
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return TToolForm::event(event);
}

void TCalculatorShell::keyPressEvent(QKeyEvent* event)
{
    // Only a plain Esc closes the window; Shift+Esc and the like go on to the base handler.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        close();
        return;
    }
    TToolForm::keyPressEvent(event);
}

QString TCalculatorShell::AppString(int index) const
{
    return m_host.AppString(index);
}

std::vector<unsigned> TCalculatorShell::FillModuleList(TComboBox& combo) const
{
    std::vector<unsigned> modules = m_host.GetKvluModuleNumbers();
    combo.Items()->Clear();
    for (unsigned module : modules)
        combo.Items()->Add(IntToRoman(module));
    return modules;
}

bool TCalculatorShell::ChosenModule(const TComboBox& combo, const std::vector<unsigned>& modules, unsigned& module)
{
    const int index = combo.ItemIndex();
    // An index of -1 (no choice) or one past the vector's end returns false and leaves module
    // untouched.
    if (index < 0 || index >= static_cast<int>(modules.size()))
        return false;
    module = modules[static_cast<size_t>(index)];
    return true;
}

void TCalculatorShell::ShowMessage(const QString& text, TMsgIcon icon)
{
    ShowMessageBox({text, {}, icon, TMsgButtons::OK}, this);
}
