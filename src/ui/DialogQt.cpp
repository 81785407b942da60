/*
 * Implements the dialog service with Qt's standard dialogs and translates the program's
 * Windows-style requests to and from them. File requests map the bar-separated filter and the
 * 1-based filter index onto Qt name filters. Colours convert through the packed integer. Message
 * boxes map button sets, icons and default results to QMessageBox values and relabel their buttons
 * with fixed English words. Every answer goes back as one of the program's modal results, so
 * callers never see Qt's enum values.
 */
#include "ui/DialogQt.h"

#include "ui/DialogColor.h"
#include "ui/FileFilters.h"
#include "ui/Form.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPrintDialog>

namespace {

// Each set maps to the same buttons in Qt; the return after the switch covers a value outside the
// enumeration.
QMessageBox::StandardButtons QtButtons(TMsgButtons buttons)
{
    switch (buttons) {
    case TMsgButtons::OK:
        return QMessageBox::Ok;
    case TMsgButtons::OKCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case TMsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case TMsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case TMsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case TMsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The program's own words for its boxes' buttons (those of Windows, which its stored translation data
// keep in both languages), not Qt's, which follow Qt's translation.
QString ButtonWord(QMessageBox::StandardButton button)
{
    switch (button) {
    case QMessageBox::Ok:
        return QStringLiteral("OK");
    case QMessageBox::Cancel:
        return QStringLiteral("Cancel");
    case QMessageBox::Abort:
        return QStringLiteral("&Abort");
    case QMessageBox::Retry:
        return QStringLiteral("&Retry");
    case QMessageBox::Ignore:
        return QStringLiteral("&Ignore");
    case QMessageBox::Yes:
        return QStringLiteral("&Yes");
    case QMessageBox::No:
        return QStringLiteral("&No");
    default:
        return {};
    }
}

// Converts the value QMessageBox::exec returns into a modal result; any value not listed counts as
// mrCancel.
int ModalResult(int qtButton)
{
    switch (qtButton) {
    case QMessageBox::Ok:
        return mrOk;
    case QMessageBox::Cancel:
        return mrCancel;
    case QMessageBox::Abort:
        return mrAbort;
    case QMessageBox::Retry:
        return mrRetry;
    case QMessageBox::Ignore:
        return mrIgnore;
    case QMessageBox::Yes:
        return mrYes;
    case QMessageBox::No:
        return mrNo;
    default:
        return mrCancel;
    }
}

// The button that answers a modal result; none when no button does.
QMessageBox::StandardButton QtButton(int result)
{
    // Searches by running each candidate through ModalResult, so the two mappings agree by
    // construction; e.g. mrYes (6) finds QMessageBox::Yes.
    for (const QMessageBox::StandardButton button :
         {QMessageBox::Ok, QMessageBox::Cancel, QMessageBox::Abort, QMessageBox::Retry, QMessageBox::Ignore,
          QMessageBox::Yes, QMessageBox::No})
        if (ModalResult(button) == result)
            return button;
    return QMessageBox::NoButton;
}

// The button asked for when the set has it; otherwise the set's first, as in Windows.
QMessageBox::StandardButton DefaultButton(TMsgButtons buttons, int asked)
{
    // Example: YesNo with Default mrNo gives No; YesNo with mrOk finds Ok, which the set lacks, so
    // Yes is used; mrNone finds no button at all.
    const QMessageBox::StandardButton button = QtButton(asked);
    if (button != QMessageBox::NoButton && QtButtons(buttons).testFlag(button))
        return button;
    switch (buttons) {
    case TMsgButtons::OK:
    case TMsgButtons::OKCancel:
        return QMessageBox::Ok;
    case TMsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort;
    case TMsgButtons::YesNoCancel:
    case TMsgButtons::YesNo:
        return QMessageBox::Yes;
    case TMsgButtons::RetryCancel:
        return QMessageBox::Retry;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon QtIcon(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::None:
        return QMessageBox::NoIcon;
    case TMsgIcon::Error:
        return QMessageBox::Critical;
    case TMsgIcon::Warning:
        return QMessageBox::Warning;
    case TMsgIcon::Information:
        return QMessageBox::Information;
    case TMsgIcon::Confirmation:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Used only when a request has no caption; with no icon the caption is the application's display
// name.
QString DefaultCaption(TMsgIcon icon)
{
    switch (icon) {
    case TMsgIcon::None:
        break;
    case TMsgIcon::Error:
        return QStringLiteral("Error");
    case TMsgIcon::Warning:
        return QStringLiteral("Warning");
    case TMsgIcon::Information:
        return QStringLiteral("Information");
    case TMsgIcon::Confirmation:
        return QStringLiteral("Confirm");
    }
    return QGuiApplication::applicationDisplayName();
}

} // namespace

bool QtDialogService::AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent)
{
    // A fresh local dialog is built for each request from its title, folder and filters, and is
    // run modally with exec.
    QFileDialog dialog(parent, request.Title, request.InitialDir);
    const bool save = kind == TFileDialogKind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // The default extension, the must-exist checks and the overwrite prompt are ExecuteFileDialog's, the
    // same whichever service answers: an open dialog takes an existing file by its literal name before
    // trying the extension, which Qt's own suffix and existence rules would not allow.
    dialog.setFileMode(QFileDialog::AnyFile);
    // Without this, Qt would ask about replacing a file before ExecuteFileDialog's own checks ran,
    // and the user could be asked twice.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = QtNameFilters(request.Filter);
    if (!filters.isEmpty()) {
        dialog.setNameFilters(filters);
        // An index outside 1..filters.size(), e.g. 0 or 5 with three filters, falls back to the
        // first filter.
        const int index = request.FilterIndex >= 1 && request.FilterIndex <= filters.size() ? request.FilterIndex : 1;
        dialog.selectNameFilter(filters[index - 1]);
    }
    if (!request.FileName.isEmpty())
        dialog.selectFile(request.FileName);
    // A cancel, or an acceptance with nothing selected, returns before the request is touched, as
    // the service contract requires.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    request.FileName = dialog.selectedFiles().constFirst();
    // The chosen filter is found by its Qt text; if it is not in the list, FilterIndex keeps its
    // previous value.
    const qsizetype chosenFilter = filters.indexOf(dialog.selectedNameFilter());
    if (chosenFilter >= 0)
        request.FilterIndex = static_cast<int>(chosenFilter) + 1;
    return true;
}

bool QtDialogService::ChooseColor(int& color, QWidget* parent)
{
    // getColor returns an invalid colour on cancel, which is how a cancel is told apart from
    // choosing black (0).
    const QColor chosen = QColorDialog::getColor(ColorFromTColor(color), parent);
    if (!chosen.isValid())
        return false;
    color = TColorFromColor(chosen);
    return true;
}

bool QtDialogService::PrinterSetup(QPrinter& printer, QWidget* parent)
{
    // The dialog edits the printer in place, so nothing has to be copied back on acceptance.
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

int QtDialogService::MessageBox(const TMessageBoxRequest& request, QWidget* parent)
{
    // Example: an empty caption with the Warning icon gives "Warning", and with no icon gives the
    // application's display name.
    const QString caption = request.Caption.isEmpty() ? DefaultCaption(request.Icon) : request.Caption;
    QMessageBox box(QtIcon(request.Icon), caption, request.Text, QtButtons(request.Buttons), parent);
    // Every standard button is relabelled, so the box shows the program's words whatever language
    // Qt's translation uses.
    for (QAbstractButton* button : box.buttons())
        button->setText(ButtonWord(box.standardButton(button)));
    // Set after the box exists with its buttons, because the default has to be one of the buttons
    // in the box.
    box.setDefaultButton(DefaultButton(request.Buttons, request.Default));
    return ModalResult(box.exec());
}

int QtDialogService::ShowModal(TDialogForm& form)
{
    form.exec();
    // A form closed without any result set reports mrCancel, the same as a cancel.
    return form.ModalResult() != mrNone ? form.ModalResult() : mrCancel;
}
