#pragma once
// The main window: it starts the program's work (settings file, grid rows and chart curves), accepts
// and connects instruments, discovers their modules, records the polled channels into the grid, the
// chart and the record, and writes the log page. It is the protocol engine's log.
//
// Reply handlers run inside the engine's dispatch; their message boxes are deferred until the dispatch
// has returned (MessageBoxQueue.h), so no nested event loop ever runs inside the engine.

#include "base/DateTime.h"
#include "mainwin/PollCycle.h"
#include "mainwin/ProgramSettings.h"
#include "protocol/Kvldef.h"
#include "protocol/Vrx.h"
#include "protocol/VrxLog.h"
#include "ui/Form.h"

#include <QByteArray>
#include <QColor>
#include <QString>

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <vector>

class HidDevice;
class QPainter;
class QRect;
class TAction;
class TAppStrings;
class TChart;
class TChartSeries;
class TCheckBox;
class TColorDialog;
class THidDeviceController;
class TGroupBox;
class TMemo;
class TMenuItem;
class TPageControl;
class TPopupMenu;
class TRecordView;
class TRichEdit;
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
class TtrLang;
class TtrLangDispatcher;

// What tests shorten or replace; the program uses the defaults.
struct MainFrmOptions {
    QString iniPath;                                    // empty: IniPath()
    unsigned replyTimeoutMs = Vrx::DefaultReplyTimeout; // the engine's reply time-out
    int connectDelayMs = 1000;                          // the one-shot connect timer
    std::function<TDateTime()> clock;                   // empty: the local time now
};

class TMainFrm : public TForm, public VrxLog {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TMainFrm")

public:
    // One polled channel: module 1-4, channel 1-3, grid row of its V row (the T row follows it).
    struct Tuple {
        unsigned module = 0;
        unsigned channel = 0;
        int row = 0;
    };

    // How far the module discovery of the present connection has come.
    enum class Discovery { Idle, Running, Done, Failed };

    // An instrument that comes back within this long of its removal is connected again at once.
    static constexpr double ReconnectMinutes = 10;
    // The tag bit of the last query of a poll cycle.
    static constexpr int LastOfCycle = static_cast<int>(0x80000000u);
    // Y scale steps of the track bar.
    static constexpr int ScaleSteps = 12;
    // Time frames of the frame menu: 5, 15, 30, 60 and 120 minutes.
    static constexpr int FrameCount = 5;
    // The log page keeps this many of the newest lines.
    static constexpr int MaxLogLines = 100000;

    explicit TMainFrm(MainFrmOptions options = {}, QWidget* parent = nullptr);
    ~TMainFrm() override;

    // --- the protocol engine's log ---
    bool DetailEnabled() const override;
    void AddLine(const QString& line, bool error) override;

    // --- start and close ---
    void FormCreate();
    void FormClose();
    void LoadChannelSettings(const QString& iniPath);
    void SaveChannelSettings(const QString& iniPath);
    void ApplyPollTime();
    void ApplySaveTime();

    // --- messages and log ---
    // False for status 0. Otherwise shows the failure (deferred: it may run inside a reply dispatch),
    // writes it as a red log line and returns true.
    bool ReportReplyError(int status, int timeoutMessage, int errorMessage, const QByteArray& reply);
    void WriteLog(const QString& text);
    void WriteLogError(const QString& text);

    // --- devices and connection ---
    void HidControllerArrival(HidDevice* device);
    void HidControllerRemoval(HidDevice* device);
    void FillDevMenu();
    void DevMenuItemClick(TMenuItem* item);
    void OneShortConnectTimerTimer();
    void SetConnected();
    void SetDisconnected();
    void ClearModules();

    // --- discovery ---
    void OnGetMState(int status, QByteArray& reply, int tag);
    void OnGetCfg(int status, QByteArray& reply, int tag);
    void OnGetIdn(int status, QByteArray& reply, int tag);

    // --- recording ---
    void RecordBtnClick();
    void InitTimeBase();
    void StartRecordTable();
    void DataTimerTimer();
    void OnMeas(int status, QByteArray& reply, int tag);

    // --- channel grid ---
    void GGridDrawCell(QPainter& canvas, int col, int row, const QRect& rect, int state);
    // Any button acts on the cell under the pointer (grid client coordinates).
    void GGridMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    bool GetTrackedRow(int& row) const;
    void SetTrackedRow(int row);
    // The curve of the tracked row; null when no row is tracked.
    TChartSeries* TrackedSeries() const;
    void ClearTracking();

    // --- chart ---
    // The mean and RMS deviation of a curve over the time range in view, and the times of the first and
    // last point counted; NaN when fewer than three points count.
    struct StatisticsResult {
        double Mean = std::numeric_limits<double>::quiet_NaN();
        double Rms = std::numeric_limits<double>::quiet_NaN();
        double Left = 0;
        double Right = 0;
    };
    // Length in days of a frame of the frame menu.
    static double FrameLengthOf(int frameIndex);
    void TrackBarChange();
    // Automatic Y switched on or off (starts or stops the automatic-Y timer).
    void cbYAutoClick();
    void YAutoTimerTimer();
    void FramePopupItemClick(TMenuItem* item);
    void cbXAutoClick();
    void ScrollBarChange();
    void ChartUndoZoom();
    void ChartClick();
    void UpdateTimeFormat();
    // The largest X of the shown curves; 0 when they hold no point.
    double LastX() const;
    void SeriesClick(TChartSeries* series, int valueIndex, Qt::MouseButton button);
    void StatisticTimerTimer();
    StatisticsResult CalcStatistics(const TChartSeries& series) const;
    // The index of the first point whose X is not below x; -1 when every X is below it.
    static int FindXIndex(const TChartSeries& series, double x);
    void PrintActionExecute();
    void CopyActionExecute();
    void AutoScroll();
    // The largest X of any curve, shown or hidden; 0 when no curve holds a point. A new recording on a
    // chart that is not empty continues from it.
    double LastPointX() const;
    // True when no curve, shown or hidden, holds a point.
    bool ChartEmpty() const;

    TDateTime CurrentTime() const;

    // --- components ---
    TToolBar* ToolBar1;
    TToolButton* RecordBtn;
    TToolButton* AdaptersBtn;
    TPopupMenu* DevPopup;
    TToolButton* CalcBtn;
    TPopupMenu* CalcPopup;
    TMenuItem* CalcKVDBtn;
    TMenuItem* CalcPolyBtn;
    TMenuItem* CalcTempTC;
    TMenuItem* CalcTempRtd;
    TAction* OpenAction;
    TAction* ExportAction;
    TPageControl* Tabs;
    TTabSheet* GraphTab;
    TTabSheet* Table;
    TTabSheet* OptionsTab;
    TTabSheet* ClbLogTab;
    TTabSheet* ConsoleTab;
    TTabSheet* LogTab;
    TStringGrid* GGrid;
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
    TTabControl* TabControl;
    TGroupBox* ModuleGroupBox;
    TMemo* edConsole;
    TAppStrings* AppStrings;
    TRichEdit* LogMemo;
    TStatusBar* StatusBar;
    TTimer* DataTimer;
    TTimer* AutosaveTimer;
    TTimer* OneShortConnectTimer;
    TTimer* StatisticTimer;
    TTimer* YAutoTimer;
    TTimer* PromptTimer;
    THidDeviceController* HidController;
    TtrLangDispatcher* trLangDispatcher;
    TtrLang* trLang_MainFrm;

    // --- members ---
    QString ExeDir;
    std::vector<HidDevice*> HidDevices;
    Vrx Protocol;
    bool Recording = false;
    TDateTime RecordStart = 0;
    TDateTime TimeOrigin = 0;
    // Day 1 of the month the chart's time base started in: the data lines count their days from it.
    TDateTime ChartMonthStart = 0;
    int TrackedRow = 0;
    int FrameIndex = 0;
    double FrameLength = 0;
    double FrameXMax = 1.0;
    double FrameXMin = 0.0;
    int ScrollPos = 0;
    std::map<unsigned, ModuleKvl> Modules;
    bool Modified = false;
    unsigned OptModule = 0;
    int OptChannel = 0;
    QString StatusText;
    QString RemovedSerial;
    TDateTime RemovedTime = 0;
    bool RemovedWhileRecording = false;
    PollCycle CycleResults;
    std::vector<Tuple> PolledChannels;
    bool En = true;
    bool CalcInstrument = false;
    QString ProductName;
    int PollTime = 2000;
    bool Log = false;
    bool DetailLog = false;
    bool Autosave = false;
    int SaveTime = 0;
    double YLimit = 15000;
    std::array<TChartSeries*, ChannelRowCount> Series{};
    // Text colour of each row's Result cell (0 black, 255 red), index = grid row.
    std::array<int, ChannelRowCount + 1> ResultColors{};

    // Counters kept between replies and ticks.
    int MStateTimeouts = 0;
    int MeasTimeouts = 0;
    int WatchdogCount = 0;
    size_t WatchdogPrevious = 0;
    Discovery DiscoveryState = Discovery::Idle;
    int PendingIdentities = 0;

protected:
    void closeEvent(QCloseEvent* event) override;
    // The translation component finishes loading once every component exists.
    void Loaded() override;

private:
    void BuildComponents();
    void WireChannelGrid();
    void WireChart();
    QColor CellBackground(int col, int row) const;
    void ApplyAutomaticY();
    // Sets the bottom axis to the frame of the chosen length.
    void ApplyFrame();
    void BuildChannelRows();
    void CreateSeries(int index);
    void AddChannelRow(int index);
    void ShowMessage(int message);
    void AppendLogLine(const QString& line, bool red);
    void DiscoveryFinished(Discovery outcome);
    void ResumeRecordingIfDue();
    bool RowPolled(int row) const;
    void SetResult(int row, double value, bool valid);

    MainFrmOptions Options;
    QString IniFilePath;
    bool Closed = false;
};

// The main window of the running program (null before it exists and after it is gone).
extern TMainFrm* MainFrm;
