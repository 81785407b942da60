// The calculators' buttons, shortcuts and keys worked as the user works them: each one reaches its
// handler, seen by the question it asks or the request it hands to the main window.

#include "CalculatorTestSupport.h"

#include "calc/CalcForm.h"
#include "calc/CalcPolyForm.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"
#include "ui/StringGrid.h"

#include <QTest>

#include <functional>

namespace {

// Builds all four calculator windows on one fake host and activates each. It then fills the
// coefficient edits, grid column 1 and a resistance of 138.5, so the write and calculate handlers
// have input to work on.
struct Calculators {
    explicit Calculators(FakeCalculatorHost& host) : cvd(host), poly(host), rtd(host), tc(host)
    {
        for (TCalculatorShell* window : {static_cast<TCalculatorShell*>(&cvd), static_cast<TCalculatorShell*>(&poly),
                                         static_cast<TCalculatorShell*>(&rtd), static_cast<TCalculatorShell*>(&tc)})
            window->FormActivate();
        const QStringList coefficients{"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
        for (int i = 0; i < 4; ++i) {
            cvd.CoefEdits[static_cast<size_t>(i)]->SetText(coefficients[i]);
            rtd.Grid->SetCells(1, i, coefficients[i]);
        }
        rtd.edRx->SetText("138.5");
    }

    TCalcFrm cvd;
    TCalcPolyFrm poly;
    TCalcRtdFrm rtd;
    TCalcTCFrm tc;
};

// Shortcuts reach only the active window.
void PressInActiveWindow(QWidget& window, int key, Qt::KeyboardModifiers modifiers)
{
    // A shortcut is delivered only to the active window, so the test waits until the window
    // manager makes it active before pressing.
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    PressKey(window, key, modifiers);
}

struct ControlCase {
    const char* name;
    std::function<void(Calculators&)> work;
    // The question asked ("save: <title>", "open: <title>") or the kind of the request handed over.
    QString happened;
};

// Each case performs one user action and expects exactly one entry: a dialog journal line for save
// and open, or a request kind handed to the host.
const ControlCase ControlCases[] = {
    {"SaveButton", [](Calculators& w) { w.cvd.SaveBtn->click(); }, "save: Сохранение градуировки"},
    {"SaveShortcut", [](Calculators& w) { PressInActiveWindow(w.poly, Qt::Key_S, Qt::ControlModifier); },
     "save: Сохранение градуировки"},
    {"OpenButton", [](Calculators& w) { w.poly.OpenBtn->click(); }, "open: Открытие градуировки"},
    {"OpenShortcut", [](Calculators& w) { PressInActiveWindow(w.cvd, Qt::Key_O, Qt::ControlModifier); },
     "open: Открытие градуировки"},
    {"WriteButton", [](Calculators& w) { w.cvd.WriteCoefBtn->click(); }, "write"},
    {"RtdCalculateButton", [](Calculators& w) { w.rtd.CalcTempBtn->click(); }, "rtd"},
    {"RtdEnterInTheResistance", [](Calculators& w) { PressKey(*w.rtd.edRx, Qt::Key_Return); }, "rtd"},
    {"TcTemperatureButton", [](Calculators& w) { w.tc.CalcTempBtn->click(); }, "temp"},
    {"TcEmfButton", [](Calculators& w) { w.tc.CalcEmfBtn->click(); }, "emf"},
};

class CalculatorControls : public CalculatorTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(CalculatorControls, ReachTheirHandlers)
{
    Calculators windows(host);
    // The one queued answer is empty, for the single file question a save or open case asks.
    dialogs.FileAnswers = {std::nullopt};
    GetParam().work(windows);
    // The journal comes first, then the request kinds; the whole list must equal the single
    // expected entry.
    QStringList happened = dialogs.Journal;
    for (const FakeCalculatorHost::Request& request : host.requests)
        happened << request.kind;
    EXPECT_EQ(happened, QStringList{GetParam().happened});
}

INSTANTIATE_TEST_SUITE_P(Controls, CalculatorControls, ::testing::ValuesIn(ControlCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
