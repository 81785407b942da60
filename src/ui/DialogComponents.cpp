/*
 * Builds the non-visual dialog components. Each constructor names the object and hands it to its
 * owner. Each Execute passes the stored settings to the current dialog service, which writes the
 * user's answer back into them. The open and save dialogs share one class and differ only in the
 * kind they pass to ExecuteFileDialog.
 */
#include "ui/DialogComponents.h"

#include "ui/DialogFiles.h"
#include "ui/PrinterService.h"

namespace {

// The object name set here is how the component is found by name; a null owner leaves the
// component unowned.
void Register(QObject* component, TComponentOwner* owner, const QString& name)
{
    component->setObjectName(name);
    if (owner)
        owner->InsertComponent(component);
}

} // namespace

TOpenDialog::TOpenDialog(TComponentOwner* owner, const QString& name, QObject* parent)
    : TOpenDialog(owner, name, parent, TFileDialogKind::Open)
{}

TOpenDialog::TOpenDialog(TComponentOwner* owner, const QString& name, QObject* parent, TFileDialogKind kind)
    : QObject(parent), m_kind(kind)
{
    Register(this, owner, name);
}

bool TOpenDialog::Execute(QWidget* parent)
{
    // m_request is passed by reference, but ExecuteFileDialog changes FileName and FilterIndex
    // only on acceptance, so a cancel leaves them as they were.
    return ExecuteFileDialog(m_kind, m_request, parent, m_canClose);
}

TSaveDialog::TSaveDialog(TComponentOwner* owner, const QString& name, QObject* parent)
    : TOpenDialog(owner, name, parent, TFileDialogKind::Save)
{}

TColorDialog::TColorDialog(TComponentOwner* owner, const QString& name, QObject* parent) : QObject(parent)
{
    Register(this, owner, name);
}

bool TColorDialog::Execute(QWidget* parent)
{
    return DialogService::Current().ChooseColor(m_color, parent);
}

TPrinterSetupDialog::TPrinterSetupDialog(TComponentOwner* owner, const QString& name, QObject* parent) : QObject(parent)
{
    Register(this, owner, name);
}

bool TPrinterSetupDialog::Execute(QWidget* parent)
{
    // The dialog works on the shared printer object from PrinterService, so the changes it makes
    // stay on that object.
    return DialogService::Current().PrinterSetup(PrinterService::Current().Printer(), parent);
}
