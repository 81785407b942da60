#pragma once
// The dialog service that shows real Qt dialogs: QFileDialog, QColorDialog, QPrintDialog, QMessageBox, and the
// program's dialog forms run modally.

#include "ui/DialogService.h"

class QtDialogService : public DialogService {
public:
    bool AskFileName(TFileDialogKind kind, TFileDialogRequest& request, QWidget* parent) override;
    bool ChooseColor(int& color, QWidget* parent) override;
    bool PrinterSetup(QPrinter& printer, QWidget* parent) override;
    int MessageBox(const TMessageBoxRequest& request, QWidget* parent) override;
    int ShowModal(TDialogForm& form) override;
};
