#pragma once
// The main window: the builder and switchboard of the program. It makes its components in their stored
// order (each page's by the page's builder, which returns a struct of them), makes the subject objects
// that do the work and hands each its controls and its timer, and wires what passes between them; it
// keeps the window's own rules (keys, pages, status bar, language), the start and the close, and is the
// calculators' host. The subjects handle their own controls' events:
//
//   ChannelTable  the 24 measured quantities (polled, shown, tracked, colour, latest reading)
//   ChannelGrid   draws the table in the grid and turns clicks into changes of it
//   LogPage       the log page and the user's messages (the protocol engine's log)
//   Connection    device acceptance, the device list, reconnection, module discovery
//   Recorder      recording: the poll cycle, measurement replies, the watchdog, the record
//   ChartPanel    the chart: curves, scales, frames, following, statistics, printing
//   RecordFiles   saving, opening and exporting the record, the notes, the current file, clearing
//   ModulePage    the module settings page: a channel's settings read, edited and written back
//   Console       the console page: raw commands, replies, the command history
//   CalibrationPage  the calibration log, coefficient backup and restore
//
// Reply handlers run inside the engine's dispatch; their message boxes are deferred until the dispatch
// has returned (MessageBoxQueue.h), so no nested event loop ever runs inside the engine.

#include "base/DateTime.h"
#include "calc/CalculatorHost.h"
#include "calc/CalculatorWindows.h"
#include "mainwin/CalibrationPage.h"
#include "mainwin/ChartPanel.h"
#include "mainwin/Console.h"
#include "mainwin/LogPage.h"
#include "mainwin/ModulePage.h"
#include "mainwin/PlotPageControls.h"
#include "mainwin/RecordFiles.h"
#include "mainwin/TextPageControls.h"
#include "protocol/Vrx.h"
#include "session/ChannelTable.h"
#include "session/Connection.h"
#include "session/ProgramSettings.h"
#include "session/Recorder.h"
#include "ui/DialogService.h"
#include "ui/Form.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class CalculatorHandOver;
class ChannelGrid;
class TAction;
class TAppStrings;
class TCustomIniFile;
class THidDeviceController;
class TMemIniFile;
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TPopupMenu;
class TProgressBar;
class TSaveDialog;
class TStatusBar;
class TTabSheet;
class TTimer;
class TToolBar;
class TToolButton;
class TtrLang;
class TtrLangDispatcher;

// What tests shorten or replace; the program uses the defaults.
struct MainFrmOptions {
    QString iniPath;                                    // empty: IniPath()
    unsigned replyTimeoutMs = Vrx::DefaultReplyTimeout; // the engine's reply time-out
    int connectDelayMs = 1000;                          // the one-shot connect timer
    std::function<TDateTime()> clock;                   // empty: the local time now
    // Days on a clock that never steps; empty: the system's steady clock, or `clock` when that is set.
    std::function<double()> steadyClock;
    DeviceLender* lender = nullptr; // null: the window's HID controller
    QString autosaveDir;            // empty: AutosaveDir()
};

class TMainFrm : public TForm, public TCalculatorHost {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMainFrm")

public:
    explicit TMainFrm(MainFrmOptions options = {}, QWidget* parent = nullptr);
    ~TMainFrm() override;

    // --- the window's own components, in the order they are made ---
    TToolBar* ToolBar1;
    TToolButton* RecordBtn;
    TToolButton* ClearBtn;
    TToolButton* AdaptersBtn;
    TPopupMenu* DevPopup;
    TToolButton* ToolsBtn;
    TPopupMenu* ToolsPopup;
    TMenuItem* CalcKVDBtn;
    TMenuItem* CalcPolyBtn;
    TMenuItem* N1;
    TMenuItem* CalcTempTC;
    TMenuItem* CalcTempRtd;
    TAction* OpenAction;
    TAction* SaveAction;
    TAction* ExportAction;
    TToolButton* ToolButton2;
    TToolButton* SaveGraphBtn;
    TToolButton* ExportCSVBtn;
    TSaveDialog* SaveDlg;
    TOpenDialog* OpenDlg;
    TSaveDialog* ExportDlg;
    TAction* PrintAction;
    TAction* CopyAction;
    TToolButton* ToolButton5;
    TPageControl* Tabs;
    TTabSheet* GraphTab;
    TTabSheet* Table;
    TTabSheet* OptionsTab;
    TTabSheet* ClbLogTab;
    TTabSheet* ConsoleTab;
    TTabSheet* LogTab;
    TAppStrings* AppStrings;
    TStatusBar* StatusBar;
    TProgressBar* ProgressBar;
    TTimer* DataTimer;
    TTimer* AutosaveTimer;
    TTimer* OneShortConnectTimer;
    TTimer* StatisticTimer;
    TTimer* YAutoTimer;
    TTimer* PromptTimer;
    THidDeviceController* HidController;
    TToolButton* SettingsBtn;
    TtrLangDispatcher* trLangDispatcher;
    TtrLang* trLang_MainFrm;

    // --- the pages' components, as their builders made them ---
    const PlotPageControls& plotPageControls() const { return m_plotPageControls; }
    const RecordPageControls& recordPageControls() const { return m_recordPageControls; }
    const ModulePageControls& modulePageControls() const { return m_modulePageControls; }
    const LogPageControls& logPageControls() const { return m_logPageControls; }
    const ConsolePageControls& consolePageControls() const { return m_consolePageControls; }
    const CalibrationPageControls& calibrationPageControls() const { return m_calibrationPageControls; }

    // --- the subject objects and what they share ---
    Vrx& protocol() { return m_protocol; }
    ModuleMap& modules() { return m_modules; }
    const ModuleMap& modules() const { return m_modules; }
    AppSettings& settings() { return m_settings; }
    const AppSettings& settings() const { return m_settings; }
    ChannelTable& channelTable() { return m_channels; }
    const ChannelTable& channelTable() const { return m_channels; }
    LogPage& logPage() { return m_log; }
    Connection& connection() { return *m_connection; }
    const Connection& connection() const { return *m_connection; }
    Recorder& recorder() { return *m_recorder; }
    const Recorder& recorder() const { return *m_recorder; }
    ChartPanel& chartPanel() { return *m_chart; }
    const ChartPanel& chartPanel() const { return *m_chart; }
    ChannelGrid& channelGrid() { return *m_grid; }
    RecordFiles& recordFiles() { return *m_files; }
    const RecordFiles& recordFiles() const { return *m_files; }
    ModulePage& modulePage() { return *m_modulePage; }
    const ModulePage& modulePage() const { return *m_modulePage; }
    Console& console() { return *m_console; }
    const Console& console() const { return *m_console; }
    CalibrationPage& calibrationPage() { return *m_calibration; }
    const CalibrationPage& calibrationPage() const { return *m_calibration; }

    // --- start and close, the settings dialog ---
    // The settings file read into the window's start state; the window left disconnected.
    void FormCreate();
    // True when the window may close now (see RecordFiles::FormCloseQuery).
    bool FormCloseQuery();
    // Writes the settings file.
    void FormClose();
    // The settings dialog: no poll cycle and no automatic save starts while it is open; afterwards they
    // run as recording and autosave say, their periods started anew.
    void SettingsBtnClick();

    // --- the window's rules (MainFormWindowRules.cpp) ---
    // The button, Ctrl+R and every resumption: starts or stops recording, never while a record file is
    // read into the record or written out of it.
    void RecordBtnClick();
    // The status bar, the record button, the instrument calculators and the console as connected.
    void SetConnected();
    // Applies m_settings.En (English when true) to every window and refreshes the texts the window composes.
    void OnLangChange();
    // Ctrl+Shift+Alt+L shows or hides the calibration page.
    void ToggleCalibrationPage();
    // Status panel 2 takes what the other panels leave of the bar.
    void FormResize();

    // --- the calculators: the main window is their host ---
    // The four calculator windows, made after the settings dialog.
    void SetCalculators(const TCalculatorWindows& windows);
    const TCalculatorWindows& Calculators() const { return m_calculators; }
    // A calculator menu item or its key (Ctrl+1 to Ctrl+4): opens that calculator, unless disabled.
    void CalcKVDBtnClick(TMenuItem* item);
    std::vector<unsigned> GetKvluModuleNumbers() const override;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) override;
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) override;
    void CalcEmf(unsigned module, unsigned type, const QString& temperature) override;
    void CalcRtd(unsigned module, unsigned equation, const QString& values) override;
    QString AppString(int index) const override;
    TCustomIniFile& SettingsFile() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The translation component finishes loading once every component exists.
    void Loaded() override;

private:
    // --- building, making the subjects, wiring them (MainForm.cpp) ---
    void BuildComponents();
    void MakeSubjects();
    void WireEvents();
    TDateTime CurrentTime() const;
    void BuildChannelRows();
    void FillDevMenu();
    void RecordingChanged(bool recording);
    // The tools button opens the calculator checked in its menu.
    void ToolsBtnClick();

    // --- the settings file (MainFormSettings.cpp) ---
    // Everything the settings file keeps, committed in one atomic write. A failure is told when it
    // happens, once until a write succeeds again (each change tries again).
    void WriteSettingsFile();
    // A settings file that could not be read is told once, at start: the window shows the default
    // settings, and the file is left as it is (the later writes refuse it, and say nothing more).
    void TellUnreadableSettingsFile();
    // A message about the settings file in the interface language: the text of `key`, then the file and
    // the reason.
    TMessageBoxRequest SettingsFileMessage(const QString& key, const QString& reason) const;
    // Writes the settings file once the changes of this pass of the event loop are all made.
    void ChannelSettingChanged();
    void LoadChannelSettings(const TCustomIniFile& ini);
    void SaveChannelSettings(TCustomIniFile& ini);

    // --- the window's rules (MainFormWindowRules.cpp) ---
    void BuildStatusBar();
    void WireWindowRules();
    // Stops recording; the status bar, the record button, the instrument calculators, the module page and
    // the console as disconnected.
    void SetDisconnected();
    // The instrument of a recording interrupted by its removal is back: recording starts again, or, on the
    // console page, when the page is left.
    void ResumeInterruptedRecording();
    // The data were cleared or another record opened: a recording interrupted by a removal or paused by
    // the console page is not resumed into a record it was not writing.
    void ForgetInterruptedRecording();
    // The status bar remembers where the left button was last pressed (its Tag, x in bar coordinates); a
    // click whose press was within the bar's last 50 pixels switches the language.
    void StatusBarMouseDown(Qt::MouseButton button, int x, int y);
    void StatusBarClick();
    // The window's own keys; it sees every key before the focused control and never swallows one.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Page changes: the console page pauses recording while it is shown; the module settings page shows
    // its module when entered.
    void TabsChanging(bool& allowChange);
    void TabsChange();
    // Shows or hides the channel grid and the notes.
    void ExpanderBtnClick();

    // The protocol engine and the modules of the connected instrument.
    Vrx m_protocol;
    ModuleMap m_modules;
    // The "App" values of the settings file that no subject object owns.
    AppSettings m_settings;
    MainFrmOptions m_options;
    // The settings file, read once at start; written when the window closes, and as soon as the user
    // changes a setting (the settings dialog, a channel's polling or colour), so that a crash loses none.
    std::unique_ptr<TMemIniFile> m_iniFile;
    PlotPageControls m_plotPageControls;
    RecordPageControls m_recordPageControls;
    ModulePageControls m_modulePageControls;
    LogPageControls m_logPageControls;
    ConsolePageControls m_consolePageControls;
    CalibrationPageControls m_calibrationPageControls;
    LogPage m_log;
    ChannelTable m_channels;
    std::unique_ptr<DeviceLender> m_lender;
    std::unique_ptr<ChartPanel> m_chart;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<ChannelGrid> m_grid;
    std::unique_ptr<RecordFiles> m_files;
    std::unique_ptr<ModulePage> m_modulePage;
    std::unique_ptr<Console> m_console;
    std::unique_ptr<CalibrationPage> m_calibration;
    std::unique_ptr<CalculatorHandOver> m_handOver;
    TCalculatorWindows m_calculators;
    bool m_closed = false;
    bool m_settingsWriteDue = false;
    // The last write of the settings file failed, or the file could not be read, and the user was told.
    bool m_settingsWriteFailed = false;
};
