#include "ui/Form.h"

TForm::TForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

TDialogForm::TDialogForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{}

TToolForm::TToolForm(const QString& formName, QWidget* parent) : TFormBase(formName, parent)
{
    setWindowFlag(Qt::Window);
}
