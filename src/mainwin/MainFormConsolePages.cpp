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

QFont CourierNew()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::Monospace);
    font.setBold(true);
    return font;
}

} // namespace

void TMainFrm::BuildConsolePages()
{
    SettingsBtn = new TToolButton(this, QStringLiteral("SettingsBtn"), ToolBar1);
    ToolBar1->addWidget(SettingsBtn);

    edConsole = new TMemo(this, QStringLiteral("edConsole"), ConsoleTab);
    edConsole->setFont(CourierNew());
    (new QVBoxLayout(ConsoleTab))->addWidget(edConsole);

    m_calibrationPageControls = BuildCalibrationPageControls(this, ClbLogTab, this);
}

void TMainFrm::MakeConsolePages()
{
    Console::Recording recording{[this] { return m_recorder->Recording(); }, [this] { RecordBtnClick(); }};
    m_console = std::make_unique<Console>(m_protocol, *edConsole, *PromptTimer, std::move(recording));
    m_calibration =
        std::make_unique<CalibrationPage>(m_protocol, m_modules, m_log, m_calibrationPageControls, this,
                                          [this](const QString& key) { return trLang_MainFrm->GetTextOrDefault(key); });

    connect(SettingsBtn, &QToolButton::clicked, this, [this] { SettingsBtnClick(); });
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
    m_recorder->HoldPolling();
    m_files->HoldAutosave();
    const AppSettings before = m_settings;
    if (SettingsFrm->EditSettings(m_settings) == mrOk) {
        m_recorder->SetPollPeriod(m_settings.PollTime);
        m_files->SetAutosave(m_settings.Autosave, m_settings.SaveTime);
        LogTab->SetTabVisible(m_settings.Log);
        // Kept at once: after a crash the next recording runs with what the user set.
        if (!(m_settings == before))
            WriteSettingsFile();
    }
    m_recorder->ResumePolling();
    m_files->UpdateAutosave();
}
