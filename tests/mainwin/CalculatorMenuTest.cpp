// The calculator menu on the main window: an item opens its calculator (not modally) and stays checked,
// the tool button opens the checked one again, Ctrl+1..4 choose the items, and the instrument
// calculators stay shut while they are disabled.

#include "WindowFixture.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "support/EventLoop.h"
#include "ui/Buttons.h"
#include "ui/Menus.h"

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
