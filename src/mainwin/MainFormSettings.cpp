// The main window's start state from the settings file, the settings dialog, and the settings written
// when they change and when the window closes.

#include "mainwin/MainForm.h"

#include "base/IniFile.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ChartPanel.h"
#include "mainwin/SettingsForm.h"
#include "ui/Chart.h"
#include "ui/FormGeometry.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"
#include "ui/PageControl.h"
#include "ui/Timer.h"

#include <QDir>
#include <QTimer>

#include <stdexcept>
#include <utility>

void TMainFrm::FormCreate()
{
    LoadFormGeometry(*this, *m_iniFile);
    BuildChannelRows();
    LoadChannelSettings(*m_iniFile);

    m_settings = ReadAppSettings(*m_iniFile);
    OnLangChange();
    for (TMenuItem* item : {CalcTempTC, CalcTempRtd}) {
        item->SetEnabled(m_settings.CalcInstrument);
        item->SetVisible(m_settings.CalcInstrument);
    }
    ClbLogTab->SetTabVisible(false);
    m_recorder->SetPollPeriod(m_settings.PollTime);
    SetDisconnected();
    LogTab->SetTabVisible(m_settings.Log);
    m_files->SetAutosave(m_settings.Autosave, m_settings.SaveTime);
    m_connection->SetProductName(m_settings.ProductName);
    m_chart->Start(m_settings.MaxY, m_settings.RAxis, m_settings.Frame);
    m_channels.SetTrackedRow(0);

    TMemo* console = m_consolePageControls.edConsole;
    console->Lines()->Clear();
    console->SetColor(40 + 256 * 40 + 65536 * 40);
    m_console->Prompt();

    // From here on a channel's polling or colour is written to the settings file as soon as it changes.
    connect(&m_channels, &ChannelTable::SettingChanged, this, [this] { ChannelSettingChanged(); });
    TellUnreadableSettingsFile();
}

void TMainFrm::TellUnreadableSettingsFile()
{
    if (m_iniFile->ReadError().isEmpty())
        return;
    m_settingsWriteFailed = true;
    const QString& reason = m_iniFile->ReadReason().isEmpty() ? m_iniFile->ReadError() : m_iniFile->ReadReason();
    // From the event loop, once the window is on screen.
    ShowMessageBoxDeferred(SettingsFileMessage(QStringLiteral("IDS_122"), reason), {}, this);
}

TMessageBoxRequest TMainFrm::SettingsFileMessage(const QString& key, const QString& reason) const
{
    return {trLang_MainFrm->GetTextOrDefault(key) + QLatin1Char('\n') +
                QDir::toNativeSeparators(m_iniFile->FileName()) + QStringLiteral(": ") + reason,
            {},
            TMsgIcon::Error,
            TMsgButtons::OK};
}

void TMainFrm::LoadChannelSettings(const TCustomIniFile& ini)
{
    const ChannelSettings channels = ReadChannelSettings(ini);
    for (int i = 0; i < ChannelRowCount; ++i) {
        m_channels.SetPolled(i + 1, channels[i].Active);
        m_channels.SetColor(i + 1, channels[i].Color);
    }
}

void TMainFrm::SaveChannelSettings(TCustomIniFile& ini)
{
    ChannelSettings channels;
    for (int i = 0; i < ChannelRowCount; ++i) {
        channels[i].Active = m_channels.Polled(i + 1);
        channels[i].Color = m_channels.Color(i + 1);
    }
    WriteChannelSettings(ini, channels);
}

void TMainFrm::FormClose()
{
    if (m_closed)
        return;
    m_closed = true;
    WriteSettingsFile();
}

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
    m_files->ResumeAutosave();
}

void TMainFrm::WriteSettingsFile()
{
    m_settingsWriteDue = false;
    m_settings.RAxis = m_chart->ScaleStep();
    m_settings.Frame = m_chart->FrameIndex();
    m_settings.MaxY = m_chart->MaxY();
    try {
        SaveFormGeometry(*this, *m_iniFile);
        m_calculators.SaveGeometry();
        SaveChannelSettings(*m_iniFile);
        WriteAppSettings(*m_iniFile, m_settings);
        m_iniFile->UpdateFile();
        m_settingsWriteFailed = false;
    } catch (const EIniFileException& error) {
        // Told in the user's words once while the writes keep failing: every change (and the close) tries
        // again.
        if (std::exchange(m_settingsWriteFailed, true))
            return;
        ShowMessageBox(
            SettingsFileMessage(QStringLiteral("IDS_116"), error.Reason().isEmpty() ? error.Message() : error.Reason()),
            this);
    } catch (const std::invalid_argument& error) {
        ShowMessageBox({QString::fromUtf8(error.what()), {}, TMsgIcon::Error, TMsgButtons::OK}, this);
    }
}

void TMainFrm::ChannelSettingChanged()
{
    // A file opened sets every row at once: one write once the event loop has them all.
    if (std::exchange(m_settingsWriteDue, true))
        return;
    QTimer::singleShot(0, this, [this] {
        if (m_settingsWriteDue && !m_closed)
            WriteSettingsFile();
    });
}
