#pragma once
// The settings dialog's window. Its controls and their handling come with the dialog itself; until then
// the window exists so that the program creates its windows in their order, with its translation
// component loaded from the window's stored data.

#include "ui/Form.h"

class TtrLangLinked;

class TSettingsFrm : public TDialogForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")

public:
    explicit TSettingsFrm(QWidget* parent = nullptr);

    TtrLangLinked* trLangLinked;

protected:
    void Loaded() override;
};
