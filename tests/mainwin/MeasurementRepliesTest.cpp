// Measurement replies into the grid, the chart and the record, handled one by one as the protocol engine
// hands them over.

#include "WindowHelpers.h"

#include "WindowFixture.h"
#include "base/LocaleFormats.h"
#include "mainwin/ChannelRows.h"
#include "mainwin/MainForm.h"
#include "support/EventLoop.h"
#include "support/TestHidDevice.h"
#include "ui/Chart.h"
#include "ui/Menus.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

constexpr int Last = Recorder::LastOfCycle;

class MeasurementReplies : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // I.1 V and T, I.2 V only, II.3 T (module II is not fitted).
        WriteSettings("[App]\nLog=1\n[Channel1]\nActive=1\n[Channel2]\nActive=1\n[Channel3]\nActive=1\n"
                      "[Channel12]\nActive=1\n");
        MainFrmOptions options = Options();
        options.clock = [this] { return now; };
        Open(options);
        window->Modules[1].InitKvlu();
    }

    void Reply(int status, const char* text, int tag)
    {
        QByteArray reply(text);
        window->OnMeas(status, reply, tag);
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
    EXPECT_EQ(window->GGrid->Cells(ColResult, 1), "1.2500");
    EXPECT_EQ(window->GGrid->Cells(ColResult, 2), "20.5000");
    EXPECT_TRUE(window->channelTable().Valid(1));
    Reply(Vrx::Ok, "inf 412.5 3", 3 | Last);
    EXPECT_EQ(window->GGrid->Cells(ColResult, 3), "412.5000");
    EXPECT_FALSE(window->channelTable().Valid(3));
    // The T row of I.2 is not polled.
    EXPECT_EQ(window->GGrid->Cells(ColResult, 4), NoValue);

    EXPECT_EQ(RecordLines(*window),
              QStringList({">;05/03/2024 14:03:22; I.1.V; I.1.T; I.2.V", "1;00:00:02;  1.25000; 20.50000; 412.50000"}));
    const TDateTime t = EncodeDate(2024, 3, 1) + 2 / SecsPerDay;
    ASSERT_EQ(window->chartPanel().Series(0)->Count(), 1);
    EXPECT_DOUBLE_EQ(window->chartPanel().Series(0)->XValue(0), t);
    EXPECT_EQ(window->chartPanel().Series(0)->YValue(0), 1.25);
    EXPECT_EQ(window->chartPanel().Series(2)->Count(), 1);
    EXPECT_TRUE(window->recorder().Modified());
    EXPECT_EQ(LogLinesWith(*window, "1: 20.5 1.25 0").size(), 1);

    window->RecordBtnClick();
    for (int row = 1; row <= ChannelRowCount; ++row)
        EXPECT_EQ(window->GGrid->Cells(ColResult, row), NoValue);
}

TEST_F(MeasurementReplies, SpecialValuesGoIntoTheLineButNotIntoTheChart)
{
    window->RecordBtnClick();
    Reply(Vrx::Ok, "inf 1.25 3", 1);
    Reply(Vrx::Ok, "x nan 0", 3 | Last);
    EXPECT_EQ(window->GGrid->Cells(ColResult, 2), "INF");
    EXPECT_EQ(window->GGrid->Cells(ColResult, 3), "NAN");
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
    // Cycle 2: I.1 answered, then the last query timed out: no line.
    window->DataTimerTimer();
    Reply(Vrx::Ok, "20 100 0", 1);
    Reply(Vrx::Timeout, "", 3 | Last);
    // Cycle 3: I.1 answered with too few fields.
    window->DataTimerTimer();
    Reply(Vrx::Ok, "21 101", 1);
    Reply(Vrx::Ok, "7 8 0", 3 | Last);
    // Cycle 4: complete.
    window->DataTimerTimer();
    Reply(Vrx::Ok, "22 102 0", 1);
    Reply(Vrx::Ok, "9 10 0", 3 | Last);

    const QStringList lines = RecordLines(*window);
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(lines[1], "1;00:00:00;     +NAN;     +NAN;  6.00000");
    EXPECT_EQ(lines[2], "1;00:00:00;     +NAN;     +NAN;  8.00000");
    EXPECT_EQ(lines[3], "1;00:00:00; 102.00000; 22.00000; 10.00000");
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
    EXPECT_EQ(window->GGrid->Cells(ColResult, 1), NoValue);
    EXPECT_EQ(LogLinesWith(*window, "1: 20 100 0").size(), 1);
}

TEST_F(MeasurementReplies, TheTenthTimeoutInARowStopsRecording)
{
    window->RecordBtnClick();
    for (int i = 0; i < 9; ++i)
        Reply(Vrx::Timeout, "", 1);
    EXPECT_TRUE(window->recorder().Recording());
    Reply(Vrx::Timeout, "", 1);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(dialogs.Messages[0].Text,
              "Failed to communicate with the thermometer. Re-connect the USB cable to the instrument.");
}

TEST_F(MeasurementReplies, AStartResetsTheTimeoutAndWatchdogCounts)
{
    // Nine time-outs, and nine ticks on which the queue of an instrument that never answers grew.
    TestHidDevice silent;
    window->Protocol.SetDevice(&silent);
    window->RecordBtnClick();
    for (int i = 0; i < 9; ++i) {
        Reply(Vrx::Timeout, "", 1);
        window->DataTimerTimer();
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
    window->Protocol.SetDevice(nullptr);
}

TEST_F(MainWindowTest, AConnectionResetsTheMeasurementTimeoutAndWatchdogCounts)
{
    TestHidDevice silent;
    OneDeviceLender lender(silent);
    MainFrmOptions options = Options();
    options.lender = &lender;
    Open(options);
    ConnectThroughTheMenu(*window, silent);
    ASSERT_TRUE(window->Protocol.IsConnected());
    window->Modules[1].InitKvlu();
    window->channelTable().SetPolled(1, true);

    window->RecordBtnClick();
    for (int i = 0; i < 9; ++i) {
        QByteArray none;
        window->OnMeas(Vrx::Timeout, none, 1);
        window->DataTimerTimer();
    }
    ASSERT_EQ(window->recorder().MeasTimeouts(), 9);
    ASSERT_GT(window->recorder().WatchdogCount(), 0);
    window->DevMenuItemClick(window->DevPopup->Items().value(0));
    EXPECT_EQ(window->recorder().MeasTimeouts(), 0);
    EXPECT_EQ(window->recorder().WatchdogCount(), 0);
    EXPECT_EQ(window->recorder().WatchdogPrevious(), 0u);
    window->Protocol.SetDevice(nullptr);
}

TEST_F(MeasurementReplies, AFailedWriteStopsRecording)
{
    window->RecordBtnClick();
    Reply(Vrx::SendFailed, "", 3 | Last);
    EXPECT_FALSE(window->recorder().Recording());
    EXPECT_EQ(LogLinesWith(*window, "2: OnMeas error: 3").size(), 1);
    EXPECT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
}

TEST_F(MeasurementReplies, NoModulesAtATickStopsRecording)
{
    window->RecordBtnClick();
    window->Modules.clear();
    window->DataTimerTimer();
    EXPECT_FALSE(window->recorder().Recording());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }));
    EXPECT_EQ(dialogs.Messages[0].Text, "Modules configuration not available. Re-connect the thermometer.");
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
