// The main window's console page, calibration page and settings button: their components, the subject
// objects behind them (Console, CalibrationPage) and the window's operations, each a call into one of
// them; and the window's side of the settings dialog.

#include "mainwin/MainForm.h"

#include "i18n/TranslationComponents.h"
#include "mainwin/SettingsForm.h"
#include "ui/Buttons.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/KeyEvents.h"
#include "ui/Memo.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QFont>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

QFont CourierNew(bool bold)
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(bold);
    return font;
}

} // namespace

void TMainFrm::BuildConsolePages()
{
    SettingsBtn = new TToolButton(this, QStringLiteral("SettingsBtn"), ToolBar1);
    ToolBar1->addWidget(SettingsBtn);

    edConsole = new TMemo(this, QStringLiteral("edConsole"), ConsoleTab);
    edConsole->setFont(CourierNew(true));
    (new QVBoxLayout(ConsoleTab))->addWidget(edConsole);

    GroupBox1 = new TGroupBox(this, QStringLiteral("GroupBox1"), ClbLogTab);
    ClbLogReadBtn = new TButton(this, QStringLiteral("ClbLogReadBtn"), GroupBox1);
    ClbLogDeleteBtn = new TButton(this, QStringLiteral("ClbLogDeleteBtn"), GroupBox1);
    auto* log = new QHBoxLayout(GroupBox1);
    log->addWidget(ClbLogReadBtn);
    log->addWidget(ClbLogDeleteBtn);
    GroupBox2 = new TGroupBox(this, QStringLiteral("GroupBox2"), ClbLogTab);
    ClbCoefReadBtn = new TButton(this, QStringLiteral("ClbCoefReadBtn"), GroupBox2);
    ClbCoefWriteBtn = new TButton(this, QStringLiteral("ClbCoefWriteBtn"), GroupBox2);
    auto* coefficients = new QHBoxLayout(GroupBox2);
    coefficients->addWidget(ClbCoefReadBtn);
    coefficients->addWidget(ClbCoefWriteBtn);
    ClbLogMemo = new TMemo(this, QStringLiteral("ClbLogMemo"), ClbLogTab);
    ClbLogMemo->SetReadOnly(true);
    ClbLogMemo->SetWordWrap(false);
    ClbLogMemo->setFont(CourierNew(false));
    auto* groups = new QHBoxLayout;
    groups->addWidget(GroupBox1);
    groups->addWidget(GroupBox2);
    groups->addStretch(1);
    auto* page = new QVBoxLayout(ClbLogTab);
    page->addLayout(groups);
    page->addWidget(ClbLogMemo, 1);

    SaveAllCoefDlg = new TSaveDialog(this, QStringLiteral("SaveAllCoefDlg"), this);
    SaveAllCoefDlg->SetDefaultExt(QStringLiteral("txt"));
    SaveAllCoefDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly);
    OpenAllCoefDlg = new TOpenDialog(this, QStringLiteral("OpenAllCoefDlg"), this);
    OpenAllCoefDlg->SetDefaultExt(QStringLiteral("txt"));
    OpenAllCoefDlg->SetOptions(ofFileMustExist | ofHideReadOnly);
}

void TMainFrm::MakeConsolePages()
{
    Console::Recording recording{[this] { return m_recorder->Recording(); }, [this] { RecordBtnClick(); }};
    m_console = std::make_unique<Console>(m_protocol, *edConsole, *PromptTimer, std::move(recording));
    CalibrationControls controls;
    controls.ClbLogMemo = ClbLogMemo;
    controls.Buttons = {ClbLogReadBtn, ClbLogDeleteBtn, ClbCoefReadBtn, ClbCoefWriteBtn};
    controls.SaveAllCoefDlg = SaveAllCoefDlg;
    controls.OpenAllCoefDlg = OpenAllCoefDlg;
    controls.Window = this;
    m_calibration =
        std::make_unique<CalibrationPage>(m_protocol, m_modules, m_log, std::move(controls),
                                          [this](const QString& key) { return trLang_MainFrm->GetTextOrDefault(key); });

    connect(PromptTimer, &TTimer::Timer, this, [this] { PromptTimerTimer(); });
    SetOnKeyDown(edConsole, [this](int& key, Qt::KeyboardModifiers shift) { edConsoleKeyDown(key, shift); });
    connect(ClbLogReadBtn, &QPushButton::clicked, this, [this] { ClbLogReadBtnClick(); });
    connect(ClbLogDeleteBtn, &QPushButton::clicked, this, [this] { ClbLogDeleteBtnClick(); });
    connect(ClbCoefReadBtn, &QPushButton::clicked, this, [this] { ClbCoefReadBtnClick(); });
    connect(ClbCoefWriteBtn, &QPushButton::clicked, this, [this] { ClbCoefWriteBtnClick(); });
    connect(SettingsBtn, &QToolButton::clicked, this, [this] { SettingsBtnClick(); });
}

// --- console ---

void TMainFrm::SetConsoleEnabled(bool connected)
{
    m_console->SetEnabled(connected);
}

void TMainFrm::ConsolePrompt()
{
    m_console->Prompt();
}

void TMainFrm::PromptTimerTimer()
{
    m_console->PromptTimerTimer();
}

void TMainFrm::edConsoleKeyDown(int& key, Qt::KeyboardModifiers shift)
{
    m_console->KeyDown(key, shift);
}

// --- calibration page ---

void TMainFrm::ClbLogReadBtnClick()
{
    m_calibration->ClbLogReadBtnClick();
}

void TMainFrm::ClbLogDeleteBtnClick()
{
    m_calibration->ClbLogDeleteBtnClick();
}

void TMainFrm::ClbCoefReadBtnClick()
{
    m_calibration->ClbCoefReadBtnClick();
}

void TMainFrm::ClbCoefWriteBtnClick()
{
    m_calibration->ClbCoefWriteBtnClick();
}

void TMainFrm::ToggleCalibrationPage()
{
    ClbLogTab->SetTabVisible(!ClbLogTab->TabVisible());
}

// --- settings dialog ---

// No poll cycle starts while the dialog is open; afterwards the timers run as recording and autosave say,
// their periods started anew.
void TMainFrm::SettingsBtnClick()
{
    if (!SettingsFrm)
        return;
    DataTimer->SetEnabled(false);
    AutosaveTimer->SetEnabled(false);
    const AppSettings before = m_settings;
    if (SettingsFrm->EditSettings(m_settings) == mrOk) {
        ApplyPollTime();
        ApplySaveTime();
        LogTab->SetTabVisible(m_settings.Log);
        // Kept at once: after a crash the next recording runs with what the user set.
        if (!(m_settings == before))
            WriteSettingsFile();
    }
    const bool recording = m_recorder->Recording();
    DataTimer->SetEnabled(recording);
    AutosaveTimer->SetEnabled(recording && m_settings.Autosave);
}
