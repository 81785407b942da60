#pragma once
// The main window. It owns the components and the subject objects that do the work, and keeps every
// operation of the window as a one-line call into the object it belongs to:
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
#include "mainwin/ChannelTable.h"
#include "mainwin/ChartPanel.h"
#include "mainwin/Connection.h"
#include "mainwin/Console.h"
#include "mainwin/LogPage.h"
#include "mainwin/ModulePage.h"
#include "mainwin/ProgramSettings.h"
#include "mainwin/RecordFiles.h"
#include "mainwin/Recorder.h"
#include "protocol/Vrx.h"
#include "ui/Form.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CalculatorHandOver;
class ChannelGrid;
class HidDevice;
class QChar;
class QPainter;
class QRect;
class TAction;
class TAppStrings;
class TButton;
class TChart;
class TChartSeries;
class TCheckBox;
class TColorDialog;
class TComboBox;
class TCustomIniFile;
class TEdit;
class THidDeviceController;
class TGroupBox;
class TMemIniFile;
class TMemo;
class TMenuItem;
class TOpenDialog;
class TPageControl;
class TPanel;
class TPopupMenu;
class TProgressBar;
class TRecordView;
class TRichEdit;
class TSaveDialog;
class TScrollBar;
class TStaticText;
class TStatusBar;
class TStringGrid;
class TTabControl;
class TTabSheet;
class TTimer;
class TToolBar;
class TToolButton;
class TTrackBar;
class TValueListEditor;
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

    // --- components ---
    TToolBar* ToolBar1;
    TToolButton* RecordBtn;
    TToolButton* ClearBtn;
    TToolButton* ToolButton2;
    TToolButton* SaveGraphBtn;
    TToolButton* ExportCSVBtn;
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
    TSaveDialog* SaveDlg;
    TOpenDialog* OpenDlg;
    TSaveDialog* ExportDlg;
    TPageControl* Tabs;
    TTabSheet* GraphTab;
    TTabSheet* Table;
    TTabSheet* OptionsTab;
    TTabSheet* ClbLogTab;
    TTabSheet* ConsoleTab;
    TTabSheet* LogTab;
    TPanel* LeftPanel;
    TToolButton* ExpanderBtn;
    TStringGrid* GGrid;
    TMemo* NotesMemo;
    TChart* Chart;
    TTrackBar* TrackBar;
    TStaticText* stYScale;
    TCheckBox* cbYAuto;
    TCheckBox* cbXAuto;
    TScrollBar* ScrollBar;
    TToolButton* FrameBtn;
    TPopupMenu* FramePopup;
    TColorDialog* ColorDialog;
    TAction* PrintAction;
    TAction* CopyAction;
    TToolButton* ToolButton5;
    TRecordView* Memo;
    TMemo* edConsole;
    TAppStrings* AppStrings;
    TRichEdit* LogMemo;
    TStatusBar* StatusBar;
    TProgressBar* ProgressBar;
    TTimer* DataTimer;
    TTimer* AutosaveTimer;
    TTimer* OneShortConnectTimer;
    TTimer* StatisticTimer;
    TTimer* YAutoTimer;
    TTimer* PromptTimer;
    THidDeviceController* HidController;
    TtrLangDispatcher* trLangDispatcher;
    TtrLang* trLang_MainFrm;

    // --- components of the console page, the calibration page and the settings button ---
    TToolButton* SettingsBtn;

    // --- what the window is made of ---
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
    const ModulePageControls& modulePageControls() const { return m_modulePageControls; }
    const ModulePage& modulePage() const { return *m_modulePage; }
    TDateTime CurrentTime() const;

    // --- calculators ---
    // The four calculator windows, made after the settings dialog; the main window is their host.
    void SetCalculators(const TCalculatorWindows& windows);
    const TCalculatorWindows& Calculators() const { return m_calculators; }
    void CalcKVDBtnClick(TMenuItem* item);
    void ToolsBtnClick();
    std::vector<unsigned> GetKvluModuleNumbers() const override;
    void WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel) override;
    void CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf) override;
    void CalcEmf(unsigned module, unsigned type, const QString& temperature) override;
    void CalcRtd(unsigned module, unsigned equation, const QString& values) override;
    QString AppString(int index) const override;
    TCustomIniFile& SettingsFile() override;

    // --- start and close ---
    void FormCreate();
    // True when the window may close now (see RecordFiles::FormCloseQuery).
    bool FormCloseQuery();
    void FormClose();
    // Everything the settings file keeps, committed in one atomic write; a failure is shown.
    void WriteSettingsFile();
    // Writes the settings file once the changes of this pass of the event loop are all made.
    void ChannelSettingChanged();
    void LoadChannelSettings(const TCustomIniFile& ini);
    void SaveChannelSettings(TCustomIniFile& ini);

    // --- messages and log ---
    bool ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply);
    void WriteLog(const QString& text);
    void WriteLogError(const QString& text);

    void FillDevMenu();
    void SetConnected();
    void SetDisconnected();

    // --- recording ---
    void RecordBtnClick();

    // --- channel grid ---
    void BuildChannelRows();

    // --- console (MainFormConsolePages.cpp) ---
    Console& console() { return *m_console; }
    const Console& console() const { return *m_console; }

    // --- calibration page (MainFormConsolePages.cpp) ---
    CalibrationPage& calibrationPage() { return *m_calibration; }
    const CalibrationPageControls& calibrationPageControls() const { return m_calibrationPageControls; }
    const CalibrationPage& calibrationPage() const { return *m_calibration; }
    // Ctrl+Shift+Alt+L shows or hides the page.
    void ToggleCalibrationPage();

    // --- settings dialog (MainFormConsolePages.cpp) ---
    void SettingsBtnClick();

    // --- language, status bar, keys, pages (MainFormWindowRules.cpp) ---
    // Applies m_settings.En (English when true) to every window and refreshes the texts the window composes.
    void OnLangChange();
    // The status bar remembers where the left button was last pressed (its Tag, x in bar coordinates); a
    // click whose press was within the bar's last 50 pixels switches the language.
    void StatusBarMouseDown(Qt::MouseButton button, int x, int y);
    void StatusBarClick();
    // Status panel 2 takes what the other panels leave of the bar.
    void FormResize();
    // The window's own keys; it sees every key before the focused control and never swallows one.
    void FormKeyDown(int& key, Qt::KeyboardModifiers shift);
    // Page changes: the console page pauses recording while it is shown; the module settings page shows
    // its module when entered.
    void TabsChanging(bool& allowChange);
    void TabsChange();
    // Shows or hides the channel grid and the notes.
    void ExpanderBtnClick();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // The translation component finishes loading once every component exists.
    void Loaded() override;

private:
    void BuildComponents();
    void BuildPlotPage();
    void MakeSubjects();
    void WireEvents();
    void RecordingChanged(bool recording);
    void BuildModulePage();
    void MakeModulePage();
    void BuildStatusBar();
    void WireWindowRules();

    // The protocol engine and the modules of the connected instrument.
    Vrx m_protocol;
    ModuleMap m_modules;
    // The "App" values of the settings file that no subject object owns.
    AppSettings m_settings;
    MainFrmOptions m_options;
    // The settings file, read once at start; written when the window closes, and as soon as the user
    // changes a setting (the settings dialog, a channel's polling or colour), so that a crash loses none.
    std::unique_ptr<TMemIniFile> m_iniFile;
    LogPage m_log;
    ChannelTable m_channels;
    std::unique_ptr<DeviceLender> m_lender;
    std::unique_ptr<ChartPanel> m_chart;
    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Recorder> m_recorder;
    std::unique_ptr<ChannelGrid> m_grid;
    std::unique_ptr<RecordFiles> m_files;
    ModulePageControls m_modulePageControls;
    std::unique_ptr<ModulePage> m_modulePage;
    std::unique_ptr<CalculatorHandOver> m_handOver;
    TCalculatorWindows m_calculators;
    bool m_closed = false;
    bool m_settingsWriteDue = false;

    // --- console page, calibration page, settings button ---
    void BuildConsolePages();
    void MakeConsolePages();
    std::unique_ptr<Console> m_console;
    CalibrationPageControls m_calibrationPageControls;
    std::unique_ptr<CalibrationPage> m_calibration;
};
