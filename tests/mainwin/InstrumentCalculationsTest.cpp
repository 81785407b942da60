// The calculations the instrument performs, asked by the thermocouple and resistance-thermometer
// calculators through the main window against the simulated instrument: the request reaches the
// instrument and its answer the calculator that asked; a failed one is told in a box and a red log line,
// and the calculator's result stays empty.

#include "SimulatorFixture.h"

#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "calc/CalculatorWindows.h"
#include "hidsim/hidsim.h"
#include "mainwin/AppStrings.h"
#include "support/EventLoop.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/StringGrid.h"

#include <functional>

namespace {

using vrxsim::FaultKind;
using vrxsim::Trigger;

// Selects the button clicked and the edit read afterwards. It also selects the command prefix the
// fault is set on: "rtd:" for Rtd, "tc:" for the other two.
enum class Calculation { Temperature, Emf, Rtd };
// Refused makes the instrument answer the first matching command with the error reply, and Silent
// makes it not answer it. WriteFails makes the next HID write to the simulated device fail.
enum class Failure { None, Refused, Silent, WriteFails };

struct CalculationCase {
    const char* name;
    Calculation calculation;
    Failure failure;
    // The command the instrument receives.
    const char* command;
    // The calculator's result afterwards.
    const char* shown;
    // The message of the box and of the red log line: `message` of the message list, followed by the
    // quoted reply for a refusal; none for 0.
    int message;
};

// Prints a case by its name only, so gtest messages name the case, not its fields.
void PrintTo(const CalculationCase& c, std::ostream* os)
{
    *os << c.name;
}

// The edits are typed with a decimal comma and the instrument receives a point: "20,5" reaches it
// as 20.5 and "18,5201" as 18.5201.
const char* const TemperatureCommand = "pass1 'tc:calctemp 7,20.5,4.096'";
const char* const EmfCommand = "pass1 'tc:calcemf 7,100'";
const char* const RtdCommand = "pass1 'rtd:kvd 100, 3.9083E-3, -5.775E-7, -4.183E-12, 18.5201'";
const char* const Refusal = "!E2 bad argument";

// Answered cases expect a shown value and message 0. Every failed case expects an empty result and
// the message index given for its kind of failure.
const CalculationCase Cases[] = {
    {"TemperatureAnswered", Calculation::Temperature, Failure::None, TemperatureCommand, "119.86", 0},
    {"EmfAnswered", Calculation::Emf, Failure::None, EmfCommand, "4.096", 0},
    {"RtdAnswered", Calculation::Rtd, Failure::None, RtdCommand, "-200.000", 0},
    {"TemperatureRefused", Calculation::Temperature, Failure::Refused, TemperatureCommand, "", 35},
    {"EmfRefused", Calculation::Emf, Failure::Refused, EmfCommand, "", 35},
    {"RtdRefused", Calculation::Rtd, Failure::Refused, RtdCommand, "", 35},
    {"TemperatureUnanswered", Calculation::Temperature, Failure::Silent, TemperatureCommand, "", 34},
    {"RtdWriteFailed", Calculation::Rtd, Failure::WriteFails, RtdCommand, "", 36},
};

class InstrumentCalculations : public OnTheSimulator, public ::testing::WithParamInterface<CalculationCase> {
protected:
    // The calculators are attached to the window before discovery is waited for. The test then
    // reads, through them, the module numbers discovered.
    void SetUp() override
    {
        OnTheSimulator::SetUp();
        PlugInstrument(0);
        OpenWindow(300);
        window->SetCalculators(CreateCalculatorWindows(*window, window.get()));
        WaitUntilDiscovered();
    }

    // The commands the instrument received that hold `part`.
    std::vector<std::string> Received(const std::string& part) const
    {
        // With hands the simulated endpoint to the lambda and returns the lambda's result. Only
        // commands containing `part` are kept, in the order received.
        return driver->With([&](vrxsim::InstrumentEndpoint& endpoint) {
            std::vector<std::string> commands;
            for (const std::string& command : endpoint.Received())
                if (command.find(part) != std::string::npos)
                    commands.push_back(command);
            return commands;
        });
    }

    // All red log lines, in order; the test compares only those added after its own snapshot.
    QStringList RedLines() const
    {
        QStringList red;
        for (const LogLine& line : LogLines(*window))
            if (line.red)
                red << line.text;
        return red;
    }
};

TEST_P(InstrumentCalculations, CarryTheRequestAndTheAnswer)
{
    const CalculationCase& c = GetParam();
    TCalcTCFrm& tc = *window->Calculators().CalcTCFrm;
    TCalcRtdFrm& rtd = *window->Calculators().CalcRtdFrm;
    tc.FormActivate();
    rtd.FormActivate();
    // FormActivate on both forms fills their module lists. The list must equal the window's
    // discovered module numbers and must not be empty before any button is clicked.
    ASSERT_EQ(tc.Modules, window->GetKvluModuleNumbers());
    ASSERT_FALSE(tc.Modules.empty());
    tc.cbTCouple->SetItemIndex(6); // type K
    tc.edTCold->SetText("20,5");
    tc.edEmf->SetText("4.096");
    tc.edTemp->SetText("100");
    const char* coefficients[] = {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
    for (int row = 0; row < 4; ++row)
        rtd.Grid->SetCells(1, row, QString::fromLatin1(coefficients[row]));
    rtd.edRx->SetText("18,5201");

    // Trigger::Once limits the fault to the first command holding this prefix, so only the
    // calculation's own request fails.
    const std::string word = c.calculation == Calculation::Rtd ? "rtd:" : "tc:";
    if (c.failure == Failure::Refused) {
        AddFault(word, Trigger::Once(), MakeFault(FaultKind::ErrorReply, Refusal));
    } else if (c.failure == Failure::Silent) {
        AddFault(word, Trigger::Once(), MakeFault(FaultKind::Silence));
    } else if (c.failure == Failure::WriteFails) {
        // hidsim_fail_writes returns 0 when the failure is armed; a count of 1 fails just the next
        // write.
        ASSERT_EQ(hidsim_fail_writes(driver->DeviceId(), 1), 0);
    }
    // Taken after setup, so red lines already logged during discovery are not counted as the
    // calculation's.
    const QStringList redBefore = RedLines();

    TEdit* result = nullptr;
    switch (c.calculation) {
    case Calculation::Temperature:
        result = tc.edCalcTemp;
        tc.CalcTempBtn->click();
        break;
    case Calculation::Emf:
        result = tc.edCalcEmf;
        tc.CalcEmfBtn->click();
        break;
    case Calculation::Rtd:
        result = rtd.edTemp;
        rtd.CalcTempBtn->click();
        break;
    }
    // The wait ends on either outcome, a filled result or a recorded message box, or fails after
    // 5000 ms. The expectations below decide whether the outcome was the right one.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !result->Text().isEmpty() || !dialogs.Messages.empty(); }, 5000));

    // A failed write never arrives.
    EXPECT_EQ(Received(word),
              c.failure == Failure::WriteFails ? std::vector<std::string>{} : std::vector<std::string>{c.command});
    EXPECT_EQ(result->Text(), c.shown);
    QStringList told;
    if (c.message != 0)
        told << AppString(c.message) + (c.failure == Failure::Refused ? QStringLiteral("'%1'").arg(Refusal) : "");
    EXPECT_EQ(Boxes(), told);
    EXPECT_EQ(RedLines().mid(redBefore.size()), told);
}

INSTANTIATE_TEST_SUITE_P(Table, InstrumentCalculations, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
