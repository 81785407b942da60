#pragma once
// The settings dialog: the poll period, logging, detailed logging, autosave and its period, edited over
// the main window's values. It is made once, after the main window, and shown modally each time; OK
// applies its rules to the values, Cancel and Esc leave them alone. It writes no file: the main window
// writes the settings when it closes.

#include "ui/Form.h"

#include <QString>

struct AppSettings;
class TButton;
class TCheckBox;
class TEdit;
class TLabel;
class TSpinEdit;
class TtrLangLinked;

// The OK rules. The poll period: the text as a whole number (1000 when it is none) within 1000 to 100000.
int PollTimeFromText(const QString& text);
// The autosave period: the number the text's leading sign and digits make (0 when none) within 1 to 60.
int SaveTimeFromText(const QString& text);

class TSettingsFrm : public TDialogForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")

public:
    explicit TSettingsFrm(QWidget* parent = nullptr);
    ~TSettingsFrm() override;

    TLabel* Label1;
    TEdit* edPollingTime;
    TCheckBox* cbLogging;
    TCheckBox* cbDetailLog;
    TCheckBox* cbAutosave;
    TSpinEdit* edAutosaveTime;
    TLabel* Label2;
    TButton* OkBtn;
    TButton* CancelBtn;
    TtrLangLinked* trLangLinked;

    // Shows the dialog modally (ShowModal) over the values; mrOk or mrCancel.
    int EditSettings(AppSettings& settings);

    // The controls loaded from the values, each time the dialog is shown.
    void FormActivate();
    // Detailed logging can be chosen exactly while logging is on; its tick stays while it cannot.
    void cbLoggingClick();
    // Only Backspace and the digits reach the poll period.
    void edPollingTimeKeyPress(QChar& key);
    // Esc closes the dialog with Cancel; true when the key was taken.
    bool FormShortCut(int key);
    // Applies the rules to the values (poll period, logging, detailed logging, autosave period,
    // autosave) and closes the dialog with OK.
    void OkBtnClick();

protected:
    void Loaded() override;
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    AppSettings* m_settings = nullptr;
};

// The program's settings dialog (null before it exists and after it is gone).
extern TSettingsFrm* SettingsFrm;
