// Measurement replies into the grid, the chart and the record, handled one by one as the protocol engine
// hands them over.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "base/LocaleFormats.h"
#include "mainwin/MainForm.h"
#include "session/ChannelRows.h"
#include "support/DecimalCommaLocale.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "ui/Chart.h"
#include "ui/Menus.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

constexpr int Last = Recorder::LastOfCycle;

// Lends the engine a device for a scope, and takes it back however the scope ends.
class ConnectedFor {
public:
    ConnectedFor(Vrx& protocol, HidDevice& device) : m_protocol(protocol) { protocol.SetDevice(&device); }
    ~ConnectedFor() { m_protocol.SetDevice(nullptr); }
    ConnectedFor(const ConnectedFor&) = delete;
    ConnectedFor& operator=(const ConnectedFor&) = delete;

private:
    Vrx& m_protocol;
};

class MeasurementReplies : public MainWindowTest {
public:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // I.1 V and T, I.2 V only, II.3 T (module II is not fitted).
        WriteSettings("[App]\nLog=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n[Channel3]\nActive=1\n"
                      "[Channel12]\nActive=1\n");
        MainFrmOptions options = Options();
        options.clock = [this] { return now; };
        Open(options);
        window->modules()[1].InitKvlu();
    }

    void Reply(int status, const char* text, int tag)
    {
        QByteArray reply(text);
        window->recorder().OnMeas(status, reply, tag);
    }

    TDateTime now = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
};

TEST_F(MeasurementReplies, FillTheGridTheChartAndTheRecord)
{
    window->RecordBtnClick();
    ASSERT_TRUE(window->recorder().Recording());
    ASSERT_EQ(window->recorder().PolledChannels().size(), 2u);
    EXPECT_EQ(window->recorder().PolledChannels()[0].row, 1);
    EXPECT_EQ(window->recorder().PolledChannels()[1].row, 3);
    EXPECT_EQ(window->recorder().TimeOrigin(), EncodeDate(2024, 3, 1));

    now += 2 / SecsPerDay;
    Reply(Vrx::Ok, "20.5 1.25 0", 1);
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 1), "1.2500");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 2), "20.5000");
    EXPECT_TRUE(window->channelTable().Valid(1));
    Reply(Vrx::Ok, "inf 412.5 3", 3 | Last);
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 3), "412.5000");
    EXPECT_FALSE(window->channelTable().Valid(3));
    // The T row of I.2 is not polled.
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 4), NoValue);

    EXPECT_EQ(RecordLines(*window),
              QStringList({">;05/03/2024 14:03:22; I.1.V; I.1.T; I.2.V", "1;00:00:02;  1.25000; 20.50000; 412.50000"}));
    const TDateTime t = EncodeDate(2024, 3, 1) + 2 / SecsPerDay;
    ASSERT_EQ(window->chartPanel().Series(0)->Count(), 1);
    EXPECT_DOUBLE_EQ(window->chartPanel().Series(0)->XValue(0), t);
    EXPECT_EQ(window->chartPanel().Series(0)->YValue(0), 1.25);
    EXPECT_EQ(window->chartPanel().Series(2)->Count(), 1);
    EXPECT_TRUE(window->recordFiles().Modified());
    EXPECT_EQ(LogLinesWith(*window, "1: 20.5 1.25 0").size(), 1);

    window->RecordBtnClick();
    // A stopped channel's dash is black, whatever colour its last reading had.
    for (int row = 1; row <= ChannelRowCount; ++row) {
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, row), NoValue);
        EXPECT_TRUE(window->channelTable().Valid(row)) << row;
    }
}

TEST_F(MeasurementReplies, SpecialValuesGoIntoTheLineButNotIntoTheChart)
{
    window->RecordBtnClick();
    Reply(Vrx::Ok, "inf 1.25 3", 1);
    Reply(Vrx::Ok, "x nan 0", 3 | Last);
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 2), "INF");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 3), "NAN");
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[1], "1;00:00:00;  1.25000;     +INF;     -NAN") << lines[1].toStdString();
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 1);
    EXPECT_EQ(window->chartPanel().Series(1)->Count(), 0);
    EXPECT_EQ(window->chartPanel().Series(2)->Count(), 0);
}

// Each value sits under its own label, a missing one is NaN, and nothing of a cycle reaches the next.
TEST_F(MeasurementReplies, EveryLineHasOneValuePerLabelAndNothingIsCarriedOver)
{
    window->RecordBtnClick();
    // Cycle 1: I.1 refused; the last reply complete.
    Reply(Vrx::DeviceError, "!E9 injected fault", 1);
    Reply(Vrx::Ok, "5 6 0", 3 | Last);
    // Cycle 2: I.1 answered, then the last query timed out: the answer is kept, the missing value NaN.
    window->recorder().DataTimerTimer();
    Reply(Vrx::Ok, "20 100 0", 1);
    Reply(Vrx::Timeout, "", 3 | Last);
    // Cycle 3: I.1 answered with too few fields.
    window->recorder().DataTimerTimer();
    Reply(Vrx::Ok, "21 101", 1);
    Reply(Vrx::Ok, "7 8 0", 3 | Last);
    // Cycle 4: complete.
    window->recorder().DataTimerTimer();
    Reply(Vrx::Ok, "22 102 0", 1);
    Reply(Vrx::Ok, "9 10 0", 3 | Last);

    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[1], "1;00:00:00;     +NAN;     +NAN;  6.00000");
    EXPECT_EQ(lines[2], "1;00:00:00; 100.00000; 20.00000;     +NAN");
    EXPECT_EQ(lines[3], "1;00:00:00;     +NAN;     +NAN;  8.00000");
    EXPECT_EQ(lines[4], "1;00:00:00; 102.00000; 22.00000; 10.00000");
    const std::vector<LogLine> log = LogLines(*window);
    EXPECT_EQ(LogLinesWith(*window, "1: !E9 injected fault").size(), 1);
    EXPECT_EQ(LogLinesWith(*window, "1: '21 101'").size(), 1);
    EXPECT_EQ(LogLinesWith(*window, "2: OnMeas timeout").size(), 1);
    for (const LogLine& line : log)
        EXPECT_EQ(line.red, line.text.contains('!') || line.text.contains('\'') || line.text.contains("timeout"))
            << line.text.toStdString();
}

TEST_F(MeasurementReplies, ARestartBeginsWithEmptySlots)
{
    window->RecordBtnClick();
    Reply(Vrx::Ok, "20 100 0", 1);
    window->RecordBtnClick();
    window->RecordBtnClick();
    Reply(Vrx::Ok, "5 6 0", 3 | Last);
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[2], "1;00:00:00;     +NAN;     +NAN;  6.00000");
}

TEST_F(MeasurementReplies, RepliesAfterTheStopOnlyReachTheLog)
{
    window->RecordBtnClick();
    window->RecordBtnClick();
    Reply(Vrx::Ok, "20 100 0", 1 | Last);
    EXPECT_EQ(RecordLines(*window).size(), 1);
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 1), NoValue);
    EXPECT_EQ(LogLinesWith(*window, "1: 20 100 0").size(), 1);
}

TEST_F(MeasurementReplies, AStartResetsTheTimeoutAndWatchdogCounts)
{
    // Nine time-outs, and nine ticks on which the queue of an instrument that never answers grew.
    TestHidDevice silent;
    window->protocol().SetDevice(&silent);
    window->RecordBtnClick();
    for (int i = 0; i < 9; ++i) {
        Reply(Vrx::Timeout, "", 1);
        window->recorder().DataTimerTimer();
    }
    ASSERT_EQ(window->recorder().MeasTimeouts(), 9);
    ASSERT_EQ(window->recorder().WatchdogCount(), 8);
    ASSERT_GT(window->recorder().WatchdogPrevious(), 0u);
    window->RecordBtnClick();
    window->RecordBtnClick();
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    EXPECT_EQ(window->recorder().WatchdogCount(), 0);
    EXPECT_EQ(window->recorder().WatchdogPrevious(), 0u);
    Reply(Vrx::Timeout, "", 1);
    EXPECT_TRUE(window->recorder().Recording());
    window->protocol().SetDevice(nullptr);
}

TEST_F(MainWindowTest, AConnectionResetsTheMeasurementTimeoutAndWatchdogCounts)
{
    TestHidDevice silent;
    OneDeviceLender lender(silent);
    MainFrmOptions options = Options();
    options.lender = &lender;
    Open(options);
    ConnectThroughTheMenu(*window, silent);
    ASSERT_TRUE(window->protocol().IsConnected());
    // The discovery has found module I (the silent instrument never answers it).
    window->modules()[1].InitKvlu();
    emit window->connection().DiscoveryEnded();
    window->channelTable().SetPolled(1, true);

    window->RecordBtnClick();
    for (int i = 0; i < 9; ++i) {
        QByteArray none;
        window->recorder().OnMeas(Vrx::Timeout, none, 1);
        window->recorder().DataTimerTimer();
    }
    ASSERT_EQ(window->recorder().MeasTimeouts(), 9);
    ASSERT_GT(window->recorder().WatchdogCount(), 0);
    if (TMenuItem* item = window->DevPopup->Items().value(0))
        item->trigger();
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    EXPECT_EQ(window->recorder().WatchdogCount(), 0);
    EXPECT_EQ(window->recorder().WatchdogPrevious(), 0u);
    window->protocol().SetDevice(nullptr);
}

// What stops a recording, and what the user is told.
struct StopCase {
    const char* name;
    std::function<void(MeasurementReplies&)> cause;
    const char* logLine; // empty: none
    const char* message;
};

class RecordingStops : public MeasurementReplies, public ::testing::WithParamInterface<StopCase> {};

TEST_P(RecordingStops, WithTheirMessage)
{
    const StopCase& c = GetParam();
    window->RecordBtnClick();
    c.cause(*this);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    if (*c.logLine) {
        EXPECT_EQ(LogLinesWith(*window, c.logLine).size(), 1);
    }
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(dialogs.Messages[0].Text, c.message);
}

const char* const CommunicationFailed =
    "Failed to communicate with the thermometer. Re-connect the USB cable to the instrument.";

INSTANTIATE_TEST_SUITE_P(
    Cases, RecordingStops,
    ::testing::Values(StopCase{"TheTenthTimeoutInARow",
                               [](MeasurementReplies& t) {
                                   for (int i = 0; i < 9; ++i)
                                       t.Reply(Vrx::Timeout, "", 1);
                                   EXPECT_TRUE(t.window->recorder().Recording());
                                   t.Reply(Vrx::Timeout, "", 1);
                               },
                               "", CommunicationFailed},
                      StopCase{"AFailedWrite", [](MeasurementReplies& t) { t.Reply(Vrx::SendFailed, "", 3 | Last); },
                               "2: OnMeas error: 3", CommunicationFailed},
                      StopCase{"UnexpectedInput", [](MeasurementReplies& t) { t.Reply(Vrx::Unexpected, "", 1); },
                               "1: OnMeas error: 4", CommunicationFailed},
                      StopCase{"TheTenthTickOfAQueueThatDoesNotShrink",
                               [](MeasurementReplies& t) {
                                   TestHidDevice silent;
                                   const ConnectedFor connected(t.window->protocol(), silent);
                                   // The first tick finds the queue empty; nine more find it longer.
                                   for (int tick = 0; tick < 10; ++tick)
                                       t.window->recorder().DataTimerTimer();
                                   EXPECT_EQ(t.window->recorder().WatchdogCount(), 9);
                                   EXPECT_TRUE(t.window->recorder().Recording());
                                   t.window->recorder().DataTimerTimer();
                               },
                               "", "Command buffer overflow. Increase the polling period to at least 2000 ms. "},
                      StopCase{"NoModulesAtATick",
                               [](MeasurementReplies& t) {
                                   t.window->modules().clear();
                                   t.window->recorder().DataTimerTimer();
                               },
                               "", "Modules configuration not available. Re-connect the thermometer."}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply that arrives between time-outs, a reading or the instrument's error, starts their count again:
// nine, the reply, nine more.
TEST_F(MeasurementReplies, AReplyResetsTheTimeoutCount)
{
    const struct {
        int status;
        const char* reply;
    } replies[] = {{Vrx::Ok, "20 100 0"}, {Vrx::DeviceError, "!E9 busy"}};
    for (const auto& between : replies) {
        SCOPED_TRACE(between.reply);
        window->RecordBtnClick();
        for (int i = 0; i < 9; ++i)
            Reply(Vrx::Timeout, "", 1);
        Reply(between.status, between.reply, 1);
        EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
        for (int i = 0; i < 9; ++i)
            Reply(Vrx::Timeout, "", 1);
        EXPECT_TRUE(window->recorder().Recording());
        window->RecordBtnClick();
    }
}

// The cells of a reading are black only when its status field reads as the whole number 0.
TEST_F(MeasurementReplies, AStatusFieldOtherThanZeroMakesTheCellsRed)
{
    const struct {
        const char* status;
        bool valid;
    } cases[] = {{"0", true}, {"3", false}, {"x", false}, {"0.0", false}};
    window->RecordBtnClick();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        Reply(Vrx::Ok, (QByteArray("20 100 ") + c.status).constData(), 1);
        EXPECT_EQ(window->channelTable().Valid(1), c.valid);
        EXPECT_EQ(window->channelTable().Valid(2), c.valid);
        EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 1), "100.0000") << "recorded all the same";
    }
}

// A lag that drains before the tenth tick never stops the recording: the watchdog counts only ticks in a
// row on which the queue did not shrink.
TEST_F(MeasurementReplies, ALagThatDrainsDoesNotTripTheWatchdog)
{
    TestHidDevice slow;
    window->protocol().SetDevice(&slow);
    window->RecordBtnClick();
    for (int round = 0; round < 3; ++round) {
        for (int tick = 0; tick < 8; ++tick)
            window->recorder().DataTimerTimer();
        ASSERT_TRUE(window->recorder().Recording()) << round;
        // The instrument catches up: every query answered.
        while (window->protocol().PendingCount() > 0)
            slow.DeliverPayload("20 100 0\r\n");
        window->recorder().DataTimerTimer();
        EXPECT_EQ(window->recorder().WatchdogCount(), 0) << round;
    }
    EXPECT_TRUE(window->recorder().Recording());
    EXPECT_TRUE(dialogs.Messages.empty());
    window->protocol().SetDevice(nullptr);
}

// The replies of a cycle that come after the next tick still fill that cycle's line: with 18 quantities
// at a 1000 ms period and one reply 800 ms late, a line once lost 12 of its 18 values although every reply
// arrived.
TEST_F(MeasurementReplies, AReplyAfterTheNextTickFillsItsOwnCycle)
{
    TestHidDevice slow;
    const ConnectedFor connected(window->protocol(), slow);
    window->RecordBtnClick();
    window->recorder().DataTimerTimer();
    slow.DeliverPayload("20 100 0\r\n");
    window->recorder().DataTimerTimer();
    slow.DeliverPayload("5 6 0\r\n");
    slow.DeliverPayload("21 101 0\r\n");
    ASSERT_EQ(RecordLines(*window).size(), 2);
    slow.DeliverPayload("7 8 0\r\n");
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "1;00:00:00; 100.00000; 20.00000;  6.00000");
    EXPECT_EQ(lines[2], "1;00:00:00; 101.00000; 21.00000;  8.00000");
}

// Only what truly failed is missing: a query that timed out, and the ones the engine dropped behind it.
// A cycle the instrument did not answer at all gives no line.
TEST_F(MainWindowTest, TimedOutAndDroppedQueriesLeaveTheirValuesMissing)
{
    WriteSettings("[App]\nLog=1\n[Channel1]\nActive=1\n[Channel3]\nActive=1\n[Channel6]\nActive=1\n");
    MainFrmOptions options = Options();
    options.replyTimeoutMs = 30;
    Open(options);
    window->modules()[1].InitKvlu();
    TestHidDevice device;
    const ConnectedFor connected(window->protocol(), device);
    window->RecordBtnClick();
    // I.1 answers, I.2 times out, I.3 is dropped behind it.
    window->recorder().DataTimerTimer();
    device.DeliverPayload("20 100 0\r\n");
    ASSERT_TRUE(SpinEventLoopUntil([&] { return RecordLines(*window).size() == 2; }));
    // Nothing answers.
    window->recorder().DataTimerTimer();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->protocol().PendingCount() == 0; }));
    // Everything answers, each query once it has gone out.
    device.ClearWritten();
    window->recorder().DataTimerTimer();
    for (const char* reply : {"21 101 0\r\n", "22 102 0\r\n", "23 103 0\r\n"}) {
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !device.Written().empty(); }));
        device.ClearWritten();
        device.DeliverPayload(reply);
    }
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(lines[1], "1;00:00:00; 100.00000;     +NAN;     +NAN") << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith("; 101.00000; 102.00000; 23.00000")) << lines[2].toStdString();
    EXPECT_EQ(LogLinesWith(*window, "OnMeas timeout").size(), 2);
}

// A user's locale with a decimal comma: the grid shows it, the record keeps points.
TEST_F(MainWindowTest, ADecimalCommaLocaleShowsCommasAndRecordsPoints)
{
    DecimalCommaLocale comma;
    if (!comma.Enter())
        GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    WriteSettings("[Channel1]\nActive=1\n[Channel2]\nActive=1\n");
    TDateTime now = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0);
    MainFrmOptions options = Options();
    options.clock = [&] { return now; };
    Open(options);
    window->modules()[1].InitKvlu();
    window->RecordBtnClick();
    now += 2 / SecsPerDay;
    QByteArray reply("20.5 1.25 0");
    window->recorder().OnMeas(Vrx::Ok, reply, 1 | Last);
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 1), "1,2500");
    EXPECT_EQ(window->plotPageControls().GGrid->Cells(ColResult, 2), "20,5000");
    EXPECT_EQ(RecordLines(*window),
              QStringList({">;05/03/2024 14:03:22; I.1.V; I.1.T", "1;00:00:02;  1.25000; 20.50000"}));
    EXPECT_DOUBLE_EQ(window->chartPanel().Series(0)->YValue(0), 1.25);
}

// A hidden curve that holds points still makes the chart non-empty: a new recording continues it.
TEST_F(MeasurementReplies, ARecordingContinuesAfterTheLastPointOfAnyCurve)
{
    const TDateTime x = EncodeDate(2024, 3, 1) + 0.5;
    window->chartPanel().Series(5)->AddXY(x, 1.0);
    window->chartPanel().Series(5)->SetActive(false);
    EXPECT_FALSE(window->chartPanel().Empty());
    window->RecordBtnClick();
    EXPECT_DOUBLE_EQ(window->recorder().TimeOrigin(), x);

    window->RecordBtnClick();
    window->chartPanel().Series(5)->Clear();
    EXPECT_TRUE(window->chartPanel().Empty());
    window->RecordBtnClick();
    EXPECT_EQ(window->recorder().TimeOrigin(), EncodeDate(2024, 3, 1));
}

// The wall clock set back an hour during a recording (the end of summer time, a clock corrected): the
// record's times go on from the steady clock and never step back.
TEST_F(MainWindowTest, RecordTimesFollowASteadyClockNotTheWallClock)
{
    WriteSettings("[Channel1]\nActive=1\n");
    TDateTime wall = EncodeDate(2024, 10, 27) + EncodeTime(2, 59, 58, 0);
    double steady = 100;
    MainFrmOptions options = Options();
    options.clock = [&] { return wall; };
    options.steadyClock = [&] { return steady; };
    Open(options);
    window->modules()[1].InitKvlu();
    window->RecordBtnClick();
    for (int i = 0; i < 3; ++i) {
        wall += (i == 1 ? -1 / HoursPerDay : 0) + 2 / SecsPerDay;
        steady += 2 / SecsPerDay;
        QByteArray reply("20 100 0");
        window->recorder().OnMeas(Vrx::Ok, reply, 1 | Last);
    }
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("1;00:00:02;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith("1;00:00:04;")) << lines[2].toStdString();
    EXPECT_TRUE(lines[3].startsWith("1;00:00:06;")) << lines[3].toStdString();
    const TChartSeries* curve = window->chartPanel().Series(0);
    ASSERT_EQ(curve->Count(), 3);
    EXPECT_LT(curve->XValue(1), curve->XValue(2));
}

// A record that outlives its month: the day field goes on counting from the month the chart started in.
TEST_F(MeasurementReplies, TheDayFieldCountsOnPastTheMonthsEnd)
{
    window->RecordBtnClick();
    now += 40;
    Reply(Vrx::Ok, "20 100 0", 1);
    Reply(Vrx::Ok, "5 6 0", 3 | Last);
    window->RecordBtnClick();
    // A second recording on the same chart keeps counting from the same month.
    now += 1;
    window->RecordBtnClick();
    now += 1 / HoursPerDay;
    Reply(Vrx::Ok, "20 100 0", 1);
    Reply(Vrx::Ok, "5 6 0", 3 | Last);
    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_TRUE(lines[1].startsWith("41;00:00:00;")) << lines[1].toStdString();
    EXPECT_TRUE(lines[3].startsWith("41;01:00:00;")) << lines[3].toStdString();
}

} // namespace
