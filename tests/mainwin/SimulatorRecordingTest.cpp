// From the program's start to recorded lines, against the simulated instrument, and the faults of a
// poll cycle.

#include "SimulatorFixture.h"

#include "mainwin/AppStrings.h"
#include "session/ChannelRows.h"
#include "support/EventLoop.h"
#include "ui/ChartSeries.h"
#include "ui/Menus.h"
#include "ui/PageControl.h"
#include "ui/StatusBar.h"
#include "ui/StringGrid.h"

#include <QRegularExpression>

#include <cmath>

namespace {

using vrxsim::Fault;
using vrxsim::FaultKind;
using vrxsim::Trigger;

// Readings of the demonstration instrument's polled quantities, in header order: I.1 V (a Pt100 near
// 22 °C, in Ω), I.1 T, I.2 T (type K near 412 °C), II.1 T (type S at 1000 °C).
struct Range {
    double low;
    double high;
};
const Range Expected[] = {{107.5, 109.5}, {21.5, 22.5}, {405, 420}, {995, 1005}};

double Value(const QString& field)
{
    bool ok = false;
    const double value = field.trimmed().toDouble(&ok);
    return ok ? value : std::nan("");
}

TEST_F(OnTheSimulator, StartConnectsDiscoversAndRecords)
{
    PlugInstrument(0);
    // Module II still starting up for the first two questions.
    AddFault("msta?", Trigger::FirstN(2), MakeFault(FaultKind::Replace, "1,0,1,2"));
    OpenWindow();
    WaitUntilDiscovered();

    EXPECT_EQ(LogLinesWith(*window, "Arrival Vrx: VRX00123").size(), 1);
    EXPECT_EQ(LogLinesWith(*window, "Connect to VRX00123").size(), 1);
    const QStringList states = LogLinesWith(*window, "Modules state: ");
    EXPECT_EQ(states,
              QStringList({"Modules state: '1,0,1,2'", "Modules state: '1,0,1,2'", "Modules state: '1,1,1,2'"}));
    ASSERT_EQ(window->DevPopup->Items().size(), 1);
    EXPECT_EQ(window->DevPopup->Items()[0]->Caption(), "VRX00123");
    EXPECT_TRUE(window->DevPopup->Items()[0]->Checked());
    EXPECT_EQ(window->StatusBar->Panels(0)->Text(), "Thermometer: connected");
    EXPECT_EQ(window->StatusBar->Panels(1)->Text(), "Vrx    S/N: VRX00123    v2.05    2024-01-15");
    EXPECT_EQ(window->modulePageControls().TabControl->Tabs()->ToStringList(),
              QStringList({"ModuleI", "ModuleII", "ModuleIII"}));
    ASSERT_EQ(window->modules().size(), 3u);
    EXPECT_TRUE(window->modules()[1].isKvlu);
    EXPECT_EQ(window->modules()[2].serialNo, "U0452");
    EXPECT_EQ(window->modules()[2].version, "v1.12");
    EXPECT_FALSE(window->modules()[3].isKvlu);

    RecordLines(3);
    window->RecordBtnClick();
    const QStringList record = ::RecordLines(*window);
    EXPECT_TRUE(
        QRegularExpression("^>;\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d; I\\.1\\.V; I\\.1\\.T; I\\.2\\.T; II\\.1\\.T$")
            .match(record[0])
            .hasMatch())
        << record[0].toStdString();
    for (const QStringList& line : DataLines()) {
        ASSERT_EQ(line.size(), 5) << line.join("; ").toStdString();
        EXPECT_TRUE(QRegularExpression("^1;00:00:\\d\\d$").match(line[0]).hasMatch()) << line[0].toStdString();
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(Value(line[i + 1]), Expected[i].low) << line.join("; ").toStdString();
            EXPECT_LE(Value(line[i + 1]), Expected[i].high) << line.join("; ").toStdString();
        }
    }
    EXPECT_GE(window->chartPanel().Series(1)->Count(), 3);
    EXPECT_TRUE(Boxes().isEmpty());
}

struct CycleFaultCase {
    const char* name;
    const char* pattern;
    FaultKind kind;
    const char* text;
    std::vector<size_t> cuts;
    const char* logged; // the start of the red log line the fault leaves
    int lostColumn;     // the value column that holds NaN (0 to 3)
};

class CycleFaults : public OnTheSimulator, public ::testing::WithParamInterface<CycleFaultCase> {};

// A failed or split reply inside a cycle: NaN in its own column, the other columns right.
TEST_P(CycleFaults, LeaveEveryOtherValueInItsColumn)
{
    const CycleFaultCase& c = GetParam();
    // A reply's pieces follow each other at once and the poll period is long beside that, so a piece never
    // arrives after the next cycle has begun: that would be taken for the next query's reply, a shift no
    // program can tell from a real reply.
    WriteSettings("[App]\nLog=1\nPollTime=500\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n[Channel4]\nActive=1\n"
                  "[Channel8]\nActive=1\n");
    PlugInstrument();
    OpenWindow();
    WaitUntilDiscovered();
    Fault fault;
    fault.kind = c.kind;
    fault.text = c.text;
    fault.cuts = c.cuts;
    AddFault(c.pattern, Trigger::Always(), fault);

    RecordLines(3);
    window->RecordBtnClick();
    for (const QStringList& line : DataLines()) {
        ASSERT_EQ(line.size(), 5) << line.join("; ").toStdString();
        for (int i = 0; i < 4; ++i) {
            const double value = Value(line[i + 1]);
            if (i == c.lostColumn) {
                EXPECT_TRUE(line[i + 1].trimmed().endsWith("NAN")) << line.join("; ").toStdString();
                continue;
            }
            EXPECT_GE(value, Expected[i].low) << line.join("; ").toStdString();
            EXPECT_LE(value, Expected[i].high) << line.join("; ").toStdString();
        }
    }
    bool found = false;
    for (const LogLine& line : LogLines(*window))
        found = found || (line.red && line.text.startsWith(c.logged));
    EXPECT_TRUE(found) << c.logged;
    EXPECT_TRUE(window->protocol().IsConnected());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CycleFaults,
    ::testing::Values(
        CycleFaultCase{"InstrumentError", "pass1 'meas2?", FaultKind::ErrorReply, "", {}, "2: !E9 injected fault", 2},
        CycleFaultCase{"TooFewFields", "pass1 'meas2?", FaultKind::Replace, "412.0 4.1", {}, "2: '412.0 4.1'", 2},
        // Each piece of a split reply travels in its own zero-padded report, so the first piece is the
        // whole reply to the cycle's last query; the rest arrive with nothing asked and are ignored.
        CycleFaultCase{"SplitLastReply", "pass2 'meas1?", FaultKind::Split, "", {9}, "1: '", 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(OnTheSimulator, ASilentInstrumentStopsRecordingAtTheTenthTimeout)
{
    WriteSettings("[App]\nLog=1\nPollTime=150\n[Channel2]\nActive=1\n[Channel4]\nActive=1\n");
    PlugInstrument();
    OpenWindow(60);
    WaitUntilDiscovered();
    AddFault("meas", Trigger::Always(), MakeFault(FaultKind::Silence));

    window->RecordBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->recorder().Recording(); }, 10000));
    EXPECT_EQ(LogLinesWith(*window, "OnMeas timeout").size(), 10);
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(Boxes(), QStringList({AppString(36)}));
    EXPECT_TRUE(DataLines().empty());
    EXPECT_TRUE(window->protocol().IsConnected());
}

TEST_F(OnTheSimulator, ASlowInstrumentTripsTheWatchdog)
{
    WriteSettings("[App]\nLog=1\nPollTime=50\n[Channel2]\nActive=1\n[Channel4]\nActive=1\n[Channel8]\nActive=1\n");
    PlugInstrument();
    OpenWindow();
    WaitUntilDiscovered();
    Fault slow = MakeFault(FaultKind::Delay);
    slow.delayMs = 60;
    AddFault("meas", Trigger::Always(), slow);

    window->RecordBtnClick();
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !window->recorder().Recording(); }, 10000));
    ASSERT_TRUE(SpinEventLoopUntil([this] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(Boxes(), QStringList({"Command buffer overflow. Increase the polling period to at least 2000 ms. "}));
    EXPECT_EQ(window->recorder().WatchdogCount(), 0);
    // The queued queries stay queued; their replies still come in.
    EXPECT_GT(window->protocol().PendingCount(), 0u);
}

} // namespace
