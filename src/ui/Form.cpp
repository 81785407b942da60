#include "ui/Form.h"

#include <QApplication>

TForm::TForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

TDialogForm::TDialogForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

TToolForm::TToolForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{
    setWindowFlag(Qt::Window);
}

QObject* FindGlobalComponent(const QString& reference)
{
    const qsizetype dot = reference.indexOf(u'.');
    if (dot <= 0 || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    const QString formName = reference.left(dot);
    for (QWidget* window : QApplication::topLevelWidgets()) {
        const auto* owner = dynamic_cast<const TComponentOwner*>(window);
        if (owner && QString::compare(window->objectName(), formName, Qt::CaseInsensitive) == 0)
            return owner->FindComponent(reference.mid(dot + 1));
    }
    return nullptr;
}
