#include "mainwin/MainForm.h"

#include "base/LocaleFormats.h"
#include "hid/HidDeviceController.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ChannelRows.h"
#include "mainwin/RecordView.h"
#include "protocol/Helper.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/ClassRegistry.h"
#include "ui/Containers.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

TMainFrm* MainFrm = nullptr;

namespace {

TTimer* MakeTimer(TMainFrm* owner, const QString& name, int interval)
{
    auto* timer = new TTimer(owner, name, owner);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
}

// The texts the window takes from its translation component: the message list, the record button's
// caption (a message), and the grid's column headers (keys "IDS_25" to "IDS_29").
void ShowKeyedTexts(TMainFrm& window)
{
    const TtrLang& lang = *window.trLang_MainFrm;
    window.AppStrings->TakeLines(lang);
    window.RecordBtn->SetCaption(AppString(2));
    for (int col = ColPolling; col < GridColumnCount; ++col)
        window.GGrid->SetCells(col, 0, lang.GetTextOrDefault(QStringLiteral("IDS_%1").arg(25 + col - ColPolling)));
}

} // namespace

TMainFrm::TMainFrm(MainFrmOptions options, QWidget* parent)
    : TForm(QStringLiteral("MainFrm"), parent), Protocol(this, options.replyTimeoutMs), Options(std::move(options))
{
    MainFrm = this;
    ClassRegistry::RegisterClass(&TMainFrm::staticMetaObject);
    ClassRegistry::RegisterClass(&TAppStrings::staticMetaObject);
    BeginLoading();
    BuildComponents();
    trLangDispatcher = new TtrLangDispatcher(this, QStringLiteral("trLangDispatcher"));
    LoadStoredDispatcher(*trLangDispatcher);
    trLang_MainFrm = new TtrLang(this, QStringLiteral("trLang_MainFrm"));
    TtrStoredProperties stored;
    stored.LangDispatcher = QStringLiteral("trLangDispatcher");
    LoadStoredTranslation(*trLang_MainFrm, stored);
    EndLoading();
    ShowKeyedTexts(*this);
    RecordStart = CurrentTime();
    TimeOrigin = StartOfTheMonth(RecordStart);
    ChartMonthStart = TimeOrigin;
    InitProgramFormats();
    ExeDir = QCoreApplication::applicationDirPath();
    IniFilePath = Options.iniPath.isEmpty() ? IniPath() : Options.iniPath;
    FormCreate();
}

TMainFrm::~TMainFrm()
{
    // The engine lets go of its device before the controller destroys the devices.
    Protocol.SetDevice(nullptr);
    if (MainFrm == this)
        MainFrm = nullptr;
}

TDateTime TMainFrm::CurrentTime() const
{
    return Options.clock ? Options.clock() : Now();
}

void TMainFrm::BuildComponents()
{
    SetCaption(QStringLiteral("Vrx"));
    resize(1100, 700);

    ToolBar1 = new TToolBar(this, QStringLiteral("ToolBar1"), this);
    addToolBar(ToolBar1);
    RecordBtn = new TToolButton(this, QStringLiteral("RecordBtn"), ToolBar1);
    RecordBtn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    ToolBar1->addWidget(RecordBtn);
    AdaptersBtn = new TToolButton(this, QStringLiteral("AdaptersBtn"), ToolBar1);
    AdaptersBtn->SetCaption(QStringLiteral("Devices"));
    DevPopup = new TPopupMenu(this, QStringLiteral("DevPopup"), this);
    AdaptersBtn->setMenu(DevPopup);
    AdaptersBtn->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(AdaptersBtn);
    CalcBtn = new TToolButton(this, QStringLiteral("CalcBtn"), ToolBar1);
    CalcBtn->SetCaption(QStringLiteral("Tools"));
    CalcPopup = new TPopupMenu(this, QStringLiteral("CalcPopup"), this);
    CalcKVDBtn = new TMenuItem(this, QStringLiteral("CalcKVDBtn"), CalcPopup, this);
    CalcKVDBtn->SetCaption(QStringLiteral("Callendar-Van Dusen coefficients"));
    CalcPolyBtn = new TMenuItem(this, QStringLiteral("CalcPolyBtn"), CalcPopup, this);
    CalcPolyBtn->SetCaption(QStringLiteral("Polynomial coefficients"));
    CalcTempTC = new TMenuItem(this, QStringLiteral("CalcTempTC"), CalcPopup, this);
    CalcTempTC->SetCaption(QStringLiteral("Thermocouple calculator"));
    CalcTempRtd = new TMenuItem(this, QStringLiteral("CalcTempRtd"), CalcPopup, this);
    CalcTempRtd->SetCaption(QStringLiteral("Resistance thermometer calculator"));
    CalcBtn->setMenu(CalcPopup);
    CalcBtn->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(CalcBtn);
    OpenAction = new TAction(this, QStringLiteral("OpenAction"), this);
    OpenAction->SetCaption(QStringLiteral("Open"));
    ExportAction = new TAction(this, QStringLiteral("ExportAction"), this);
    ExportAction->SetCaption(QStringLiteral("Export"));

    Tabs = new TPageControl(this, QStringLiteral("Tabs"), this);
    setCentralWidget(Tabs);
    GraphTab = new TTabSheet(this, QStringLiteral("GraphTab"), Tabs);
    GraphTab->SetCaption(QStringLiteral("Plot"));
    Table = new TTabSheet(this, QStringLiteral("Table"), Tabs);
    Table->SetCaption(QStringLiteral("Table"));
    OptionsTab = new TTabSheet(this, QStringLiteral("OptionsTab"), Tabs);
    OptionsTab->SetCaption(QStringLiteral("Settings"));
    OptionsTab->SetTabVisible(false);
    ClbLogTab = new TTabSheet(this, QStringLiteral("ClbLogTab"), Tabs);
    ClbLogTab->SetCaption(QStringLiteral("Calibration"));
    ConsoleTab = new TTabSheet(this, QStringLiteral("ConsoleTab"), Tabs);
    ConsoleTab->SetCaption(QStringLiteral("Console"));
    LogTab = new TTabSheet(this, QStringLiteral("LogTab"), Tabs);
    LogTab->SetCaption(QStringLiteral("Log"));

    // Plot page: the grid on the left, the chart with its scale controls on the right.
    GGrid = new TStringGrid(this, QStringLiteral("GGrid"), GraphTab);
    GGrid->SetColCount(GridColumnCount);
    GGrid->SetRowCount(1);
    GGrid->SetDefaultRowHeight(20);
    const int widths[GridColumnCount] = {20, 20, 20, 50, 60, 70, 50, 85};
    int gridWidth = 4;
    for (int col = 0; col < GridColumnCount; ++col) {
        GGrid->SetColWidths(col, widths[col]);
        gridWidth += widths[col];
    }
    GGrid->setFixedWidth(gridWidth + 20);
    Chart = new TChart(GraphTab);
    Chart->setObjectName(QStringLiteral("Chart"));
    TrackBar = new TTrackBar(this, QStringLiteral("TrackBar"), GraphTab, Qt::Vertical);
    stYScale = new TStaticText(this, QStringLiteral("stYScale"), GraphTab);
    cbYAuto = new TCheckBox(this, QStringLiteral("cbYAuto"), GraphTab);
    cbYAuto->SetCaption(QStringLiteral("Auto"));
    ScrollBar = new TScrollBar(this, QStringLiteral("ScrollBar"), GraphTab);
    ScrollBar->SetMin(0);
    ScrollBar->SetMax(100);
    ScrollBar->SetPosition(100);
    FrameBtn = new TToolButton(this, QStringLiteral("FrameBtn"), GraphTab);
    FrameBtn->SetCaption(QStringLiteral("Frame"));
    FramePopup = new TPopupMenu(this, QStringLiteral("FramePopup"), this);
    const char* frames[] = {"5 minutes", "15 minutes", "30 minutes", "1 hour", "2 hours"};
    const char* frameItems[] = {"FramePopupItem", "N151", "N301", "N11", "N21"};
    for (int i = 0; i < FrameCount; ++i) {
        auto* item = new TMenuItem(this, QString::fromLatin1(frameItems[i]), FramePopup, this);
        item->SetCaption(QString::fromLatin1(frames[i]));
        item->SetRadioItem(true);
        item->SetTag(i);
    }
    FrameBtn->setMenu(FramePopup);
    FrameBtn->setPopupMode(QToolButton::InstantPopup);
    cbXAuto = new TCheckBox(this, QStringLiteral("cbXAuto"), GraphTab);
    cbXAuto->SetCaption(QStringLiteral("Whole record"));

    auto* scale = new QVBoxLayout;
    scale->addWidget(stYScale);
    scale->addWidget(TrackBar, 1);
    scale->addWidget(cbYAuto);
    auto* chartRow = new QHBoxLayout;
    chartRow->addWidget(Chart, 1);
    chartRow->addLayout(scale);
    auto* frameRow = new QHBoxLayout;
    frameRow->addWidget(ScrollBar, 1);
    frameRow->addWidget(FrameBtn);
    frameRow->addWidget(cbXAuto);
    auto* right = new QVBoxLayout;
    right->addLayout(chartRow, 1);
    right->addLayout(frameRow);
    auto* plot = new QHBoxLayout(GraphTab);
    plot->addWidget(GGrid);
    plot->addLayout(right, 1);

    Memo = new TRecordView(this, QStringLiteral("Memo"), Table);
    (new QVBoxLayout(Table))->addWidget(Memo);

    TabControl = new TTabControl(this, QStringLiteral("TabControl"), OptionsTab);
    ModuleGroupBox = new TGroupBox(this, QStringLiteral("ModuleGroupBox"), OptionsTab);
    auto* options = new QVBoxLayout(OptionsTab);
    options->addWidget(TabControl);
    options->addWidget(ModuleGroupBox, 1);

    edConsole = new TMemo(this, QStringLiteral("edConsole"), ConsoleTab);
    AppStrings = new TAppStrings(this);
    InsertComponent(AppStrings);
    (new QVBoxLayout(ConsoleTab))->addWidget(edConsole);

    LogMemo = new TRichEdit(this, QStringLiteral("LogMemo"), LogTab);
    LogMemo->SetReadOnly(true);
    LogMemo->SetWordWrap(false);
    // The log keeps the newest lines only, one block each, and nothing to undo.
    LogMemo->setMaximumBlockCount(MaxLogLines);
    LogMemo->setUndoRedoEnabled(false);
    QFont logFont(QStringLiteral("Courier New"));
    logFont.setStyleHint(QFont::Monospace);
    logFont.setPixelSize(13);
    logFont.setBold(true);
    LogMemo->setFont(logFont);
    (new QVBoxLayout(LogTab))->addWidget(LogMemo);

    StatusBar = new TStatusBar(this, QStringLiteral("StatusBar"), this);
    setStatusBar(StatusBar);
    StatusBar->AddPanel(200);
    StatusBar->AddPanel(420);
    StatusBar->AddPanel(300);

    DataTimer = MakeTimer(this, QStringLiteral("DataTimer"), 2000);
    AutosaveTimer = MakeTimer(this, QStringLiteral("AutosaveTimer"), 0);
    OneShortConnectTimer = MakeTimer(this, QStringLiteral("OneShortConnectTimer"), Options.connectDelayMs);
    StatisticTimer = MakeTimer(this, QStringLiteral("StatisticTimer"), 250);
    YAutoTimer = MakeTimer(this, QStringLiteral("YAutoTimer"), 3000);
    PromptTimer = MakeTimer(this, QStringLiteral("PromptTimer"), 200);

    HidController = new THidDeviceController(this);
    HidController->setObjectName(QStringLiteral("HidController"));
    InsertComponent(HidController);

    connect(RecordBtn, &QToolButton::clicked, this, [this] { RecordBtnClick(); });
    connect(DataTimer, &TTimer::Timer, this, [this] { DataTimerTimer(); });
    connect(OneShortConnectTimer, &TTimer::Timer, this, [this] { OneShortConnectTimerTimer(); });
    connect(TrackBar, &TTrackBar::Change, this, [this] { TrackBarChange(); });
    HidController->SetOnArrival([this](HidDevice* device) { HidControllerArrival(device); });
    HidController->SetOnRemoval([this](HidDevice* device) { HidControllerRemoval(device); });
    WireChannelGrid();
    WireChart();
}

void TMainFrm::Loaded()
{
    trLangDispatcher->FinishLoading();
    trLang_MainFrm->FinishLoading();
}

void TMainFrm::closeEvent(QCloseEvent* event)
{
    FormClose();
    event->accept();
}
