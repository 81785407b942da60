// The main window's own rules: the status bar's panels and its language zone, what a language switch
// refreshes, the window's keys on each page and in each recording state, the console page pausing a
// recording, the module page reading its channel when entered, the grid expander.

#include "SimulatorFixture.h"

#include "base/IniFile.h"
#include "calc/CalcForm.h"
#include "calc/CalculatorWindows.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "mainwin/RecordView.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "support/ui/PdfPrinterService.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"
#include "ui/ValueListEditor.h"

#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QTest>

namespace {

// A click on the status bar, x pixels from its left edge.
void ClickStatusBar(TMainFrm& window, int x, Qt::MouseButton button = Qt::LeftButton)
{
    // The click lands at the bar's vertical middle. The caller chooses x against the bar's width,
    // so the panel it hits depends on the widths FormResize has set.
    QTest::mouseClick(window.StatusBar, button, {}, QPoint(x, window.StatusBar->height() / 2));
}

int HeaderCount(const TMainFrm& window)
{
    // Counts the record lines that begin with ">;". The tests read this as the number of sections
    // recorded: one for the start and one for each resume.
    return static_cast<int>(RecordLines(window).filter(QRegularExpression("^>;")).size());
}

// A status bar width and the width expected for its third panel, the status text.
struct PanelCase {
    int barWidth;
    int statusTextWidth;
};

class StatusPanels : public MainWindowTest, public ::testing::WithParamInterface<PanelCase> {};

// The window cannot be made as narrow as the narrowest cases; the rule reads the bar's width.
TEST_P(StatusPanels, TheStatusTextTakesWhatTheOthersLeave)
{
    Open();
    window->StatusBar->resize(GetParam().barWidth, window->StatusBar->height());
    // FormResize runs right after the bar's resize, so it lays the panels out from the new bar
    // width.
    window->FormResize();
    ASSERT_EQ(window->StatusBar->PanelCount(), 4);
    EXPECT_EQ(window->StatusBar->Panels(0)->Width(), 200);
    EXPECT_EQ(window->StatusBar->Panels(1)->Width(), 350);
    // The third panel's expected width follows the rule stated in the cases below.
    EXPECT_EQ(window->StatusBar->Panels(2)->Width(), GetParam().statusTextWidth);
    EXPECT_EQ(window->StatusBar->Panels(3)->Width(), 50);
}

// The fixed panels take 200 + 350 + 50 = 600 pixels and the status text gets the rest: 1100 gives
// 500 and 601 gives 1. When nothing is left (600 gives 0, 500 gives −100), the cases expect 5,
// never zero or a negative width. A remainder of 1 is kept as it is.
INSTANTIATE_TEST_SUITE_P(Widths, StatusPanels,
                         ::testing::Values(PanelCase{1100, 500}, PanelCase{601, 1}, PanelCase{600, 5},
                                           PanelCase{500, 5}));

TEST_F(MainWindowTest, ResizingTheWindowResizesTheStatusText)
{
    Open();
    window->show();
    for (int width : {1100, 1300, 1000}) {
        window->resize(width, 600);
        // The status bar takes the window's new width only once layout events are processed, so
        // the loop spins until they match before the panels are read.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->StatusBar->width() == width; })) << width;
        // With the bar as wide as the window, the text gets width − 600: 1300 gives 700 and 1000
        // gives 400. The widths first grow and then shrink, so both directions are checked.
        EXPECT_EQ(window->StatusBar->Panels(2)->Width(), width - 600);
        EXPECT_LE(window->StatusBar->Panels(3)->geometry().right(), width) << "the language panel stays in view";
    }
}

struct ZoneCase {
    const char* name;
    // For example, 50 on the 1100-pixel bar used below means x = 1050.
    int fromRightEdge; // x = bar width - this
    Qt::MouseButton button;
    bool switches;
};

// On the 1100-pixel bar the zone covers the last 50 pixels. At 1 and 50 from the right (x = 1099
// and 1050) a click switches, and at 51 (x = 1049) it does not. At 1000 from the right (x = 100)
// the click lands in the first panel. A right click inside the zone does not switch.
const ZoneCase ZoneCases[] = {
    {"lastPixel", 1, Qt::LeftButton, true},
    {"edgeOfTheZone", 50, Qt::LeftButton, true},
    {"onePixelLeftOfTheZone", 51, Qt::LeftButton, false},
    {"connectionPanel", 1000, Qt::LeftButton, false},
    {"rightButton", 10, Qt::RightButton, false},
};

class LanguageZone : public MainWindowTest, public ::testing::WithParamInterface<ZoneCase> {};

TEST_P(LanguageZone, OnlyALeftClickInTheLastFiftyPixelsSwitches)
{
    Open();
    window->show();
    window->resize(1100, 600);
    // The bar reaches 1100 only after the window's layout runs, and the zone is measured from the
    // bar's right edge, so the loop waits for that width.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->StatusBar->width() == 1100; }));
    // Before any switch the panel offers the other language, "  RUS". After a switch it offers "
    // ENG". The leading spaces are part of the compared texts.
    ASSERT_EQ(window->StatusBar->Panels(3)->Text(), "  RUS");
    ClickStatusBar(*window, 1100 - GetParam().fromRightEdge, GetParam().button);
    const bool russian = GetParam().switches;
    // The dispatcher counts languages from 1: 1 is English, 2 is Russian. The settings' En follows
    // it, true only for English.
    EXPECT_EQ(window->trLangDispatcher->ActiveLanguage(), russian ? 2 : 1);
    EXPECT_EQ(window->settings().En, !russian);
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), russian ? " ENG" : "  RUS");
    EXPECT_EQ(window->GraphTab->Caption(), russian ? QString::fromUtf16(u"График") : QString("Plot"));
    if (!russian)
        return;
    // x = 1095 is 5 pixels from the right edge, inside the zone, so a second left click goes back
    // to language 1.
    ClickStatusBar(*window, 1095);
    EXPECT_EQ(window->trLangDispatcher->ActiveLanguage(), 1) << "a second click switches back";
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), "  RUS");
}

INSTANTIATE_TEST_SUITE_P(Clicks, LanguageZone, ::testing::ValuesIn(ZoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheLanguageChosenOnTheStatusBarIsKeptForTheNextStart)
{
    Open();
    window->show();
    // Five pixels from the right edge is inside the language zone.
    ClickStatusBar(*window, window->StatusBar->width() - 5);
    ASSERT_FALSE(window->settings().En);
    window->close();
    window.reset();
    // After the window is closed and destroyed, a fresh reader on the same file finds En = "0" in
    // section App.
    EXPECT_EQ(TMemIniFile(Options().iniPath).ReadString("App", "En", ""), "0");
    Open();
    // A new window on the same file starts in Russian, language 2, and its panel offers English.
    EXPECT_EQ(window->trLangDispatcher->ActiveLanguage(), 2);
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), " ENG");
}

// The texts the window composes itself follow the switch; the designed texts of the same controls must
// not come back over them.
TEST_F(OnTheSimulator, ASwitchWhileConnectedRefreshesWhatTheWindowComposes)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    // After this the window is recording, which the stop caption checked after the switch relies
    // on.
    RecordLines(1);
    window->plotPageControls().TrackBar->SetPosition(4);
    const QString scale = window->plotPageControls().stYScale->Caption();
    // The composed scale caption must differ from "1000", so that a designed text coming back over
    // it after the switch would be noticed.
    ASSERT_NE(scale, "1000");
    // A composed value text in the status text panel. The switch is expected to clear it.
    window->StatusBar->Panels(2)->SetText("M = 1.0");
    const QString englishHeader = window->plotPageControls().GGrid->Cells(3, 0);

    window->settings().En = false;
    // The switch is driven through the setting and OnLangChange directly, not through the status
    // bar.
    window->OnLangChange();
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), QString::fromUtf16(u"Термометр: подключен"));
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "");
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), " ENG");
    EXPECT_EQ(window->RecordBtn->Caption(), AppString(3)) << "recording: the stop caption, in Russian";
    // AppString(3) is read after the switch, so it holds the Russian stop caption. This check
    // makes sure that caption really differs from the English "Stop".
    EXPECT_NE(AppString(3), "Stop");
    EXPECT_EQ(window->plotPageControls().Chart->toolTip(), AppString(6));
    EXPECT_EQ(window->plotPageControls().stYScale->Caption(), scale);
    // Columns 3 to 7 take their headers from keys 22 + col: column 3 reads IDS_25 and column 7
    // reads IDS_29.
    for (int col = 3; col < 8; ++col)
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(col, 0),
                  window->trLang_MainFrm->GetTextOrDefault(QStringLiteral("IDS_%1").arg(22 + col)))
            << col;
    EXPECT_NE(window->plotPageControls().GGrid->Cells(3, 0), englishHeader);

    window->settings().En = true;
    // Switching back restores the English texts and leaves the recording running.
    window->OnLangChange();
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), "Thermometer: connected");
    EXPECT_EQ(window->RecordBtn->Caption(), "Stop");
    EXPECT_TRUE(window->recorder().Recording()) << "a switch never stops a recording";
}

// --- keys ---

enum class State {
    NoInstrument,
    Idle,      // connected, not recording
    Recording, // started on the plot page, running on the page
    Paused,    // started on the plot page, paused by entering the console page
};

// What a key is expected to cause: a dialog recorded in the journal, a printed PDF, or a flipped
// recording state. Nothing means none of these.
enum class Act { Nothing, OpenDialog, SaveDialog, ExportDialog, Print, RecordingToggled };

struct KeyCase {
    const char* name;
    Qt::Key key; // with Ctrl
    // A pointer to the window member that holds the page, resolved against each test's own window.
    TTabSheet* TMainFrm::*page;
    State state;
    Act act;
    // Modifiers held in addition to Ctrl. It is empty for the plain Ctrl cases.
    Qt::KeyboardModifiers alsoHeld = {};
};

// Ctrl+O, Ctrl+E: files, except while recording; Ctrl+S, Ctrl+P: always; Ctrl+R: recording, on the plot
// and table pages with an instrument to record. Save asks for a file: the record has none yet. The console
// page pauses a recording while it is shown; its paused rows are the keys that do not depend on recording.
const KeyCase WindowKeyCases[] = {
    {"CtrlO_Plot_NoInstrument", Qt::Key_O, &TMainFrm::GraphTab, State::NoInstrument, Act::OpenDialog},
    {"CtrlO_Plot_Idle", Qt::Key_O, &TMainFrm::GraphTab, State::Idle, Act::OpenDialog},
    {"CtrlO_Plot_Recording", Qt::Key_O, &TMainFrm::GraphTab, State::Recording, Act::Nothing},
    {"CtrlO_Table_Idle", Qt::Key_O, &TMainFrm::Table, State::Idle, Act::OpenDialog},
    {"CtrlO_Table_Recording", Qt::Key_O, &TMainFrm::Table, State::Recording, Act::Nothing},
    {"CtrlO_Console_Idle", Qt::Key_O, &TMainFrm::ConsoleTab, State::Idle, Act::OpenDialog},
    {"CtrlO_Log_Idle", Qt::Key_O, &TMainFrm::LogTab, State::Idle, Act::OpenDialog},
    {"CtrlO_Log_Recording", Qt::Key_O, &TMainFrm::LogTab, State::Recording, Act::Nothing},

    {"CtrlS_Plot_NoInstrument", Qt::Key_S, &TMainFrm::GraphTab, State::NoInstrument, Act::SaveDialog},
    {"CtrlS_Plot_Idle", Qt::Key_S, &TMainFrm::GraphTab, State::Idle, Act::SaveDialog},
    {"CtrlS_Plot_Recording", Qt::Key_S, &TMainFrm::GraphTab, State::Recording, Act::SaveDialog},
    {"CtrlS_Table_Idle", Qt::Key_S, &TMainFrm::Table, State::Idle, Act::SaveDialog},
    {"CtrlS_Table_Recording", Qt::Key_S, &TMainFrm::Table, State::Recording, Act::SaveDialog},
    {"CtrlS_Console_Idle", Qt::Key_S, &TMainFrm::ConsoleTab, State::Idle, Act::SaveDialog},
    {"CtrlS_Console_Paused", Qt::Key_S, &TMainFrm::ConsoleTab, State::Paused, Act::SaveDialog},
    {"CtrlS_Log_Idle", Qt::Key_S, &TMainFrm::LogTab, State::Idle, Act::SaveDialog},
    {"CtrlS_Log_Recording", Qt::Key_S, &TMainFrm::LogTab, State::Recording, Act::SaveDialog},

    {"CtrlP_Plot_NoInstrument", Qt::Key_P, &TMainFrm::GraphTab, State::NoInstrument, Act::Print},
    {"CtrlP_Plot_Idle", Qt::Key_P, &TMainFrm::GraphTab, State::Idle, Act::Print},
    {"CtrlP_Plot_Recording", Qt::Key_P, &TMainFrm::GraphTab, State::Recording, Act::Print},
    {"CtrlP_Table_Idle", Qt::Key_P, &TMainFrm::Table, State::Idle, Act::Print},
    {"CtrlP_Table_Recording", Qt::Key_P, &TMainFrm::Table, State::Recording, Act::Print},
    {"CtrlP_Console_Idle", Qt::Key_P, &TMainFrm::ConsoleTab, State::Idle, Act::Print},
    {"CtrlP_Console_Paused", Qt::Key_P, &TMainFrm::ConsoleTab, State::Paused, Act::Print},
    {"CtrlP_Log_Idle", Qt::Key_P, &TMainFrm::LogTab, State::Idle, Act::Print},
    {"CtrlP_Log_Recording", Qt::Key_P, &TMainFrm::LogTab, State::Recording, Act::Print},

    {"CtrlE_Plot_NoInstrument", Qt::Key_E, &TMainFrm::GraphTab, State::NoInstrument, Act::ExportDialog},
    {"CtrlE_Plot_Idle", Qt::Key_E, &TMainFrm::GraphTab, State::Idle, Act::ExportDialog},
    {"CtrlE_Plot_Recording", Qt::Key_E, &TMainFrm::GraphTab, State::Recording, Act::Nothing},
    {"CtrlE_Table_Idle", Qt::Key_E, &TMainFrm::Table, State::Idle, Act::ExportDialog},
    {"CtrlE_Table_Recording", Qt::Key_E, &TMainFrm::Table, State::Recording, Act::Nothing},
    {"CtrlE_Console_Idle", Qt::Key_E, &TMainFrm::ConsoleTab, State::Idle, Act::ExportDialog},
    {"CtrlE_Log_Idle", Qt::Key_E, &TMainFrm::LogTab, State::Idle, Act::ExportDialog},
    {"CtrlE_Log_Recording", Qt::Key_E, &TMainFrm::LogTab, State::Recording, Act::Nothing},

    {"CtrlR_Plot_NoInstrument", Qt::Key_R, &TMainFrm::GraphTab, State::NoInstrument, Act::Nothing},
    {"CtrlR_Plot_Idle", Qt::Key_R, &TMainFrm::GraphTab, State::Idle, Act::RecordingToggled},
    {"CtrlR_Plot_Recording", Qt::Key_R, &TMainFrm::GraphTab, State::Recording, Act::RecordingToggled},
    {"CtrlR_Table_Idle", Qt::Key_R, &TMainFrm::Table, State::Idle, Act::RecordingToggled},
    {"CtrlR_Table_Recording", Qt::Key_R, &TMainFrm::Table, State::Recording, Act::RecordingToggled},
    {"CtrlR_Console_Idle", Qt::Key_R, &TMainFrm::ConsoleTab, State::Idle, Act::Nothing},
    {"CtrlR_Console_Paused", Qt::Key_R, &TMainFrm::ConsoleTab, State::Paused, Act::Nothing},
    {"CtrlR_Log_Idle", Qt::Key_R, &TMainFrm::LogTab, State::Idle, Act::Nothing},
    {"CtrlR_Log_Recording", Qt::Key_R, &TMainFrm::LogTab, State::Recording, Act::Nothing},

    // Ctrl, Shift and Alt together are the calibration page's keys: with any other key they do nothing.
    {"CtrlShiftAltR_Plot_Idle", Qt::Key_R, &TMainFrm::GraphTab, State::Idle, Act::Nothing,
     Qt::ShiftModifier | Qt::AltModifier},
    {"CtrlShiftAltR_Table_Recording", Qt::Key_R, &TMainFrm::Table, State::Recording, Act::Nothing,
     Qt::ShiftModifier | Qt::AltModifier},
};

// What the user's key is given to on each page: the control that has the focus there.
QWidget* FocusedControlOf(TMainFrm& window, TTabSheet* page)
{
    // Any page other than the plot, table and console pages gets the log page's memo.
    if (page == window.GraphTab)
        return window.plotPageControls().GGrid;
    if (page == window.Table)
        return window.recordPageControls().Memo;
    if (page == window.ConsoleTab)
        return window.consolePageControls().edConsole;
    return window.logPageControls().LogMemo;
}

class WindowKeys : public OnTheSimulator, public ::testing::WithParamInterface<KeyCase> {
protected:
    // Uses the base fixture's dir, which exists before these members because base classes are
    // built first.
    QString PrintedFile() const { return dir.filePath(QStringLiteral("printed.pdf")); }

    // pdf is declared before scopedPrinter, so it is built before the scope installs it and
    // destroyed after the scope ends.
    PdfPrinterService pdf{PrintedFile()};
    ScopedService<PrinterService> scopedPrinter{pdf};
};

// The key is pressed in the focused control of the shown, active window: the window's shortcuts and its key
// preview decide, as for the user.
TEST_P(WindowKeys, RunTheirActionOnlyOnThePagesAndInTheStatesMeantForIt)
{
    const KeyCase& c = GetParam();
    // Only the states with an instrument plug one in and wait for discovery. NoInstrument opens
    // the window with nothing attached.
    const bool instrument = c.state != State::NoInstrument;
    if (instrument)
        PlugInstrument(0);
    OpenWindow();
    if (instrument)
        WaitUntilDiscovered();
    window->show();
    window->activateWindow();
    // The test waits until the window is active before pressing anything.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    // Paused starts like Recording, on the plot page. Clicking the console tab below is what
    // pauses it.
    if (c.state == State::Recording || c.state == State::Paused)
        RecordLines(1);
    TTabSheet* page = window.get()->*c.page;
    ClickTab(*window, page);
    // These asserts confirm the intended state before the key is pressed. Recording is on only in
    // Recording, and the console is paused only in Paused.
    ASSERT_EQ(window->recorder().Recording(), c.state == State::Recording);
    ASSERT_EQ(window->console().Paused(), c.state == State::Paused);
    QWidget* control = FocusedControlOf(*window, page);
    control->setFocus();
    // setFocus takes effect through events, so the loop spins until the application reports the
    // control focused.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return QApplication::focusWidget() == control; }));
    // The journal must start empty, so that what is compared after the key is only what the key
    // caused.
    ASSERT_TRUE(dialogs.Journal.isEmpty()) << dialogs.Journal.join(" | ").toStdString();

    // Every dialog is cancelled; the printer's is accepted.
    if (c.act == Act::OpenDialog || c.act == Act::SaveDialog || c.act == Act::ExportDialog)
        dialogs.FileAnswers.push_back(std::nullopt);
    if (c.act == Act::Print)
        dialogs.PrinterAnswers.push_back(true);
    // The state is taken just before the key. RecordingToggled must flip it; for example, Idle
    // with Ctrl+R on the plot page goes from false to true. Every other act must leave it as it
    // was.
    const bool recording = window->recorder().Recording();
    QTest::keyClick(QApplication::focusWidget(), c.key, Qt::ControlModifier | c.alsoHeld);

    // QMap::value returns an empty list for Nothing and RecordingToggled, so those cases expect
    // the journal to stay empty.
    const QMap<Act, QStringList> asked = {
        {Act::OpenDialog, {"open: Plot open"}},
        {Act::SaveDialog, {"save: Plot save"}},
        {Act::ExportDialog, {"save: Plot export"}},
        {Act::Print, {"printer"}},
    };
    EXPECT_EQ(dialogs.Journal, asked.value(c.act)) << dialogs.Journal.join(" | ").toStdString();
    QFile printed(PrintedFile());
    // A file beginning with "%PDF" is expected only for Print. For every other act, the file must
    // be missing or not start that way.
    EXPECT_EQ(printed.open(QIODevice::ReadOnly) && printed.readAll().startsWith("%PDF"), c.act == Act::Print);
    EXPECT_EQ(window->recorder().Recording(), recording != (c.act == Act::RecordingToggled));
    // No key case may show a message box.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Pages, WindowKeys, ::testing::ValuesIn(WindowKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CtrlDigitsOfTheMainRowOpenTheCalculatorsFromAnyControl)
{
    Open();
    window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
    // Ctrl with the keypad's 1 must not open the calculator, so the main row and the keypad are
    // told apart by the keypad modifier.
    QTest::keyClick(window->plotPageControls().GGrid, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(window->Calculators().CalcFrm->isVisible()) << "the keypad's 1";
    QTest::keyClick(window->plotPageControls().GGrid, Qt::Key_1);
    EXPECT_FALSE(window->Calculators().CalcFrm->isVisible()) << "without Ctrl";
    QTest::keyClick(window->plotPageControls().GGrid, Qt::Key_1,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    EXPECT_FALSE(window->Calculators().CalcFrm->isVisible()) << "with Shift and Alt too";
    QTest::keyClick(window->plotPageControls().GGrid, Qt::Key_1, Qt::ControlModifier);
    // Only Ctrl with the main row's 1 opens it, and CalcKVDBtn is shown checked along with it.
    EXPECT_TRUE(window->Calculators().CalcFrm->isVisible());
    EXPECT_TRUE(window->CalcKVDBtn->Checked());
}

// --- pages ---

TEST_F(OnTheSimulator, TheConsolePagePausesARecordingWhileItIsShown)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    window->show();

    // With no recording running, entering the console and leaving it must not start one.
    ClickTab(*window, window->ConsoleTab);
    ClickTab(*window, window->GraphTab);
    EXPECT_FALSE(window->recorder().Recording()) << "not recording: entering and leaving changes nothing";

    // After this a recording is running before the console page is entered.
    RecordLines(2);
    ClickTab(*window, window->ConsoleTab);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_TRUE(window->console().Paused());
    // Entering the console also moves the focus to its input line.
    EXPECT_EQ(QApplication::focusWidget(), window->consolePageControls().edConsole);
    ClickTab(*window, window->Table);
    // Leaving for the table page resumes the recording, and PromptTimer is expected to be off
    // afterwards.
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_FALSE(window->PromptTimer->Enabled());
    // One header per section: the first start plus the resume give 2.
    EXPECT_EQ(HeaderCount(*window), 2) << "the resumed recording starts a new section";
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

TEST_F(OnTheSimulator, LeavingTheConsoleAfterAnUnplugStartsNoRecording)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    window->show();
    RecordLines(1);
    ClickTab(*window, window->ConsoleTab);
    // The unplug happens while the console has the recording paused. The loop waits until the
    // protocol reports the disconnect before the console is left.
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->protocol().IsConnected(); }));
    ClickTab(*window, window->GraphTab);
    // With no instrument, leaving the console must not resume: recording stays off and the header
    // count stays at the one section from the first start.
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(HeaderCount(*window), 1);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

// The module settings page is hidden in the program; shown, entering it through its tab reads the channel
// chosen on it, of the module of its current module tab. Entering another page reads nothing.
TEST_F(OnTheSimulator, EnteringTheModulePageReadsTheChannelOfItsCurrentModuleTab)
{
    PlugInstrument(0);
    OpenWindow();
    WaitUntilDiscovered();
    window->show();
    // The tab is hidden to begin with, so it is made visible before it can be clicked.
    window->OptionsTab->SetTabVisible(true);
    // Module tab index 2 and channel index 0. The checks below expect module 3 and channel "3.1"
    // for them.
    window->modulePageControls().TabControl->SetTabIndex(2);
    window->modulePageControls().cbModuleChannel->SetItemIndex(0);
    // "module.channel" of every channel read so far.
    const auto readChannels = [this] {
        QStringList read;
        for (const auto& [number, module] : window->modules())
            for (size_t channel = 0; channel < module.chRead.size(); ++channel)
                if (module.chRead[channel])
                    read << QStringLiteral("%1.%2").arg(number).arg(channel + 1);
        return read;
    };

    ClickTab(*window, window->Table);
    // Entering another page leaves OptModule at 0 and reads no channel.
    EXPECT_EQ(window->modulePage().OptModule(), 0u);
    EXPECT_TRUE(readChannels().isEmpty()) << readChannels().join(' ').toStdString();

    ClickTab(*window, window->OptionsTab);
    // The read has begun as soon as the tab is entered. The loop then waits, with a longer limit
    // of 10000, until the page is no longer Busy.
    EXPECT_TRUE(window->modulePage().Reading());
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->modulePage().Busy(); }, 10000));
    EXPECT_EQ(window->modulePage().OptModule(), 3u);
    EXPECT_EQ(readChannels(), QStringList{"3.1"}) << readChannels().join(' ').toStdString();
    EXPECT_EQ(window->modulePageControls().ModuleGroupBox->Caption(), " mA  ");
    EXPECT_EQ(window->modulePageControls().stSensor->Caption(), AppString(19));
    EXPECT_EQ(window->modulePageControls().cbSensor->Text(), QString::fromUtf8("Линейный"));
    // The sensor view is expected to hold the two calibration points as current and temperature
    // pairs: 4.00 with 0.00, and 20.00 with 100.00.
    EXPECT_EQ(window->modulePageControls().SensorView->Strings()->ToStringList(),
              QStringList({"Ток 1=4.00", "Температура 1=0.00", "Ток 2=20.00", "Температура 2=100.00"}));
    // Reading the channel must show no message box.
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

TEST_F(MainWindowTest, TheExpanderHidesAndShowsTheGridAndTheNotes)
{
    Open();
    window->show();
    ASSERT_TRUE(window->plotPageControls().LeftPanel->isVisible());
    EXPECT_EQ(window->plotPageControls().ExpanderBtn->ImageIndex(), 0);
    // The expander is a child of the chart, not of the left panel it hides, so it can still be
    // clicked after the panel is gone.
    EXPECT_EQ(window->plotPageControls().ExpanderBtn->parentWidget(), window->plotPageControls().Chart);
    window->plotPageControls().ExpanderBtn->click();
    EXPECT_FALSE(window->plotPageControls().LeftPanel->isVisible());
    // isVisible is false for a widget whose ancestor is hidden, so hiding the left panel is
    // expected to hide the grid as well.
    EXPECT_FALSE(window->plotPageControls().GGrid->isVisible());
    // Image 1 marks the collapsed state and image 0 the expanded one.
    EXPECT_EQ(window->plotPageControls().ExpanderBtn->ImageIndex(), 1);
    window->plotPageControls().ExpanderBtn->click();
    // The second click shows the left side again, and the notes memo is visible with it.
    EXPECT_TRUE(window->plotPageControls().NotesMemo->isVisible());
    EXPECT_EQ(window->plotPageControls().ExpanderBtn->ImageIndex(), 0);
}

} // namespace
