// The two calculators that work through the instrument (thermocouple and resistance thermometer): with
// CalcInstrument=1 a connection enables them and Ctrl+3 and Ctrl+4 open them; the disconnection
// disables and unticks them again. Without the setting they stay disabled whatever is connected.

#include "WindowFixture.h"
#include "WindowHelpers.h"

#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "ui/Menus.h"

#include <QTest>

namespace {

// calcInstrument decides whether SetUp writes CalcInstrument=1 or CalcInstrument=0.
struct CalculatorsCase {
    const char* name;
    bool calcInstrument;
};

void PrintTo(const CalculatorsCase& c, std::ostream* os)
{
    *os << c.name;
}

class InstrumentCalculators : public MainWindowTest, public ::testing::WithParamInterface<CalculatorsCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // Written before Open, so the window opened afterwards starts with this setting.
        WriteSettings(GetParam().calcInstrument ? "[App]\nCalcInstrument=1\n" : "[App]\nCalcInstrument=0\n");
        MainFrmOptions options = Options();
        // The lender hands the one test device to the window when it connects through the menu.
        options.lender = &lender;
        Open(options);
        window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
        window->show();
    }

    // The key pressed on the main window, as the user does with it in front.
    void PressCtrl(Qt::Key digit)
    {
        window->activateWindow();
        // The key is sent only once the window is active, so its shortcuts receive it.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return window->isActiveWindow(); }));
        QTest::keyClick(window.get(), digit, Qt::ControlModifier);
    }

    // Enabled needs both actions on and Disabled needs both off. With only one on, both return
    // false, so the test checks each.
    bool Enabled() const { return window->CalcTempTC->Enabled() && window->CalcTempRtd->Enabled(); }
    bool Disabled() const { return !window->CalcTempTC->Enabled() && !window->CalcTempRtd->Enabled(); }
    void HideCalculators() const
    {
        window->Calculators().CalcTCFrm->hide();
        window->Calculators().CalcRtdFrm->hide();
    }

    TestHidDevice device;
    // Declared after `device`, so the device exists when the lender is built from it.
    OneDeviceLender lender{device};
};

TEST_P(InstrumentCalculators, FollowTheConnection)
{
    const bool on = GetParam().calcInstrument;
    // Before any connection both actions are off, whatever the setting.
    ASSERT_TRUE(Disabled());
    ConnectThroughTheMenu(*window, device);
    ASSERT_TRUE(window->protocol().IsConnected());
    EXPECT_EQ(Enabled(), on);
    EXPECT_EQ(Disabled(), !on);

    PressCtrl(Qt::Key_3);
    EXPECT_EQ(window->Calculators().CalcTCFrm->isVisible(), on);
    EXPECT_EQ(window->CalcTempTC->Checked(), on);
    PressCtrl(Qt::Key_4);
    EXPECT_EQ(window->Calculators().CalcRtdFrm->isVisible(), on);
    EXPECT_EQ(window->CalcTempRtd->Checked(), on);
    // Hidden here, so after the removal a visible form could only come from the Ctrl presses
    // below.
    HideCalculators();

    window->connection().Removal(&device, false);
    ASSERT_FALSE(window->protocol().IsConnected());
    EXPECT_TRUE(Disabled());
    EXPECT_FALSE(window->CalcTempTC->Checked());
    EXPECT_FALSE(window->CalcTempRtd->Checked());
    PressCtrl(Qt::Key_3);
    PressCtrl(Qt::Key_4);
    EXPECT_FALSE(window->Calculators().CalcTCFrm->isVisible());
    EXPECT_FALSE(window->Calculators().CalcRtdFrm->isVisible());
}

// Shown runs with CalcInstrument=1 and NotShown with CalcInstrument=0.
INSTANTIATE_TEST_SUITE_P(Cases, InstrumentCalculators,
                         ::testing::Values(CalculatorsCase{"Shown", true}, CalculatorsCase{"NotShown", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
