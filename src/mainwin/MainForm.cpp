/*
 * Builds the main window and ties its parts together. The constructor creates the components in
 * code and loads their stored translations. It then creates the page objects that take those
 * components by reference, wires signals between them, and opens the settings file before
 * FormCreate runs. The protocol engine and the log page are members shared by the pages; the
 * connection, recorder, chart, grid, file handling, console and calibration live in unique
 * pointers made in MakeSubjects. Device events from the HID controller go to the connection, whose
 * signals then drive the recorder, the device menu and the status bar.
 */
#include "mainwin/MainForm.h"

#include "base/IniFile.h"
#include "base/LocaleFormats.h"
#include "hid/HidDeviceController.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StoredTranslation.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/CalculatorHandOver.h"
#include "mainwin/ChannelGrid.h"
#include "mainwin/ChartPanel.h"
#include "mainwin/RecordButton.h"
#include "mainwin/RecordView.h"
#include "mainwin/ReportedWarning.h"
#include "protocol/Helper.h"
#include "session/ChannelRows.h"
#include "session/Recorder.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/ClassRegistry.h"
#include "ui/Containers.h"
#include "ui/DialogComponents.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/MessageBoxQueue.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <QCloseEvent>

#include <chrono>

namespace {

// Every timer is created disabled, so none ticks before the object that takes it has been built
// and enables it; the window is both its owner and its parent.
TTimer* MakeTimer(TMainFrm* owner, const QString& name, int interval)
{
    auto* timer = new TTimer(owner, name, owner);
    timer->SetEnabled(false);
    timer->SetInterval(interval);
    return timer;
}

// The program's devices come from the window's HID controller.
class ControllerLender : public DeviceLender {
public:
    explicit ControllerLender(THidDeviceController& controller) : m_controller(controller) {}

    HidDevice* CheckOut(const QString& productName) override
    {
        // CheckOutByProductName fills `device` through its first argument; when the lookup fails,
        // the caller gets null instead of whatever the pointer held.
        HidDevice* device = nullptr;
        return m_controller.CheckOutByProductName(device, productName) ? device : nullptr;
    }
    void CheckIn(HidDevice* device) override { m_controller.CheckIn(device); }

private:
    THidDeviceController& m_controller;
};

} // namespace

// The steps run in a fixed order. Components must exist before the stored translation loads into
// them between BeginLoading and EndLoading. MakeSubjects needs those components, WireEvents needs
// the subjects, and FormCreate runs last, once the settings file is open.
TMainFrm::TMainFrm(MainFrmOptions options, QWidget* parent)
    : TForm(QStringLiteral("MainFrm"), parent),
      m_protocol(&m_log, options.replyTimeoutMs),
      m_options(std::move(options)),
      m_log(
          m_settings, [this] { return CurrentTime(); }, this)
{
    ClassRegistry::RegisterClass(&TMainFrm::staticMetaObject);
    ClassRegistry::RegisterClass(&TAppStrings::staticMetaObject);
    BeginLoading();
    BuildComponents();
    trLangDispatcher = new TtrLangDispatcher(this, QStringLiteral("trLangDispatcher"));
    LoadStoredDispatcher(*trLangDispatcher);
    trLang_MainFrm = new TtrLang(this, QStringLiteral("trLang_MainFrm"));
    TtrStoredProperties stored;
    stored.LangDispatcher = QStringLiteral("trLangDispatcher");
    // Every component takes its designed text from the stored data, English included.
    stored.ForceLangUpdate = true;
    LoadStoredTranslation(*trLang_MainFrm, stored);
    EndLoading();
    MakeSubjects();
    WireEvents();
    WireWindowRules();
    InitProgramFormats();
    // An ini path given in the options overrides the default one from IniPath; the file made here
    // is what SettingsFile hands out.
    m_iniFile = std::make_unique<TMemIniFile>(m_options.iniPath.isEmpty() ? IniPath() : m_options.iniPath);
    FormCreate();
}

TMainFrm::~TMainFrm()
{
    // The engine, a member, lets go of its device (calling no handler) before the controller, a child
    // component, destroys the devices.
}

TDateTime TMainFrm::CurrentTime() const
{
    // An injected clock replaces Now, so every stamp and record time the window passes on can be
    // driven from outside.
    return m_options.clock ? m_options.clock() : Now();
}

void TMainFrm::BuildComponents()
{
    resize(1100, 700);

    ToolBar1 = new TToolBar(this, QStringLiteral("ToolBar1"), this);
    addToolBar(ToolBar1);
    RecordBtn = new TToolButton(this, QStringLiteral("RecordBtn"), ToolBar1);
    ToolBar1->addWidget(RecordBtn);
    ClearBtn = new TToolButton(this, QStringLiteral("ClearBtn"), ToolBar1);
    ToolBar1->addWidget(ClearBtn);
    ToolBar1->addSeparator();
    AdaptersBtn = new TToolButton(this, QStringLiteral("AdaptersBtn"), ToolBar1);
    DevPopup = new TPopupMenu(this, QStringLiteral("DevPopup"), this);
    AdaptersBtn->setMenu(DevPopup);
    AdaptersBtn->setPopupMode(QToolButton::InstantPopup);
    ToolBar1->addWidget(AdaptersBtn);
    ToolsBtn = new TToolButton(this, QStringLiteral("ToolsBtn"), ToolBar1);
    ToolsPopup = new TPopupMenu(this, QStringLiteral("ToolsPopup"), this);
    CalcKVDBtn = new TMenuItem(this, QStringLiteral("CalcKVDBtn"), ToolsPopup, this);
    CalcPolyBtn = new TMenuItem(this, QStringLiteral("CalcPolyBtn"), ToolsPopup, this);
    N1 = new TMenuItem(this, QStringLiteral("N1"), ToolsPopup, this);
    N1->SetCaption(QStringLiteral("-"));
    N1->SetTag(-1);
    CalcTempTC = new TMenuItem(this, QStringLiteral("CalcTempTC"), ToolsPopup, this);
    CalcTempRtd = new TMenuItem(this, QStringLiteral("CalcTempRtd"), ToolsPopup, this);
    // The four calculator items get tags 0 to 3 in this order, so Ctrl+1 belongs to CalcKVDBtn and
    // Ctrl+4 to CalcTempRtd (Key_1 + 3). The separator N1 keeps tag -1 and is left out of the
    // loop. OpenCalculator later receives these tags as the calculator index.
    int tag = 0;
    for (TMenuItem* item : {CalcKVDBtn, CalcPolyBtn, CalcTempTC, CalcTempRtd}) {
        item->SetRadioItem(true);
        item->SetTag(tag);
        // The window's key handler opens the calculators; the menu only shows the keys (and takes them
        // while it is open).
        item->setShortcut(QKeySequence(Qt::CTRL | static_cast<Qt::Key>(Qt::Key_1 + tag)));
        item->setShortcutContext(Qt::WidgetShortcut);
        ++tag;
    }
    ToolsBtn->setMenu(ToolsPopup);
    ToolsBtn->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar1->addWidget(ToolsBtn);
    OpenAction = new TAction(this, QStringLiteral("OpenAction"), this);
    OpenAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    SaveAction = new TAction(this, QStringLiteral("SaveAction"), this);
    SaveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    ExportAction = new TAction(this, QStringLiteral("ExportAction"), this);
    ExportAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    ToolButton2 = new TToolButton(this, QStringLiteral("ToolButton2"), ToolBar1);
    ToolButton2->SetAction(OpenAction);
    ToolBar1->addWidget(ToolButton2);
    // The toolbar's Save always asks for the file; Ctrl+S saves to the current one.
    SaveGraphBtn = new TToolButton(this, QStringLiteral("SaveGraphBtn"), ToolBar1);
    ToolBar1->addWidget(SaveGraphBtn);
    ExportCSVBtn = new TToolButton(this, QStringLiteral("ExportCSVBtn"), ToolBar1);
    ExportCSVBtn->SetAction(ExportAction);
    ToolBar1->addWidget(ExportCSVBtn);
    SaveDlg = new TSaveDialog(this, QStringLiteral("SaveDlg"), this);
    SaveDlg->SetDefaultExt(QStringLiteral("vrx"));
    SaveDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist);
    OpenDlg = new TOpenDialog(this, QStringLiteral("OpenDlg"), this);
    OpenDlg->SetDefaultExt(QStringLiteral("vrx"));
    OpenDlg->SetOptions(ofHideReadOnly | ofFileMustExist);
    ExportDlg = new TSaveDialog(this, QStringLiteral("ExportDlg"), this);
    ExportDlg->SetDefaultExt(QStringLiteral("csv"));
    ExportDlg->SetOptions(ofOverwritePrompt | ofHideReadOnly | ofPathMustExist);
    PrintAction = new TAction(this, QStringLiteral("PrintAction"), this);
    PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    CopyAction = new TAction(this, QStringLiteral("CopyAction"), this);
    // The print button runs Print; its drop-down also offers Copy, which has no shortcut (the console
    // needs Ctrl+C).
    ToolButton5 = new TToolButton(this, QStringLiteral("ToolButton5"), ToolBar1);
    ToolButton5->SetAction(PrintAction);
    ToolButton5->addAction(CopyAction);
    ToolButton5->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar1->addWidget(ToolButton5);

    Tabs = new TPageControl(this, QStringLiteral("Tabs"), this);
    setCentralWidget(Tabs);
    GraphTab = new TTabSheet(this, QStringLiteral("GraphTab"), Tabs);
    Table = new TTabSheet(this, QStringLiteral("Table"), Tabs);
    // The module settings page is complete but never shown.
    OptionsTab = new TTabSheet(this, QStringLiteral("OptionsTab"), Tabs);
    OptionsTab->SetTabVisible(false);
    ClbLogTab = new TTabSheet(this, QStringLiteral("ClbLogTab"), Tabs);
    ConsoleTab = new TTabSheet(this, QStringLiteral("ConsoleTab"), Tabs);
    LogTab = new TTabSheet(this, QStringLiteral("LogTab"), Tabs);

    // Each page's controls are built onto its tab sheet here; the objects that drive them are made
    // later in MakeSubjects and get these controls by reference.
    m_plotPageControls = BuildPlotPageControls(this, GraphTab, this);
    m_recordPageControls = BuildRecordPageControls(this, Table);
    m_modulePageControls = BuildModulePageControls(this, OptionsTab, this);

    AppStrings = new TAppStrings(this);
    InsertComponent(AppStrings);

    m_logPageControls = BuildLogPageControls(this, LogTab);

    BuildStatusBar();

    // All timers are made here, before the subjects that take them by reference. PromptTimer's 200
    // ms is the delay after which the console writes its prompt.
    DataTimer = MakeTimer(this, QStringLiteral("DataTimer"), 2000);
    AutosaveTimer = MakeTimer(this, QStringLiteral("AutosaveTimer"), 0);
    OneShortConnectTimer = MakeTimer(this, QStringLiteral("OneShortConnectTimer"), m_options.connectDelayMs);
    StatisticTimer = MakeTimer(this, QStringLiteral("StatisticTimer"), 250);
    YAutoTimer = MakeTimer(this, QStringLiteral("YAutoTimer"), 3000);
    PromptTimer = MakeTimer(this, QStringLiteral("PromptTimer"), 200);

    HidController = new THidDeviceController(this);
    HidController->setObjectName(QStringLiteral("HidController"));
    InsertComponent(HidController);

    SettingsBtn = new TToolButton(this, QStringLiteral("SettingsBtn"), ToolBar1);
    ToolBar1->addWidget(SettingsBtn);
    m_consolePageControls = BuildConsolePageControls(this, ConsoleTab);
    m_calibrationPageControls = BuildCalibrationPageControls(this, ClbLogTab, this);
}

void TMainFrm::MakeSubjects()
{
    const PlotPageControls& plot = m_plotPageControls;
    // The log is attached first, so lines written while the other subjects are built are kept
    // rather than dropped.
    m_log.Attach(m_logPageControls.LogMemo);
    const auto now = [this] { return CurrentTime(); };
    // A lender from the options takes the place of the HID controller's. Only without one is a
    // ControllerLender made, and `lender` below picks whichever of the two exists.
    if (!m_options.lender)
        m_lender = std::make_unique<ControllerLender>(*HidController);
    // Construction order follows the references: the chart comes before the recorder and grid that
    // draw into it, and the recorder before the grid, files and console that use it.
    m_chart = std::make_unique<ChartPanel>(plot, *YAutoTimer, *StatisticTimer, *StatusBar, m_channels, m_log);
    DeviceLender& lender = m_options.lender ? *m_options.lender : *m_lender;
    m_connection = std::make_unique<Connection>(m_protocol, m_modules, lender, *OneShortConnectTimer, m_log, now);
    // The steady clock counts days as a double. It is the options' steady clock if given, else the
    // injected wall clock, else steady_clock's time converted to days, so 12 hours since its epoch
    // read 0.5.
    std::function<double()> steady = m_options.steadyClock;
    if (!steady && m_options.clock)
        steady = m_options.clock;
    if (!steady)
        steady = [] {
            return std::chrono::duration<double, std::ratio<86400>>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        };
    m_recorder =
        std::make_unique<Recorder>(m_protocol, m_modules, m_channels, *m_chart, *DataTimer, m_log, now, steady);
    m_grid = std::make_unique<ChannelGrid>(*plot.GGrid, *plot.ColorDialog, m_channels, *m_chart, *m_recorder);
    m_handOver = std::make_unique<CalculatorHandOver>(
        m_protocol,
        CalculatorHandOver::Services{
            [this]() -> const ModuleMap& { return m_modules; },
            [this](int status, int timeoutMessage, int errorMessage, const QByteArray& reply) {
                return m_log.ReportReplyError(status, timeoutMessage, errorMessage, reply);
            },
            [this](int index) { m_log.ShowMessage(index); },
            [this](int index) {
                return ShowMessageBox({::AppString(index), {}, TMsgIcon::Confirmation, TMsgButtons::YesNo}, this);
            },
            [this] { ShowReportedWarning(m_log, trLang_MainFrm->GetTextOrDefault(QStringLiteral("IDS_128")), this); }});
    // The record view gets the address of the recorder's own record, the same record the file
    // handling below works on.
    m_recordPageControls.Memo->SetRecord(&m_recorder->Record());
    RecordFiles::Services services;
    services.text = [this](const QString& key) { return trLang_MainFrm->GetTextOrDefault(key); };
    services.clearLog = [this] { m_log.Clear(); };
    services.now = now;
    services.autosaveDir = [this] { return m_options.autosaveDir.isEmpty() ? AutosaveDir() : m_options.autosaveDir; };
    services.steady = std::move(steady);
    m_files = std::make_unique<RecordFiles>(
        RecordFilesControls{this, SaveDlg, OpenDlg, ExportDlg, plot.NotesMemo, ProgressBar, AutosaveTimer},
        m_recorder->Record(), *m_chart, m_channels, *m_recorder, m_log, std::move(services));
    m_modulePage = std::make_unique<ModulePage>(m_modulePageControls, m_protocol, m_modules, m_log);
    // The console reads the recorder's state and toggles it through the record button's handler,
    // so pausing for the console page takes the same path as a click.
    Console::Recording recording{[this] { return m_recorder->Recording(); }, [this] { RecordBtnClick(); }};
    m_console =
        std::make_unique<Console>(m_protocol, *m_consolePageControls.edConsole, *PromptTimer, std::move(recording));
    m_calibration =
        std::make_unique<CalibrationPage>(m_protocol, m_modules, m_log, m_calibrationPageControls, this,
                                          [this](const QString& key) { return trLang_MainFrm->GetTextOrDefault(key); });
}

void TMainFrm::WireEvents()
{
    connect(m_connection.get(), &Connection::ModuleIdentified, m_modulePage.get(), &ModulePage::ModuleIdentified);
    connect(m_connection.get(), &Connection::ModulesCleared, m_modulePage.get(), &ModulePage::ModulesCleared);
    connect(RecordBtn, &QToolButton::clicked, this, [this] { RecordBtnClick(); });
    connect(SettingsBtn, &QToolButton::clicked, this, [this] { SettingsBtnClick(); });
    connect(ClearBtn, &QToolButton::clicked, m_files.get(), &RecordFiles::ClearBtnClick);
    connect(SaveGraphBtn, &QToolButton::clicked, m_files.get(), &RecordFiles::SaveGraphBtnClick);
    connect(SaveAction, &QAction::triggered, m_files.get(), &RecordFiles::SaveActionExecute);
    connect(OpenAction, &QAction::triggered, m_files.get(), &RecordFiles::OpenActionExecute);
    connect(ExportAction, &QAction::triggered, m_files.get(), &RecordFiles::ExportActionExecute);
    connect(ToolsBtn, &QToolButton::clicked, this, [this] { ToolsBtnClick(); });
    for (TMenuItem* item : {CalcKVDBtn, CalcPolyBtn, CalcTempTC, CalcTempRtd})
        connect(item, &QAction::triggered, this, [this, item] { CalcKVDBtnClick(item); });
    HidController->SetOnArrival([this](HidDevice* device) { m_connection->Arrival(device); });
    // A recording the console page pauses is interrupted by a removal as a running one is.
    HidController->SetOnRemoval(
        [this](HidDevice* device) { m_connection->Removal(device, m_recorder->Recording() || m_console->Paused()); });

    connect(PrintAction, &QAction::triggered, this, [this] { m_chart->PrintActionExecute(this); });
    connect(CopyAction, &QAction::triggered, m_chart.get(), &ChartPanel::CopyActionExecute);

    connect(m_connection.get(), &Connection::DevicesChanged, this, [this] { FillDevMenu(); });
    // A new connection resets the recorder's counters and marks modules as pending until
    // DiscoveryEnded clears the flag.
    connect(m_connection.get(), &Connection::Connected, this, [this] {
        m_recorder->ResetCounters();
        m_recorder->ModulesPending(true);
        SetConnected();
    });
    connect(m_connection.get(), &Connection::DiscoveryEnded, this, [this] { m_recorder->ModulesPending(false); });
    connect(m_connection.get(), &Connection::AccessRefused, this, [this] {
        ShowMessageBoxDeferred(
            {trLang_MainFrm->GetTextOrDefault(QStringLiteral("IDS_115")), {}, TMsgIcon::None, TMsgButtons::OK}, {},
            this);
    });
    connect(m_connection.get(), &Connection::Lost, this, &TMainFrm::SetDisconnected);
    connect(m_connection.get(), &Connection::ModulesFound, m_modulePage.get(), &ModulePage::ShowModules);
    connect(m_connection.get(), &Connection::IdentityRead, this,
            [this](const QString& identity) { StatusBar->Panels(1)->SetText(identity); });
    connect(m_connection.get(), &Connection::ResumeRecording, this, &TMainFrm::ResumeInterruptedRecording);
    connect(m_recorder.get(), &Recorder::RecordingChanged, this,
            [this](bool recording) { RecordingChanged(recording); });
    connect(m_recorder.get(), &Recorder::LineRecorded, m_files.get(), &RecordFiles::SetModified);
    // The language sets the window's title: the current file goes back into it.
    trLang_MainFrm->SetOnChangeLanguage([this](QObject*) { m_files->UpdateCaption(); });
    // While a file is read into the window, nothing else may touch the record.
    connect(m_files.get(), &RecordFiles::OpeningChanged, this, [this](bool opening) {
        ToolBar1->setEnabled(!opening);
        Tabs->setEnabled(!opening);
    });
    // The record button needs both a connected instrument and no export in progress; an export
    // that ends while nothing is connected leaves it disabled.
    connect(m_files.get(), &RecordFiles::ExportingChanged, this,
            [this](bool exporting) { RecordBtn->SetEnabled(!exporting && m_protocol.IsConnected()); });
    connect(m_files.get(), &RecordFiles::DataCleared, this, [this] { ForgetInterruptedRecording(); });
}

void TMainFrm::Loaded()
{
    trLangDispatcher->FinishLoading();
    trLang_MainFrm->FinishLoading();
}

void TMainFrm::closeEvent(QCloseEvent* event)
{
    // With m_closed set, the query is skipped; otherwise FormCloseQuery decides, and a false
    // answer ignores the event and keeps the window open.
    if (!m_closed && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Nothing is recorded into a record saved or given up.
    m_recorder->Stop();
    FormClose();
    event->accept();
}

bool TMainFrm::FormCloseQuery()
{
    // The file handling gets close() so it can close the window itself later; its return value
    // says whether this close may go on now.
    return m_files->FormCloseQuery([this] { close(); });
}

// --- devices and connection ---

void TMainFrm::FillDevMenu()
{
    // removeAction takes each old item off the menu at once, while deleteLater frees it only after
    // control returns to the event loop.
    for (TMenuItem* item : DevPopup->Items()) {
        DevPopup->removeAction(item);
        item->deleteLater();
    }
    const std::vector<HidDevice*>& devices = m_connection->Devices();
    for (size_t k = 0; k < devices.size(); ++k) {
        // One radio item per device, captioned with its serial number and checked for the
        // connected one. The lambda captures the index k, so the second entry calls Connect(1) on
        // the connection's device list.
        auto* item = new TMenuItem(this, QString(), DevPopup, this);
        item->SetCaption(devices[k]->SerialNumber());
        item->SetRadioItem(true);
        item->SetChecked(m_connection->IsConnectedTo(devices[k]));
        item->SetTag(static_cast<int>(k));
        connect(item, &QAction::triggered, this, [this, k] { m_connection->Connect(k); });
    }
}

// --- recording ---

void TMainFrm::RecordingChanged(bool recording)
{
    // While recording, opening a file and exporting are disabled, and the autosave follows the new
    // state.
    OpenAction->SetEnabled(!recording);
    ExportAction->SetEnabled(!recording);
    ShowRecordButton(*RecordBtn, recording);
    m_files->UpdateAutosave();
}

// --- channel grid ---

void TMainFrm::BuildChannelRows()
{
    // Prepare runs once before the rows. Each of the ChannelRowCount rows gets its chart series
    // before its grid row, so row i and series i share the index.
    m_grid->Prepare();
    for (int i = 0; i < ChannelRowCount; ++i) {
        m_chart->CreateSeries(i);
        m_grid->AddChannelRow(i);
    }
}

// --- calculators ---

void TMainFrm::SetCalculators(const TCalculatorWindows& windows)
{
    // The window keeps its own copy of the calculator windows and also hands them to the hand-over
    // object.
    m_calculators = windows;
    m_handOver->SetCalculators(windows);
}

void TMainFrm::CalcKVDBtnClick(TMenuItem* item)
{
    // Ctrl+3 and Ctrl+4 do nothing while the instrument calculators are disabled.
    if (!item || !item->Enabled())
        return;
    // Checking the item marks it as the calculator that ToolsBtnClick opens; its tag selects which
    // calculator the hand-over opens now.
    item->SetChecked(true);
    m_handOver->OpenCalculator(item->Tag());
}

void TMainFrm::ToolsBtnClick()
{
    // The main part of the Tools button opens the calculator of every checked item, such as the
    // one CalcKVDBtnClick last checked.
    for (TMenuItem* item : ToolsPopup->Items())
        if (item->Checked())
            m_handOver->OpenCalculator(item->Tag());
}

std::vector<unsigned> TMainFrm::GetKvluModuleNumbers() const
{
    // These calculator requests only forward to the hand-over object, which was given the protocol
    // engine and the module map.
    return m_handOver->GetKvluModuleNumbers();
}

void TMainFrm::WriteSensorCoefs(const QStringList& coefs, unsigned module, unsigned channel)
{
    m_handOver->WriteSensorCoefs(coefs, module, channel);
}

void TMainFrm::CalcTemp(unsigned module, unsigned type, const QString& tcold, const QString& emf)
{
    m_handOver->CalcTemp(module, type, tcold, emf);
}

void TMainFrm::CalcEmf(unsigned module, unsigned type, const QString& temperature)
{
    m_handOver->CalcEmf(module, type, temperature);
}

void TMainFrm::CalcRtd(unsigned module, unsigned equation, const QString& values)
{
    m_handOver->CalcRtd(module, equation, values);
}

QString TMainFrm::AppString(int index) const
{
    // The global AppString does the lookup; this member makes it reachable through the window.
    return ::AppString(index);
}

TCustomIniFile& TMainFrm::SettingsFile()
{
    // m_iniFile is made near the end of the constructor, just before FormCreate, so this can be
    // used from FormCreate on.
    return *m_iniFile;
}
