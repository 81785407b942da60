/*
 * Constructs the three form kinds and gives TDialogForm its Windows-style modal handling; it also
 * finds a component through a "Form.Component" reference. Every way of closing a dialog leads to
 * SetModalResult, which ends the dialog through QDialog::done while it is visible.
 */
#include "ui/Form.h"

#include "ui/Buttons.h"
#include "ui/DialogService.h"

#include <QApplication>
#include <QKeyEvent>

TForm::TForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

TDialogForm::TDialogForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

void TDialogForm::SetModalResult(int result)
{
    m_modalResult = result;
    // While the form is hidden the result is only stored; mrNone never closes it.
    if (result != mrNone && isVisible())
        done(result);
}

int TDialogForm::ShowModal()
{
    // Resetting first means a result left from an earlier showing cannot close the new one at
    // once.
    m_modalResult = mrNone;
    return DialogService::Current().ShowModal(*this);
}

void TDialogForm::showEvent(QShowEvent* event)
{
    TFormBase::showEvent(event);
    if (m_activeControl)
        m_activeControl->setFocus();
}

void TDialogForm::keyPressEvent(QKeyEvent* event)
{
    // Plain Escape never reaches QDialog, so QDialog's own Escape-to-reject does not run; with no
    // visible, enabled Cancel button, Escape does nothing.
    if (event->key() != Qt::Key_Escape || event->modifiers() != Qt::NoModifier) {
        TFormBase::keyPressEvent(event);
        return;
    }
    for (TButton* button : findChildren<TButton*>()) {
        if (button->Cancel() && button->isVisible() && button->isEnabled()) {
            button->click();
            return;
        }
    }
}

void TDialogForm::reject()
{
    SetModalResult(mrCancel);
}

TToolForm::TToolForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{
    // The Qt::Window flag makes a parented QWidget a window of its own instead of a child drawn
    // inside its parent.
    setWindowFlag(Qt::Window);
}

QObject* FindGlobalComponent(const QString& reference)
{
    const qsizetype dot = reference.indexOf(u'.');
    // A reference without a dot, or one starting with a dot, gives null. So does a program without
    // a QApplication, because topLevelWidgets needs one.
    if (dot <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString formName = reference.left(dot);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* owner = dynamic_cast<const TComponentOwner*>(window);
        // The first window with a matching name decides the result, even when that window lacks
        // the component.
        if (owner && QString::compare(window->objectName(), formName, Qt::CaseInsensitive) == 0)
            return owner->FindComponent(reference.mid(dot + 1));
    }
    return nullptr;
}
