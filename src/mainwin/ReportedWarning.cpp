/*
 * Logs the text as an error, then shows it in a modal warning box with one OK button.
 */
#include "mainwin/ReportedWarning.h"

#include "session/Reporter.h"
#include "ui/MessageBoxQueue.h"

void ShowReportedWarning(Reporter& reporter, const QString& text, QWidget* window)
{
    reporter.WriteLogError(text);
    ShowMessageBox({text, {}, TMsgIcon::Warning, TMsgButtons::OK}, window);
}
