#pragma once
// The rules the Windows open and save dialogs apply around the bare question of DialogService:
// the default extension, the overwrite prompt and the must-exist checks.

#include "ui/DialogService.h"

#include <QString>

#include <functional>

// The name with ".ext" added when its last path component has no extension; a trailing dot means
// "no extension" and is removed. An empty name or extension leaves the name unchanged.
QString AddDefaultExtension(const QString& fileName, const QString& defaultExt);

// The program's own check of a chosen name (the final one, extension added): false refuses it, after the
// check has told the user why, and the dialog asks again.
using TFileNameCheck = std::function<bool(const QString& fileName)>;

// Runs the dialog through the current service until the user gives an acceptable name or cancels:
// adds the default extension, reports a missing file or folder (then asks again), lets `canClose`
// refuse the name (then asks again), and according to the options asks before overwriting an existing
// file (a "No" asks again): a name the program refuses is never offered to be replaced. The overwrite
// question is Qt's file dialog's own, in the language of Qt's translation (i18n/QtTranslation.h). On
// acceptance the request holds the final name and the chosen filter index.
bool ExecuteFileDialog(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent = nullptr,
                       const TFileNameCheck& canClose = {});
