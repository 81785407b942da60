// The main window's own rules: the status bar's panels and its language zone, what a language switch
// refreshes, the window's keys on each page, the console page pausing a recording, the grid expander.

#include "SimulatorFixture.h"

#include "base/IniFile.h"
#include "calc/CalcForm.h"
#include "calc/CalculatorShells.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "mainwin/AppStrings.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Containers.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QRegularExpression>
#include <QTabBar>
#include <QTest>

namespace {

// A click on the status bar, x pixels from its left edge.
void ClickStatusBar(TMainFrm& window, int x, Qt::MouseButton button = Qt::LeftButton)
{
    QTest::mouseClick(window.StatusBar, button, {}, QPoint(x, window.StatusBar->height() / 2));
}

// The user's click on a page's tab.
void ClickTab(TMainFrm& window, TTabSheet* page)
{
    QTabBar* bar = window.Tabs->findChild<QTabBar*>();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(window.Tabs->indexOf(page)).center());
    ASSERT_EQ(window.Tabs->ActivePage(), page);
}

int HeaderCount(const TMainFrm& window)
{
    return static_cast<int>(RecordLines(window).filter(QRegularExpression("^>;")).size());
}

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
    window->FormResize();
    ASSERT_EQ(window->StatusBar->PanelCount(), 4);
    EXPECT_EQ(window->StatusBar->Panels(0)->Width(), 200);
    EXPECT_EQ(window->StatusBar->Panels(1)->Width(), 350);
    EXPECT_EQ(window->StatusBar->Panels(2)->Width(), GetParam().statusTextWidth);
    EXPECT_EQ(window->StatusBar->Panels(3)->Width(), 50);
}

INSTANTIATE_TEST_SUITE_P(Widths, StatusPanels,
                         ::testing::Values(PanelCase{1100, 500}, PanelCase{601, 1}, PanelCase{600, 5},
                                           PanelCase{500, 5}));

TEST_F(MainWindowTest, ResizingTheWindowResizesTheStatusText)
{
    Open();
    window->show();
    for (int width : {1100, 1300, 1000}) {
        window->resize(width, 600);
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->StatusBar->width() == width; })) << width;
        EXPECT_EQ(window->StatusBar->Panels(2)->Width(), width - 600);
        EXPECT_LE(window->StatusBar->Panels(3)->geometry().right(), width) << "the language panel stays in view";
    }
}

struct ZoneCase {
    const char* name;
    int fromRightEdge; // x = bar width - this
    Qt::MouseButton button;
    bool switches;
};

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
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->StatusBar->width() == 1100; }));
    ASSERT_EQ(window->StatusBar->Panels(3)->Text(), "  RUS");
    ClickStatusBar(*window, 1100 - GetParam().fromRightEdge, GetParam().button);
    const bool russian = GetParam().switches;
    EXPECT_EQ(window->trLangDispatcher->ActiveLanguage(), russian ? 2 : 1);
    EXPECT_EQ(window->settings().En, !russian);
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), russian ? " ENG" : "  RUS");
    EXPECT_EQ(window->GraphTab->Caption(), russian ? QString::fromUtf16(u"График") : QString("Plot"));
    if (!russian)
        return;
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
    ClickStatusBar(*window, window->StatusBar->width() - 5);
    ASSERT_FALSE(window->settings().En);
    window->close();
    window.reset();
    EXPECT_EQ(TMemIniFile(Options().iniPath).ReadString("App", "En", ""), "0");
    Open();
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
    RecordLines(1);
    window->TrackBar->SetPosition(4);
    const QString scale = window->stYScale->Caption();
    ASSERT_NE(scale, "1000");
    window->StatusBar->Panels(2)->SetText("M = 1.0");
    const QString englishHeader = window->GGrid->Cells(3, 0);

    window->settings().En = false;
    window->OnLangChange();
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), QString::fromUtf16(u"Термометр: подключен"));
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "");
    EXPECT_EQ(window->StatusBar->Panels(3)->Text(), " ENG");
    EXPECT_EQ(window->RecordBtn->Caption(), AppString(3)) << "recording: the stop caption, in Russian";
    EXPECT_NE(AppString(3), "Stop");
    EXPECT_EQ(window->Chart->toolTip(), AppString(6));
    EXPECT_EQ(window->stYScale->Caption(), scale);
    for (int col = 3; col < 8; ++col)
        EXPECT_EQ(window->GGrid->Cells(col, 0),
                  window->trLang_MainFrm->GetTextOrDefault(QStringLiteral("IDS_%1").arg(22 + col)))
            << col;
    EXPECT_NE(window->GGrid->Cells(3, 0), englishHeader);

    window->settings().En = true;
    window->OnLangChange();
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), "Thermometer: connected");
    EXPECT_EQ(window->RecordBtn->Caption(), "Stop");
    EXPECT_TRUE(window->recorder().Recording()) << "a switch never stops a recording";
}

// --- keys ---

struct KeyCase {
    const char* name;
    TTabSheet* TMainFrm::*page;
    bool connected;
    bool toggles;
};

const KeyCase CtrlRCases[] = {
    {"plotPage", &TMainFrm::GraphTab, true, true},
    {"tablePage", &TMainFrm::Table, true, true},
    {"consolePage", &TMainFrm::ConsoleTab, true, false},
    {"logPage", &TMainFrm::LogTab, true, false},
    {"plotPageWithoutAnInstrument", &TMainFrm::GraphTab, false, false},
};

class CtrlR : public OnTheSimulator, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(CtrlR, TogglesRecordingOnThePlotAndTablePagesOnly)
{
    const KeyCase& c = GetParam();
    if (c.connected)
        PlugInstrument(0);
    OpenWindow();
    if (c.connected)
        WaitUntilDiscovered();
    TTabSheet* page = window.get()->*c.page;
    window->Tabs->SetActivePage(page);
    // The key goes to a control on the page; the window sees it first.
    QWidget* target = page->findChild<QWidget*>();
    ASSERT_NE(target, nullptr);
    QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier);
    EXPECT_EQ(window->recorder().Recording(), c.toggles);
    if (!c.toggles)
        return;
    QTest::keyClick(target, Qt::Key_R, Qt::ControlModifier);
    EXPECT_FALSE(window->recorder().Recording());
}

INSTANTIATE_TEST_SUITE_P(Pages, CtrlR, ::testing::ValuesIn(CtrlRCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, CtrlDigitsOfTheMainRowOpenTheCalculatorsFromAnyControl)
{
    Open();
    window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
    QTest::keyClick(window->GGrid, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(window->Calculators().CalcFrm->isVisible()) << "the keypad's 1";
    QTest::keyClick(window->GGrid, Qt::Key_1);
    EXPECT_FALSE(window->Calculators().CalcFrm->isVisible()) << "without Ctrl";
    QTest::keyClick(window->GGrid, Qt::Key_1, Qt::ControlModifier);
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

    ClickTab(*window, window->ConsoleTab);
    ClickTab(*window, window->GraphTab);
    EXPECT_FALSE(window->recorder().Recording()) << "not recording: entering and leaving changes nothing";

    RecordLines(2);
    ClickTab(*window, window->ConsoleTab);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_TRUE(window->console().Paused());
    EXPECT_EQ(QApplication::focusWidget(), window->edConsole);
    ClickTab(*window, window->Table);
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_FALSE(window->PromptTimer->Enabled());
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
    driver->Unplug();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->protocol().IsConnected(); }));
    ClickTab(*window, window->GraphTab);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(HeaderCount(*window), 1);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(" | ").toStdString();
}

TEST_F(MainWindowTest, TheExpanderHidesAndShowsTheGridAndTheNotes)
{
    Open();
    window->show();
    ASSERT_TRUE(window->LeftPanel->isVisible());
    EXPECT_EQ(window->ExpanderBtn->ImageIndex(), 0);
    EXPECT_EQ(window->ExpanderBtn->parentWidget(), window->Chart);
    window->ExpanderBtn->click();
    EXPECT_FALSE(window->LeftPanel->isVisible());
    EXPECT_FALSE(window->GGrid->isVisible());
    EXPECT_EQ(window->ExpanderBtn->ImageIndex(), 1);
    window->ExpanderBtn->click();
    EXPECT_TRUE(window->NotesMemo->isVisible());
    EXPECT_EQ(window->ExpanderBtn->ImageIndex(), 0);
}

} // namespace
