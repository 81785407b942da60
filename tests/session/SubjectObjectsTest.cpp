// The main window's subject objects on their own, without a window: the channel table's rules, a poll
// cycle of the recorder against an in-memory instrument, and the connection's acceptance and
// reconnection rules.

#include "base/DateTime.h"
#include "base/WindowsTimer.h"
#include "protocol/Vrx.h"
#include "session/ChannelTable.h"
#include "session/Connection.h"
#include "session/RecordChart.h"
#include "session/Recorder.h"
#include "session/Reporter.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "support/session/RecordingReporter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ChannelTableRules, TrackingFollowsOneVisibleRowAndChangesAreAnnounced)
{
    ChannelTable table;
    QSignalSpy changed(&table, &ChannelTable::RowChanged);
    EXPECT_TRUE(table.Visible(5)); // never touched: shown
    table.SetTrackedRow(5);
    table.SetTrackedRow(8);
    EXPECT_EQ(table.TrackedRow(), 8);
    ASSERT_EQ(changed.size(), 3); // 5 on; 5 off and 8 on
    EXPECT_EQ(changed[1][0].toInt(), 5);

    table.SetVisible(3, false);
    table.SetTrackedRow(3); // a hidden row cannot be tracked
    EXPECT_EQ(table.TrackedRow(), 8);
    table.SetVisible(8, false); // hiding the tracked row ends the tracking
    EXPECT_EQ(table.TrackedRow(), 0);

    changed.clear();
    table.SetPolled(2, false); // no change, no announcement
    table.SetColor(0, 255);    // no such row
    table.SetValue(25, 1.0, true);
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_FALSE(table.Polled(0));
    EXPECT_FALSE(table.Visible(25));

    table.SetValue(4, 21.5, false);
    EXPECT_TRUE(table.HasValue(4));
    EXPECT_FALSE(table.Valid(4));
    table.ClearValues(); // an em dash again, and black
    EXPECT_FALSE(table.HasValue(4));
    EXPECT_TRUE(table.Valid(4));
}

// The chart as the recorder sees it.
class ChartLog : public RecordChart {
public:
    bool Empty() const override { return cycles.empty(); }
    double LastPointX() const override { return cycles.empty() ? 0 : cycles.back().t; }
    void StartAt(TDateTime origin) override { startedAt.push_back(origin); }
    void AddCycle(TDateTime t, const std::vector<int>& rows, const std::vector<double>& values) override
    {
        cycles.push_back({t, rows, values});
    }

    struct Cycle {
        TDateTime t;
        std::vector<int> rows;
        std::vector<double> values;
    };
    std::vector<Cycle> cycles;
    std::vector<TDateTime> startedAt;
};

class RecorderAlone : public ::testing::Test {
protected:
    void SetUp() override
    {
        protocol.SetDevice(&device);
        modules[1].InitKvlu();
        // I.1 V and T, I.2 T.
        for (int row : {1, 2, 4})
            table.SetPolled(row, true);
    }
    void TearDown() override { protocol.SetDevice(nullptr); }

    QStringList Sent() { return TakeWrittenCommands(device); }

    void Answer(const char* reply) { device.DeliverPayload(QByteArray(reply) + "\r\n"); }

    TestHidDevice device;
    RecordingReporter reporter;
    Vrx protocol{nullptr, 1000};
    ModuleMap modules;
    ChannelTable table;
    ChartLog chart;
    TDateTime now = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
    WindowsTimer pollTimer{2000, false};
    Recorder recorder{
        protocol, modules, table, chart, pollTimer, reporter, [this] { return now; }, [this] { return now; }};
};

TEST_F(RecorderAlone, OneCycleFromTheTickToTheDataLine)
{
    QSignalSpy changed(&recorder, &Recorder::RecordingChanged);
    QSignalSpy recorded(&recorder, &Recorder::LineRecorded);
    recorder.Start();
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(chart.startedAt, std::vector<TDateTime>{EncodeDate(2024, 3, 1)});
    ASSERT_EQ(recorder.Record().Store().Count(), 1);
    EXPECT_EQ(recorder.Record().Store().Line(0), ">;05/03/2024 14:03:22; I.1.V; I.1.T; I.2.T");

    recorder.Tick();
    EXPECT_EQ(Sent(), QStringList({"pass1 'meas1? 37'"}));
    now += 2 / SecsPerDay;
    Answer("20.5 1.25 0");
    EXPECT_EQ(Sent(), QStringList({"pass1 'meas2? 37'"}));
    Answer("7.5 0.3 3");
    EXPECT_TRUE(table.HasValue(1));
    EXPECT_FALSE(table.Valid(4));

    ASSERT_EQ(chart.cycles.size(), 1u);
    EXPECT_EQ(chart.cycles[0].rows, (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(chart.cycles[0].values, (std::vector<double>{1.25, 20.5, 7.5}));
    EXPECT_EQ(recorder.Record().Store().Line(1), "1;00:00:02;  1.25000; 20.50000;  7.50000");
    EXPECT_EQ(recorded.size(), 1);
    EXPECT_TRUE(reporter.messages.empty());
}

TEST_F(RecorderAlone, NoModulesAtATickStopsWithMessage12)
{
    recorder.Start();
    modules.clear();
    recorder.Tick();
    EXPECT_FALSE(recorder.Recording());
    EXPECT_EQ(reporter.messages, std::vector<int>{12});
    EXPECT_TRUE(Sent().isEmpty());
}

// A tick of the poll timer that comes while the timer is off (queued before a stop, or before the settings
// dialog held polling) asks nothing.
TEST_F(RecorderAlone, ATickOfTheTimerSwitchedOffAsksNothing)
{
    for (const bool stopped : {true, false}) {
        SCOPED_TRACE(stopped ? "stopped" : "held");
        recorder.Start();
        if (stopped)
            recorder.Stop();
        else
            recorder.HoldPolling();
        recorder.DataTimerTimer();
        EXPECT_TRUE(Sent().isEmpty());
        EXPECT_EQ(recorder.Cycles().Outstanding(), 0);
        if (!stopped) {
            recorder.ResumePolling();
            recorder.Stop();
        }
    }
}

// The watchdog counts the ticks on which the queue is not empty and no shorter than at the tick before;
// any other tick (an empty queue, or one that shrank) starts the count again. Three ticks of an instrument
// that answers nothing leave 6 queries, then some are answered before the fourth tick.
struct WatchdogCase {
    const char* name;
    int answered;
    int count; // after the fourth tick
};

void PrintTo(const WatchdogCase& c, std::ostream* os)
{
    *os << c.name;
}

class RecorderWatchdog : public RecorderAlone, public ::testing::WithParamInterface<WatchdogCase> {};

TEST_P(RecorderWatchdog, CountsTicksOfAQueueThatDoesNotShrink)
{
    const WatchdogCase& c = GetParam();
    recorder.Start();
    for (int tick = 0; tick < 3; ++tick)
        recorder.Tick();
    ASSERT_EQ(recorder.WatchdogCount(), 2);
    ASSERT_EQ(protocol.PendingCount(), 6u);
    for (int i = 0; i < c.answered; ++i)
        Answer("20.5 1.25 0");
    recorder.Tick();
    EXPECT_EQ(recorder.WatchdogCount(), c.count);
    EXPECT_TRUE(recorder.Recording());
}

INSTANTIATE_TEST_SUITE_P(Cases, RecorderWatchdog,
                         ::testing::Values(WatchdogCase{"NothingAnswered", 0, 3}, WatchdogCase{"AsLongAsBefore", 2, 3},
                                           WatchdogCase{"ShorterButNotEmpty", 3, 0}, WatchdogCase{"Empty", 6, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Holds of polling nest (the settings dialog open while the record is held for the closing save, say):
// polling goes on once the last is released, and only while recording.
TEST_F(RecorderAlone, PollingResumesWithTheLastHoldReleased)
{
    recorder.Start();
    ASSERT_TRUE(pollTimer.Enabled());
    recorder.HoldPolling();
    recorder.HoldRecord();
    recorder.ReleaseRecord();
    EXPECT_FALSE(pollTimer.Enabled()) << "one hold left";
    recorder.ResumePolling();
    EXPECT_TRUE(pollTimer.Enabled());
    recorder.HoldPolling();
    recorder.Stop();
    recorder.ResumePolling();
    EXPECT_FALSE(pollTimer.Enabled()) << "stopped meanwhile";
}

// A held record takes no reply, not even of a cycle asked before the hold; once released, the recording
// goes on in the same section.
TEST_F(RecorderAlone, AHeldRecordTakesNoReply)
{
    recorder.Start();
    recorder.Tick();
    EXPECT_EQ(Sent(), QStringList({"pass1 'meas1? 37'"}));
    recorder.HoldRecord();
    Answer("20.5 1.25 0");
    Answer("7.5 0.3 0");
    EXPECT_EQ(recorder.Record().Store().Count(), 1);
    EXPECT_TRUE(chart.cycles.empty());
    EXPECT_TRUE(recorder.Recording());

    recorder.ReleaseRecord();
    recorder.Tick();
    Answer("20.5 1.25 0");
    Answer("7.5 0.3 0");
    ASSERT_EQ(recorder.Record().Store().Count(), 2);
    EXPECT_FALSE(recorder.Record().Store().Line(1).startsWith(QLatin1String(">;")));
}

class ConnectionAlone : public ::testing::Test {
protected:
    void TearDown() override { protocol.SetDevice(nullptr); }

    TestHidDevice device;
    OneDeviceLender lender{device};
    RecordingReporter reporter;
    Vrx protocol{nullptr, 1000};
    ModuleMap modules;
    WindowsTimer timer{1000, false};
    TDateTime now = EncodeDate(2024, 3, 5);
    Connection connection{protocol, modules, lender, timer, reporter, [this] { return now; }};
};

TEST_F(ConnectionAlone, AcceptsInstrumentsByTheirNamesOnly)
{
    device.vendorName = QStringLiteral("Other");
    connection.Arrival(&device);
    EXPECT_TRUE(connection.Devices().empty());
    EXPECT_TRUE(reporter.lines.isEmpty());

    device.vendorName = QStringLiteral("NORVAD");
    device.productName = QStringLiteral("Vrx-Lab");
    connection.Arrival(&device);
    EXPECT_TRUE(connection.Devices().empty());
    connection.SetProductName(QStringLiteral("vrx-lab"));
    connection.Arrival(&device);
    ASSERT_EQ(connection.Devices().size(), 1u);
    EXPECT_EQ(device.numInputBuffers, 128);
    EXPECT_TRUE(timer.Enabled());
}

// The connected instrument removed while recording and back within ten minutes: connected at once, the
// resumption waits for its discovery; after ten minutes it is only listed.
TEST_F(ConnectionAlone, TheSameInstrumentReconnectsWithinTenMinutes)
{
    // The window turns disconnected when the connected instrument is lost.
    QObject::connect(&connection, &Connection::Lost, [this] { connection.Disconnected(); });
    for (const double minutes : {9.9, 10.1}) {
        connection.Arrival(&device);
        connection.Connect(0);
        ASSERT_TRUE(connection.IsConnectedTo(&device));
        connection.Removal(&device, true);
        EXPECT_FALSE(protocol.IsConnected());
        EXPECT_EQ(connection.RemovedSerial(), "VRX00123");

        now += minutes / MinsPerDay;
        connection.Arrival(&device);
        EXPECT_EQ(protocol.IsConnected(), minutes < 10) << minutes;
        EXPECT_EQ(connection.ResumeDue(), minutes < 10) << minutes;
        EXPECT_EQ(connection.DiscoveryState(),
                  minutes < 10 ? Connection::Discovery::Running : Connection::Discovery::Idle)
            << minutes;
        connection.Removal(&device, false);
    }
}

// The record the interrupted recording was writing is no longer shown: its instrument still reconnects
// when it returns, but recording does not resume, whether the resumption was dropped before the return or
// while it waited for the discovery.
TEST_F(ConnectionAlone, ADroppedResumptionReconnectsWithoutResuming)
{
    QObject::connect(&connection, &Connection::Lost, [this] { connection.Disconnected(); });
    for (const bool beforeTheReturn : {true, false}) {
        SCOPED_TRACE(beforeTheReturn ? "before the return" : "after it");
        connection.Arrival(&device);
        connection.Connect(0);
        EXPECT_FALSE(connection.DropResumption()) << "nothing to drop";
        connection.Removal(&device, true);
        if (beforeTheReturn) {
            EXPECT_TRUE(connection.DropResumption());
        }
        EXPECT_EQ(connection.RemovedWhileRecording(), !beforeTheReturn);

        now += 2 / MinsPerDay;
        connection.Arrival(&device);
        EXPECT_TRUE(protocol.IsConnected());
        if (!beforeTheReturn) {
            ASSERT_TRUE(connection.ResumeDue());
            EXPECT_TRUE(connection.DropResumption());
        }
        EXPECT_FALSE(connection.ResumeDue());
        EXPECT_FALSE(connection.DropResumption()) << "dropped once";
        connection.Removal(&device, false);
    }
}

// The instrument of an interrupted recording is back, but its modules cannot be found: recording does
// not resume, and the log says why.
TEST_F(ConnectionAlone, AResumptionRefusedForWantOfModulesIsTold)
{
    QObject::connect(&connection, &Connection::Lost, [this] { connection.Disconnected(); });
    QSignalSpy resumed(&connection, &Connection::ResumeRecording);
    connection.Arrival(&device);
    connection.Connect(0);
    connection.Removal(&device, true);
    now += 2 / MinsPerDay;
    connection.Arrival(&device);
    ASSERT_TRUE(connection.ResumeDue());
    // The module states refused.
    device.DeliverPayload("!E1\r\n");
    ASSERT_EQ(connection.DiscoveryState(), Connection::Discovery::Failed);
    connection.ConnectTimerFired();
    EXPECT_EQ(resumed.size(), 0);
    EXPECT_FALSE(connection.ResumeDue());
    EXPECT_EQ(
        reporter.lines.filter("The interrupted recording will not resume: the instrument's modules could not be found")
            .size(),
        1);
}

} // namespace
