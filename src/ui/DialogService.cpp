/*
 * Holds the process-wide dialog service. Current returns the installed service or a built-in Qt
 * one, and Install swaps the installed pointer without taking ownership.
 */
#include "ui/DialogService.h"

#include "ui/DialogQt.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace {

DialogService* installedService = nullptr;

} // namespace

bool DialogService::OpenDocument(const QString& fileName, QWidget*)
{
    // The name is made absolute first, because a file URL needs a full path.
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
}

DialogService& DialogService::Current()
{
    // Built on first use and kept for the rest of the run, so Current can always return a valid
    // reference.
    static QtDialogService qtService;
    return installedService ? *installedService : qtService;
}

DialogService* DialogService::Install(DialogService* service)
{
    DialogService* previous = installedService;
    installedService = service;
    return previous;
}
