// The calculator menu on the main window: an item opens its calculator (not modally), or brings an open
// one to the front, and stays checked; the tool button opens the checked one again, Ctrl+1..4 choose the
// items, and the instrument calculators stay shut while they are disabled.

#include "WindowFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "mainwin/AppStrings.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/Menus.h"

#include <QApplication>
#include <QTest>

namespace {

class CalculatorMenu : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        WriteSettings("[App]\nCalcInstrument=1\n");
        Open();
        window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
        window->show();
        window->activateWindow();
    }
};

TEST_F(CalculatorMenu, AnItemOpensItsCalculatorAndTheButtonOpensTheCheckedOneAgain)
{
    const TCalculatorWindows& calculators = window->Calculators();
    window->CalcKVDBtn->trigger();
    EXPECT_TRUE(calculators.CalcFrm->isVisible());
    EXPECT_FALSE(calculators.CalcFrm->isModal());
    EXPECT_TRUE(window->CalcKVDBtn->Checked());

    calculators.CalcFrm->hide();
    window->ToolsBtn->click();
    EXPECT_TRUE(calculators.CalcFrm->isVisible());

    window->CalcPolyBtn->trigger();
    EXPECT_TRUE(calculators.CalcPolyFrm->isVisible());
    EXPECT_TRUE(window->CalcPolyBtn->Checked());
    EXPECT_FALSE(window->CalcKVDBtn->Checked());
}

// A calculator chosen again while it is open behind the main window comes to the front.
TEST_F(CalculatorMenu, AnOpenCalculatorChosenAgainComesToTheFront)
{
    // The window that has the focus (a calculator's window counts as active while its owner is).
    const auto inFront = [](QWidget* shown) {
        return SpinEventLoopUntil([shown] { return QApplication::activeWindow() == shown; });
    };
    QWidget* calculator = window->Calculators().CalcPolyFrm;
    window->CalcPolyBtn->trigger();
    ASSERT_TRUE(inFront(calculator));
    window->activateWindow();
    ASSERT_TRUE(inFront(window.get()));
    ASSERT_TRUE(calculator->isVisible());

    window->CalcPolyBtn->trigger();
    EXPECT_TRUE(inFront(calculator));
}

// Coefficients a calculator would write into the instrument are asked about first (Yes or No); without an
// instrument connected the user is told so, whatever the answer, and nothing is written.
class CoefficientsWithoutAnInstrument : public CalculatorMenu, public ::testing::WithParamInterface<int> {};

TEST_P(CoefficientsWithoutAnInstrument, AreAskedAboutAndToldNotConnected)
{
    dialogs.MessageResults.push_back(GetParam());
    window->WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 1);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return dialogs.Messages.size() >= 2; }));
    ASSERT_EQ(dialogs.Messages.size(), 2u);
    EXPECT_EQ(dialogs.Messages[0].Text, AppString(45));
    EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgButtons::YesNo);
    EXPECT_EQ(dialogs.Messages[1].Text, AppString(46));
    EXPECT_EQ(dialogs.Messages[1].Buttons, TMsgButtons::OK);
    EXPECT_EQ(window->protocol().PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Answers, CoefficientsWithoutAnInstrument, ::testing::Values(mrYes, mrNo),
                         [](const auto& info) { return std::string(info.param == mrYes ? "Yes" : "No"); });

TEST_F(CalculatorMenu, DisabledInstrumentCalculatorsStayShut)
{
    // Not connected: the instrument calculators are shown in the menu but disabled.
    ASSERT_TRUE(window->CalcTempTC->Visible());
    ASSERT_FALSE(window->CalcTempTC->Enabled());
    window->CalcKVDBtnClick(window->CalcTempTC);
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
    EXPECT_FALSE(window->Calculators().CalcTCFrm->isVisible());
    EXPECT_FALSE(window->CalcTempTC->Checked());
}

TEST_F(CalculatorMenu, CtrlDigitsChooseTheItems)
{
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->isActiveWindow(); }));
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    EXPECT_TRUE(window->Calculators().CalcPolyFrm->isVisible());
    EXPECT_TRUE(window->CalcPolyBtn->Checked());
}

} // namespace
