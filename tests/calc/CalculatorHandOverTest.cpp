// The main window's side of the calculators against the simulated instrument: the module list, the
// coefficient write with its question and final message, and the instrument's calculations answered
// into the calculator windows.

#include "SimulatedInstrument.h"

#include "FakeCalculatorHost.h"
#include "calc/CalcRtdForm.h"
#include "calc/CalcTCForm.h"
#include "mainwin/CalculatorHandOver.h"
#include "support/EventLoop.h"
#include "ui/ComboBox.h"
#include "ui/DialogService.h"
#include "ui/Edits.h"
#include "ui/StringGrid.h"

#include <map>

namespace {

// Records each call of the failure callback; the defaulted equality lets whole vectors be
// compared.
struct ReportCall {
    int status;
    int timeoutMessage;
    int errorMessage;
    QByteArray reply;
    bool operator==(const ReportCall&) const = default;
};

class HandOver : public OnTheSimulatedInstrument {
protected:
    void SetUp() override
    {
        OnTheSimulatedInstrument::SetUp();
        // Modules 1 and 2 are voltage-type (kvlu) and module 3 is the other kind. The hand-over is
        // given the thermocouple and resistance windows in slots 1 and 3.
        modules[1].InitKvlu();
        modules[2].InitKvlu();
        modules[3].InitKvli();
        handOver.SetCalculators({nullptr, &tc, nullptr, &rtd});
        host.handOver = &handOver;
    }

    // Waits for the final message of a coefficient write (or a failure report).
    bool WaitForOutcome()
    {
        // True once a final message or a failure report arrives, giving up after 5000 ms.
        return SpinEventLoopUntil([this] { return !shown.empty() || !reports.empty(); }, 5000);
    }

    // Coefficient writes and the store both carry the "'mem:" text.
    std::vector<std::string> CoefficientCommands() const { return Received("'mem:"); }

    std::map<unsigned, ModuleKvl> modules;
    std::vector<int> asked;
    int answer = mrYes;
    std::vector<int> shown;
    std::vector<ReportCall> reports;
    // Callbacks, in order: the module map; the failure report, which returns false for Ok and
    // otherwise records the call and returns true; the shown message; the question, which records
    // its index and returns answer; and connection changes, which must not happen here.
    CalculatorHandOver handOver{vrx,
                                {[this]() -> const std::map<unsigned, ModuleKvl>& { return modules; },
                                 [this](int status, int timeoutMessage, int errorMessage, const QByteArray& reply) {
                                     if (status == Vrx::Ok)
                                         return false;
                                     reports.push_back({status, timeoutMessage, errorMessage, reply});
                                     return true;
                                 },
                                 [this](int index) { shown.push_back(index); },
                                 [this](int index) {
                                     asked.push_back(index);
                                     return answer;
                                 },
                                 [] { ADD_FAILURE() << "no connection changes while these tests ask"; }}};
    FakeCalculatorHost host;
    TCalcTCFrm tc{host};
    TCalcRtdFrm rtd{host};
};

TEST_F(HandOver, OffersTheVoltageAndResistanceModulesInAscendingOrder)
{
    // Only voltage-type modules are offered, in ascending number.
    EXPECT_EQ(handOver.GetKvluModuleNumbers(), (std::vector<unsigned>{1, 2}));
    modules[4]; // a module whose identity has not arrived yet counts as kvlu
    modules[1].InitKvli();
    // Module 1 drops out once it turns into the other kind, and the new module 4 joins in order.
    EXPECT_EQ(handOver.GetKvluModuleNumbers(), (std::vector<unsigned>{2, 4}));
    modules.clear();
    EXPECT_TRUE(handOver.GetKvluModuleNumbers().empty());
}

TEST_F(HandOver, WritesFourCoefficientsPadsTheRestAndStores)
{
    // Four coefficients are given, so coef5 and coef6 are sent as 0.0, then store3. The question
    // 45 is asked once, and message 44 is shown at the end.
    handOver.WriteSensorCoefs({"100.0123", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 2, 3);
    EXPECT_EQ(asked, std::vector<int>{45});
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(shown, std::vector<int>{44});
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(CoefficientCommands(), (std::vector<std::string>{
                                         "pass2 'mem:sens3:coef1 100.0123'",
                                         "pass2 'mem:sens3:coef2 3.9083E-3'",
                                         "pass2 'mem:sens3:coef3 -5.775E-7'",
                                         "pass2 'mem:sens3:coef4 -4.183E-12'",
                                         "pass2 'mem:sens3:coef5 0.0'",
                                         "pass2 'mem:sens3:coef6 0.0'",
                                         "pass2 'mem:store3'",
                                     }));
    // The simulated instrument must hold the written values in its working settings.
    const vrxsim::ChannelSettings channel = Working(2, 3);
    EXPECT_EQ(channel.coef[0], 100.0123);
    EXPECT_EQ(channel.coef[1], 3.9083e-3);
    EXPECT_EQ(channel.coef[3], -4.183e-12);
    EXPECT_EQ(channel.coef[5], 0.0);
}

TEST_F(HandOver, APolynomialIsMarkedByOneAsCoefficientSix)
{
    // Of seven texts, the first five are sent, coef6 is sent as 1.0 in place of the sixth, and the
    // seventh is dropped. That makes six writes plus the store, seven commands.
    handOver.WriteSensorCoefs({"-245.5", "2.36", "1E-3", "-2E-7", "1.5E-10", "7", "8"}, 1, 1);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(shown, std::vector<int>{44});
    const std::vector<std::string> commands = CoefficientCommands();
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[4], "pass1 'mem:sens1:coef5 1.5E-10'");
    EXPECT_EQ(commands[5], "pass1 'mem:sens1:coef6 1.0'");
    EXPECT_EQ(commands[6], "pass1 'mem:store3'");
}

TEST_F(HandOver, ARefusedCoefficientEndsWithTheFailureMessage)
{
    // The Once trigger makes only the first coef2 write fail. Its reply reaches the report
    // callback with 38 and 39, and message 40 replaces 44.
    AddFault("coef2 ", vrxsim::Trigger::Once(), vrxsim::FaultKind::ErrorReply, "!E2 bad argument");
    handOver.WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 2);
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !shown.empty(); }));
    EXPECT_EQ(reports, (std::vector<ReportCall>{{Vrx::DeviceError, 38, 39, "!E2 bad argument"}}));
    EXPECT_EQ(shown, std::vector<int>{40});
    EXPECT_EQ(CoefficientCommands().size(), 7u); // the other writes and the store still go

    // The next write starts out successful again.
    shown.clear();
    reports.clear();
    handOver.WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 2);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(shown, std::vector<int>{44});
}

TEST_F(HandOver, ACoefficientTextTypedWithACommaReachesTheModuleWithAPoint)
{
    // The way the fitting window hands its texts over, into the instrument's strict number reading.
    handOver.WriteSensorCoefs({"100", "3,9083E-3", "0", "0"}, 1, 1);
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !shown.empty(); }));
    EXPECT_EQ(shown, std::vector<int>{40}); // a comma is refused by the module, and reported
    EXPECT_EQ(reports.size(), 1u);
    shown.clear();
    reports.clear();
    // The same values sent with a point go through, and the value lands in the module.
    host.WriteSensorCoefs({"100", "3.9083E-3", "0", "0"}, 1, 1);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(shown, std::vector<int>{44});
    EXPECT_EQ(Working(1, 1).coef[1], 3.9083e-3);
}

TEST_F(HandOver, AStoreThatTimesOutReportsOnlyTheTimeOut)
{
    // The store never answers, so only the timeout is reported and no final message is shown.
    AddFault("mem:store3", vrxsim::Trigger::Always(), vrxsim::FaultKind::Silence);
    handOver.WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 1);
    ASSERT_TRUE(WaitForOutcome());
    EXPECT_EQ(reports, (std::vector<ReportCall>{{Vrx::Timeout, 38, 39, ""}}));
    EXPECT_TRUE(shown.empty());
}

TEST_F(HandOver, NotConnectedTheQuestionIsStillAskedThenTheMessage)
{
    // For both answers the question is still asked, and message 46 follows, with nothing sent.
    for (int reply : {mrYes, mrNo}) {
        asked.clear();
        shown.clear();
        answer = reply;
        Disconnect();
        handOver.WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 1);
        EXPECT_EQ(asked, std::vector<int>{45});
        EXPECT_EQ(shown, std::vector<int>{46});
    }
    EXPECT_TRUE(CoefficientCommands().empty());
}

TEST_F(HandOver, AnsweringNoSendsNothingAndShowsNothing)
{
    answer = mrNo;
    handOver.WriteSensorCoefs({"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"}, 1, 1);
    // False here means 300 ms passed with no coefficient command received.
    EXPECT_FALSE(SpinEventLoopUntil([this] { return !Received("'mem:").empty(); }, 300));
    EXPECT_TRUE(shown.empty());
}

struct ReplyStep {
    int status;
    const char* reply;
    int tag;
};

struct WriteCase {
    const char* what;
    std::vector<ReplyStep> steps;
    std::vector<int> shown;
    size_t reports;
};

// These replies go straight into OnSetCoef. Tags 0 to 5 are the coefficient writes and tag 6 is
// the store. At tag 6, message 44 is shown if every reply was "ok" in any letter case; otherwise
// 40 is shown. Any non-Ok status is also reported, and a refused store shows nothing.
const WriteCase WriteCases[] = {
    {"every reply ok",
     {{0, "ok", 0}, {0, "ok", 1}, {0, "ok", 2}, {0, "ok", 3}, {0, "ok", 4}, {0, "ok", 5}, {0, "ok", 6}},
     {44},
     0},
    {"ok in any letter case", {{0, "OK", 0}, {0, "Ok", 5}, {0, "oK", 6}}, {44}, 0},
    {"one reply without ok", {{0, "ok", 0}, {0, "failed", 3}, {0, "ok", 6}}, {40}, 0},
    {"one refused write", {{0, "ok", 0}, {Vrx::DeviceError, "!E2", 2}, {0, "ok", 6}}, {40}, 1},
    {"the first write refused", {{Vrx::DeviceError, "!E2", 0}, {0, "ok", 6}}, {40}, 1},
    {"input while a write was not sent", {{0, "ok", 0}, {Vrx::Unexpected, "", 4}, {0, "ok", 6}}, {40}, 1},
    {"a refused store has no final message", {{0, "ok", 0}, {Vrx::DeviceError, "!E5", 6}}, {}, 1},
    {"a new sequence starts successful", {{0, "failed", 0}, {0, "ok", 6}, {0, "ok", 0}, {0, "ok", 6}}, {40, 44}, 0},
};

TEST_F(HandOver, TheFinalMessageFollowsEveryReplyOfTheSequence)
{
    // The hand-over lives across cases, so each case starts with tag 0, which begins a fresh
    // sequence.
    for (const WriteCase& c : WriteCases) {
        SCOPED_TRACE(c.what);
        shown.clear();
        reports.clear();
        for (const ReplyStep& step : c.steps) {
            QByteArray reply(step.reply);
            handOver.OnSetCoef(step.status, reply, step.tag);
        }
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(reports.size(), c.reports);
    }
}

TEST_F(HandOver, TheThermocoupleWindowGetsBothAnswers)
{
    tc.FormActivate();
    tc.cbTCouple->SetItemIndex(6); // type K
    // The comma in "20,5" reaches the instrument as a point, as the expected command shows.
    tc.edTCold->SetText("20,5");
    tc.edEmf->SetText("4.096");
    tc.edTemp->SetText("100");
    tc.CalcTempBtnClick();
    tc.CalcEmfBtnClick();
    ASSERT_TRUE(
        SpinEventLoopUntil([this] { return !tc.edCalcTemp->Text().isEmpty() && !tc.edCalcEmf->Text().isEmpty(); }));
    EXPECT_EQ(tc.edCalcTemp->Text(), "119.86");
    EXPECT_EQ(tc.edCalcEmf->Text(), "4.096");
    // Item index 6 is sent as 7.
    EXPECT_EQ(Received("tc:"),
              (std::vector<std::string>{"pass1 'tc:calctemp 7,20.5,4.096'", "pass1 'tc:calcemf 7,100'"}));
    EXPECT_TRUE(reports.empty());
}

TEST_F(HandOver, TheResistanceThermometerWindowGetsItsAnswer)
{
    rtd.FormActivate();
    const char* coefficients[] = {"100", "3.9083E-3", "-5.775E-7", "-4.183E-12"};
    for (int row = 0; row < 4; ++row)
        rtd.Grid->SetCells(1, row, QString::fromLatin1(coefficients[row]));
    // The grid's coefficients are joined with ", ", and the comma in the resistance becomes a
    // point.
    rtd.edRx->SetText("18,5201");
    rtd.CalcTempBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !rtd.edTemp->Text().isEmpty(); }));
    EXPECT_EQ(rtd.edTemp->Text(), "-200.000");
    EXPECT_EQ(Received("rtd:"),
              std::vector<std::string>{"pass1 'rtd:kvd 100, 3.9083E-3, -5.775E-7, -4.183E-12, 18.5201'"});
}

struct FailedCalculation {
    const char* what;
    const char* pattern;
    vrxsim::FaultKind kind;
    const char* text;
    std::vector<ReportCall> reports;
    const char* shown; // the result edit afterwards
};

// An instrument error or silence is reported with 34 and 35 and leaves the edit empty. An answer
// that is no number is not reported and shows "---".
const FailedCalculation FailedCalculations[] = {
    {"an instrument error",
     "tc:calctemp",
     vrxsim::FaultKind::ErrorReply,
     "!E2 bad argument",
     {{Vrx::DeviceError, 34, 35, "!E2 bad argument"}},
     ""},
    {"no answer", "tc:calctemp", vrxsim::FaultKind::Silence, "", {{Vrx::Timeout, 34, 35, ""}}, ""},
    {"an answer that is not a number", "tc:calctemp", vrxsim::FaultKind::Replace, "abc", {}, "---"},
    {"an empty answer", "tc:calctemp", vrxsim::FaultKind::Replace, "", {}, "---"},
};

TEST_F(HandOver, AFailedCalculationIsReportedAndLeavesTheResultEmpty)
{
    tc.FormActivate();
    for (const FailedCalculation& c : FailedCalculations) {
        SCOPED_TRACE(c.what);
        reports.clear();
        // Faults are cleared before each case, so a Once fault the previous case did not use
        // cannot fire here.
        driver->With([](vrxsim::InstrumentEndpoint& endpoint) { endpoint.Faults().Clear(); });
        AddFault(c.pattern, vrxsim::Trigger::Once(), c.kind, c.text);
        tc.CalcTempBtnClick();
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !reports.empty() || !tc.edCalcTemp->Text().isEmpty(); }, 3000));
        EXPECT_EQ(reports, c.reports);
        EXPECT_EQ(tc.edCalcTemp->Text(), c.shown);
    }
}

TEST_F(HandOver, ARtdCalculationErrorIsReported)
{
    rtd.FormActivate();
    AddFault("rtd:", vrxsim::Trigger::Once(), vrxsim::FaultKind::ErrorReply, "!E2 out of range");
    for (int row = 0; row < 4; ++row)
        rtd.Grid->SetCells(1, row, "1");
    rtd.edRx->SetText("1");
    rtd.CalcTempBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !reports.empty(); }));
    // The resistance calculation reports with the same 34 and 35 as the thermocouple one, and its
    // result stays empty.
    EXPECT_EQ(reports, (std::vector<ReportCall>{{Vrx::DeviceError, 34, 35, "!E2 out of range"}}));
    EXPECT_EQ(rtd.edTemp->Text(), "");
}

TEST_F(HandOver, WithoutAnInstrumentACalculationIsNotSent)
{
    Disconnect();
    tc.FormActivate();
    tc.CalcEmfBtnClick();
    // Within 300 ms, neither a report nor a result may appear, and no "tc:" command reaches the
    // instrument.
    EXPECT_FALSE(SpinEventLoopUntil([this] { return !reports.empty() || !tc.edCalcEmf->Text().isEmpty(); }, 300));
    EXPECT_TRUE(Received("tc:").empty());
}

TEST_F(HandOver, OpensTheCalculatorOfAMenuTag)
{
    // Tags 2 and 3 open and show the thermocouple and resistance windows. The others return false.
    EXPECT_TRUE(handOver.OpenCalculator(2));
    EXPECT_TRUE(tc.isVisible());
    EXPECT_TRUE(handOver.OpenCalculator(3));
    EXPECT_TRUE(rtd.isVisible());
    EXPECT_FALSE(handOver.OpenCalculator(0)); // no window given for it here
    EXPECT_FALSE(handOver.OpenCalculator(-1));
    EXPECT_FALSE(handOver.OpenCalculator(4));
}

} // namespace
