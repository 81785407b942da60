#pragma once
// The rules the Windows open and save dialogs apply around the bare question of DialogService:
// the default extension, the overwrite prompt and the must-exist checks.

#include "ui/DialogService.h"

#include <QString>

// The name with ".ext" added when its last path component has no extension; a trailing dot means
// "no extension" and is removed. An empty name or extension leaves the name unchanged.
QString AddDefaultExtension(const QString& fileName, const QString& defaultExt);

// Runs the dialog through the current service until the user gives an acceptable name or cancels:
// adds the default extension, and according to the options asks before overwriting an existing file
// (a "No" asks again), and reports a missing file or folder (then asks again). On acceptance the
// request holds the final name and the chosen filter index.
bool ExecuteFileDialog(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent = nullptr);
