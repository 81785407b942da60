// The plot page's chart: Y scales, time frames, whole record, scrolling, following the newest values,
// zoom and undo zoom, statistics of a clicked curve, printing and copying.

#include "WindowFixture.h"

#include "base/DateTime.h"
#include "mainwin/MainForm.h"
#include "session/ChannelRows.h"
#include "support/DecimalCommaLocale.h"
#include "support/EventLoop.h"
#include "support/ui/MemoryClipboard.h"
#include "support/ui/PdfPrinterService.h"
#include "support/ui/ScopedService.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Clipboard.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PrinterService.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

// Chart X values count days, so Hour and Second are fractions of one day: 100 + 10 * Second is ten
// seconds after day 100, and 10 / MinsPerDay is ten minutes.
constexpr double Hour = 1 / HoursPerDay;
constexpr double Second = 1 / SecsPerDay;

// Fixture for the plot page: it opens the main window, shows it at a fixed size and routes the
// clipboard and printing through a memory clipboard and a PDF printer service for as long as each
// test runs.
class ChartWindow : public MainWindowTest {
protected:
    // Order matters: the base SetUp runs first, the window is opened, and it is resized and shown
    // before Refresh, so the chart has a real pixel size. The rectangles given to ZoomRect and the
    // clicked chart centre depend on that size.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        Open();
        window->resize(1200, 800);
        window->show();
        window->plotPageControls().Chart->Refresh();
    }

    // Points of one curve at x0, x0 + step, ..., y = value(i).
    void Fill(int seriesIndex, double x0, double step, int count, const std::function<double(int)>& value)
    {
        // Points go to the curve in order of rising X. For example, Fill(0, 100, Second, 3, f)
        // adds (100, f(0)), (100 + 1 s, f(1)) and (100 + 2 s, f(2)).
        for (int i = 0; i < count; ++i)
            window->chartPanel().Series(seriesIndex)->AddXY(x0 + i * step, value(i));
    }

    // Bottom is the time axis and Right is the value axis that the track bar, automatic Y and
    // recentring act on.
    TChartAxis& Bottom() { return window->plotPageControls().Chart->BottomAxis(); }
    TChartAxis& Right() { return window->plotPageControls().Chart->RightAxis(); }
    // Triggers the frame menu item, taking the same path as the user's choice. The tests use item
    // 0 for 5 minutes, 1 for 15 minutes, 3 for one hour and 4 for two hours.
    void ChooseFrame(int index) { window->plotPageControls().FramePopup->Items()[index]->trigger(); }

    // Each ScopedService takes the object declared just above it. Member order therefore builds
    // that object first and destroys it last, so it outlives the ScopedService that holds it.
    MemoryClipboard clipboard;
    ScopedService<Clipboard> scopedClipboard{clipboard};
    PdfPrinterService pdf;
    ScopedService<PrinterService> scopedPrinter{pdf};
};

// position is the track bar step; limit is the expected half range of the right axis, shown from
// -limit to limit; text is the step caption.
struct ScaleCase {
    int position;
    double limit;
    const char* text;
};

// Runs once for each track bar step in the instantiation below.
class YScale : public ChartWindow, public ::testing::WithParamInterface<ScaleCase> {};

// Setting the track bar position alone must set both ends of the right axis and the caption.
TEST_P(YScale, TrackBarPositionSetsTheRightAxis)
{
    const ScaleCase& c = GetParam();
    window->plotPageControls().TrackBar->SetPosition(c.position);
    EXPECT_DOUBLE_EQ(Right().Maximum(), c.limit);
    EXPECT_DOUBLE_EQ(Right().Minimum(), -c.limit);
    EXPECT_EQ(window->plotPageControls().stYScale->Caption(), c.text);
}

// In every case the limit is fifteen times the caption value. Position 3 shows "10" and gives
// ±150, and the last position, 11, gives ±0.00015.
INSTANTIATE_TEST_SUITE_P(Steps, YScale,
                         ::testing::Values(ScaleCase{0, 15000, "1000"}, ScaleCase{1, 3000, "200"},
                                           ScaleCase{3, 150, "10"}, ScaleCase{9, 0.015, "0.001"},
                                           ScaleCase{11, 0.00015, "0.00001"}));

// Three curves: Series 0 holds 0 to 9, Series 1 holds 100 to 190 and Series 2 holds only 5000 and
// 5001. Table rows here are one ahead of the series indexes, so row 2 tracks Series 1, and row 0
// tracks none.
TEST_F(ChartWindow, AutomaticYFitsTheShownCurvesOrTheTrackedOne)
{
    Fill(0, 100, Second, 10, [](int i) { return i; });
    Fill(1, 100, Second, 10, [](int i) { return 100 + 10 * i; });
    Fill(2, 100, Second, 2, [](int i) { return 5000 + i; });

    // Checking automatic Y disables the track bar and starts a 3-second tick. The fitted range
    // spans all active curves, from 0 (Series 0) to 5001 (Series 2).
    window->plotPageControls().cbYAuto->SetChecked(true);
    EXPECT_FALSE(window->plotPageControls().TrackBar->Enabled());
    EXPECT_TRUE(window->YAutoTimer->Enabled());
    EXPECT_EQ(window->YAutoTimer->Interval(), 3000);
    EXPECT_TRUE(Right().Automatic());
    EXPECT_DOUBLE_EQ(Right().Minimum(), 0);
    EXPECT_DOUBLE_EQ(Right().Maximum(), 5001);

    // Hidden curves take no part.
    window->chartPanel().Series(1)->SetActive(false);
    window->chartPanel().Series(2)->SetActive(false);
    // With only Series 0 active, the maximum falls to its last value, 9.
    EXPECT_DOUBLE_EQ(Right().Maximum(), 9);

    // A tracked curve of more than two points sets the range at the next tick; one of two points
    // leaves it.
    window->chartPanel().Series(1)->SetActive(true);
    window->chartPanel().Series(2)->SetActive(true);
    window->channelTable().SetTrackedRow(2);
    // The tick handler is called directly so the test does not wait three seconds. It fixes the
    // axis to the tracked curve's own range, 100 to 190.
    window->chartPanel().YAutoTimerTimer();
    EXPECT_FALSE(Right().Automatic());
    EXPECT_DOUBLE_EQ(Right().Minimum(), 100);
    EXPECT_DOUBLE_EQ(Right().Maximum(), 190);
    // Row 3 tracks Series 2, which has only two points, so the range from Series 1 stays.
    window->channelTable().SetTrackedRow(3);
    window->chartPanel().YAutoTimerTimer();
    EXPECT_DOUBLE_EQ(Right().Minimum(), 100);
    EXPECT_DOUBLE_EQ(Right().Maximum(), 190);

    // While zoomed the tick changes nothing.
    window->channelTable().SetTrackedRow(0);
    // The zoom rectangle is in chart pixels; its result is read back rather than computed, because
    // only the absence of change is checked.
    window->plotPageControls().Chart->ZoomRect(QRect(100, 100, 300, 300));
    const double zoomedMax = Right().Maximum();
    window->chartPanel().YAutoTimerTimer();
    EXPECT_FALSE(Right().Automatic());
    EXPECT_DOUBLE_EQ(Right().Maximum(), zoomedMax);
    // Undoes the zoom before automatic Y is switched off, so the last step sees the unzoomed
    // state.
    window->plotPageControls().Chart->UndoZoom();

    window->plotPageControls().cbYAuto->SetChecked(false);
    EXPECT_TRUE(window->plotPageControls().TrackBar->Enabled());
    EXPECT_FALSE(window->YAutoTimer->Enabled());
    EXPECT_FALSE(Right().Automatic());
    // Unchecking brings back the track bar step. Position 0 gives ±15000, as in the first
    // ScaleCase.
    EXPECT_DOUBLE_EQ(Right().Maximum(), 15000);
}

// frameXMaxBefore places the last frame's end relative to the newest point, so a value of zero or
// below means the data had reached that end. expectedMax is where the new frame must end.
struct FrameCase {
    const char* name;
    int item;
    double frameXMaxBefore; // relative to the newest point
    double expectedMax;     // relative to the newest point
};

class Frames : public ChartWindow, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(Frames, EndAfterTheNewestPointOnceTheDataReachedTheOldEnd)
{
    const FrameCase& c = GetParam();
    const double newest = 100 + 10 * Second;
    // Eleven points a second apart, from day 100, so the newest is at 100 + 10 s.
    Fill(0, 100, Second, 11, [](int i) { return i; });
    // The frame last set ends at newest + frameXMaxBefore: whole record takes the frame from the axis;
    // the axis is then made fixed again without running the frame choice.
    Bottom().SetMinMax(newest + c.frameXMaxBefore - Hour, newest + c.frameXMaxBefore);
    window->plotPageControls().cbXAuto->SetChecked(true);
    Bottom().SetAutomatic(false);
    // Confirms that the whole-record switch took the remembered frame end from the axis before the
    // frame choice reads it.
    ASSERT_DOUBLE_EQ(window->chartPanel().FrameXMax(), newest + c.frameXMaxBefore);
    ChooseFrame(c.item);
    // The frame length comes from the chart panel itself, so the test checks placement and does
    // not restate the lengths.
    const double length = ChartPanel::FrameLengthOf(c.item);
    EXPECT_EQ(window->chartPanel().FrameIndex(), c.item);
    EXPECT_DOUBLE_EQ(window->chartPanel().FrameLength(), length);
    EXPECT_TRUE(window->plotPageControls().FramePopup->Items()[c.item]->Checked());
    // The tolerance allows for rounding in fractions of a day; an exact comparison could fail on
    // the last bit.
    EXPECT_NEAR(Bottom().Maximum(), newest + c.expectedMax, 1e-9);
    EXPECT_NEAR(Bottom().Maximum() - Bottom().Minimum(), length, 1e-9);
}

// A frame whose old end the data reached ends a sixtieth of its length past the newest point. For
// 15 minutes that is 900 s / 60 = 15 s, for two hours 7200 s / 60 = 120 s, and an end exactly on
// the newest point counts as reached. The 5-minute case, whose old end lies an hour ahead, keeps
// that end.
INSTANTIATE_TEST_SUITE_P(Cases, Frames,
                         ::testing::Values(FrameCase{"FifteenMinutesReached", 1, -Second, 15 * Second},
                                           FrameCase{"FifteenMinutesReachedExactly", 1, 0, 15 * Second},
                                           FrameCase{"TwoHoursReached", 4, -Hour, 120 * Second},
                                           FrameCase{"FiveMinutesNotReached", 0, Hour, Hour}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartWindow, WholeRecordKeepsTheChosenFrameUntilSwitchedOff)
{
    // Five points an hour apart, so the whole record spans 100 to 100 + 4 h and the scroll bar is
    // pinned at its end position, 100.
    Fill(0, 100, Hour, 5, [](int i) { return i; });
    window->plotPageControls().cbXAuto->SetChecked(true);
    EXPECT_FALSE(window->plotPageControls().ScrollBar->Enabled());
    EXPECT_EQ(window->plotPageControls().ScrollBar->Position(), 100);
    EXPECT_TRUE(Bottom().Automatic());
    EXPECT_DOUBLE_EQ(Bottom().Minimum(), 100);
    EXPECT_DOUBLE_EQ(Bottom().Maximum(), 100 + 4 * Hour);

    // A frame chosen while the whole record is shown is remembered but not applied: the axis stays
    // automatic from the first point.
    ChooseFrame(0);
    EXPECT_EQ(window->chartPanel().FrameIndex(), 0);
    EXPECT_TRUE(Bottom().Automatic());
    EXPECT_DOUBLE_EQ(Bottom().Minimum(), 100);

    // Switching off places the remembered 5-minute frame so that it ends 300 s / 60 = 5 s past the
    // newest point.
    window->plotPageControls().cbXAuto->SetChecked(false);
    EXPECT_TRUE(window->plotPageControls().ScrollBar->Enabled());
    EXPECT_FALSE(Bottom().Automatic());
    EXPECT_NEAR(Bottom().Maximum(), 100 + 4 * Hour + 5 * Second, 1e-9);
    EXPECT_NEAR(Bottom().Minimum(), 100 + 4 * Hour + 5 * Second - 5 / MinsPerDay, 1e-9);
}

TEST_F(ChartWindow, TheScrollBarMovesTheFrameAcrossTheRecord)
{
    Fill(0, 100, 10 / MinsPerDay, 145, [](int i) { return i; }); // one day
    ChooseFrame(3);
    // end is where the one-hour frame was placed at the record's end; each scroll position is
    // measured against it.
    const double end = Bottom().Maximum();
    const struct {
        int position;
        double expectedMax;
    } moves[] = {{0, end - 1}, {50, end - 0.5}, {100, end}, {75, end - 0.25}};
    for (const auto& move : moves) {
        window->plotPageControls().ScrollBar->SetPosition(move.position);
        EXPECT_EQ(window->chartPanel().ScrollPos(), move.position);
        EXPECT_NEAR(Bottom().Maximum(), move.expectedMax, 1e-9) << move.position;
        EXPECT_NEAR(Bottom().Maximum() - Bottom().Minimum(), Hour, 1e-9) << move.position;
    }
    // Whole record takes the bar back to its end, and with it the frame it remembers.
    window->plotPageControls().ScrollBar->SetPosition(0);
    window->plotPageControls().cbXAuto->SetChecked(true);
    EXPECT_EQ(window->chartPanel().ScrollPos(), 100);
    EXPECT_NEAR(window->chartPanel().FrameXMax(), end, 1e-9);
}

TEST_F(ChartWindow, FollowingMovesForwardOnlyWhileTheNewestPointIsBeyondTheEnd)
{
    // The first choice is made with no points. The second, after one point exists, places the
    // frame around that point, so end is 5 s past it.
    ChooseFrame(0); // 5 minutes
    Fill(0, 100, Second, 1, [](int) { return 1; });
    ChooseFrame(0);
    const double end = Bottom().Maximum();
    // The step is a tenth of the frame, 30 s for 5 minutes.
    const double step = window->chartPanel().FrameLength() / 10;

    // A point just inside the end leaves the axis alone.
    window->chartPanel().Series(0)->AddXY(end - Second, 2);
    window->chartPanel().AutoScroll();
    EXPECT_DOUBLE_EQ(Bottom().Maximum(), end);

    // A point one second past the end moves the frame forward by one whole step, 30 s, not just to
    // the point.
    window->chartPanel().Series(0)->AddXY(end + Second, 3);
    window->chartPanel().AutoScroll();
    EXPECT_NEAR(Bottom().Maximum(), end + step, 1e-9);

    // Zoomed: neither axis moves.
    window->plotPageControls().Chart->ZoomRect(QRect(100, 100, 300, 300));
    const double zoomedMin = Bottom().Minimum();
    const double zoomedTop = Right().Maximum();
    // A point an hour past the end with a huge value, on the tracked curve (row 1 is Series 0),
    // would move both axes if the chart were not zoomed.
    window->chartPanel().Series(0)->AddXY(end + step + Hour, 1e6);
    window->channelTable().SetTrackedRow(1);
    window->chartPanel().AutoScroll();
    EXPECT_DOUBLE_EQ(Bottom().Minimum(), zoomedMin);
    EXPECT_DOUBLE_EQ(Right().Maximum(), zoomedTop);
}

// A poll period longer than a tenth of the frame (60 s in a 5-minute frame): every new point is still
// in view after the chart followed it.
TEST_F(ChartWindow, FollowingKeepsTheNewestPointInViewWhateverThePollPeriod)
{
    // With 60-s polls and a 30-s step, points arrive faster than one step per point, so this
    // checks that following goes as far as each new point needs.
    ChooseFrame(0);
    const double origin = 45000;
    // The time origin is given in days.
    window->chartPanel().StartAt(origin);
    for (int i = 1; i <= 30; ++i) {
        const double t = origin + i * 60 * Second;
        window->chartPanel().AddCycle(t, {1}, {double(i)});
        EXPECT_LE(t, Bottom().Maximum()) << i;
        EXPECT_GE(t, Bottom().Minimum()) << i;
    }
    // Following changes where the frame lies but never its 5-minute length.
    EXPECT_NEAR(Bottom().Maximum() - Bottom().Minimum(), 5 / MinsPerDay, 1e-9);
}

// A frame chosen after the start of a recording and before its first point stays at the recording's
// time origin, and following shows the first points.
TEST_F(ChartWindow, AFrameChosenBeforeTheFirstPointStaysAtTheTimeOrigin)
{
    // Starts a recording, which sets the time origin that the frame choice below uses.
    window->RecordBtnClick();
    const double origin = window->recorder().TimeOrigin();
    ASSERT_GT(origin, 40000);
    ChooseFrame(4);
    // With no points yet, the two-hour frame ends exactly at the origin, with no sixtieth added.
    EXPECT_DOUBLE_EQ(Bottom().Maximum(), origin);
    EXPECT_NEAR(Bottom().Maximum() - Bottom().Minimum(), 2 * Hour, 1e-9);
    // The first point, two seconds in, must fall inside the frame after following it.
    window->chartPanel().AddCycle(origin + 2 * Second, {1}, {20.0});
    EXPECT_GE(origin + 2 * Second, Bottom().Minimum());
    EXPECT_LE(origin + 2 * Second, Bottom().Maximum());
    window->RecordBtnClick();
}

TEST_F(ChartWindow, FollowingRecentresTheYAxisOnTheTrackedCurve)
{
    // The newest value, 20000, lies above the default ±15000 range. Row 5 tracks Series 4.
    Fill(4, 100, Second, 3, [](int i) { return 14000 + 3000 * i; }); // newest 20000
    window->channelTable().SetTrackedRow(5);
    window->chartPanel().AutoScroll();
    // The span of 30000 is kept and centred on 20000, giving 5000 to 35000.
    EXPECT_DOUBLE_EQ(Right().Minimum(), 5000);
    EXPECT_DOUBLE_EQ(Right().Maximum(), 35000);
    // Inside the range: no change.
    window->chartPanel().Series(4)->AddXY(100 + 3 * Second, 10000);
    window->chartPanel().AutoScroll();
    EXPECT_DOUBLE_EQ(Right().Minimum(), 5000);
    // A scale step whose range leaves the newest value out is centred on it.
    window->plotPageControls().TrackBar->SetPosition(3);
    EXPECT_DOUBLE_EQ(Right().Minimum(), 10000 - 150);
    EXPECT_DOUBLE_EQ(Right().Maximum(), 10000 + 150);
}

// minimum and maximum are the right axis ends expected after following.
struct RecentringCase {
    const char* name;
    double newest; // the tracked curve's newest value; the axis shows -15000 to 15000
    double minimum;
    double maximum;
};

void PrintTo(const RecentringCase& c, std::ostream* os)
{
    *os << c.name;
}

class Recentring : public ChartWindow, public ::testing::WithParamInterface<RecentringCase> {};

// A newest value outside the right axis, above or below it, puts it in the middle, the span kept.
TEST_P(Recentring, KeepsTheSpan)
{
    const RecentringCase& c = GetParam();
    // Only the third point carries the case's value, so the result comes from the newest value and
    // not from the curve's whole range.
    Fill(2, 100, Second, 3, [&](int i) { return i == 2 ? c.newest : 0.0; });
    window->channelTable().SetTrackedRow(3);
    window->chartPanel().AutoScroll();
    EXPECT_DOUBLE_EQ(Right().Minimum(), c.minimum);
    EXPECT_DOUBLE_EQ(Right().Maximum(), c.maximum);
}

// Ends count as inside: -15000 keeps the axis, while -15001 moves it by one, to -30001 to -1. In
// every case the span of 30000 is kept.
INSTANTIATE_TEST_SUITE_P(Cases, Recentring,
                         ::testing::Values(RecentringCase{"Below", -20000, -35000, -5000},
                                           RecentringCase{"JustBelow", -15001, -30001, -1},
                                           RecentringCase{"OnTheLowerEnd", -15000, -15000, 15000},
                                           RecentringCase{"Inside", 14999, -15000, 15000}),
                         [](const auto& info) { return std::string(info.param.name); });

// Clearing brings the frame back to the record's end and applies the Y scale of the check box again:
// automatic, or the track bar's step.
class ClearingTheChart : public ChartWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(ClearingTheChart, PutsTheScrollBarBackAndAppliesTheYScaleAgain)
{
    const bool automaticY = GetParam();
    // A one-day record whose values from 20000 upward lie above the default Y range. The scroll
    // bar is then moved to the record's start.
    Fill(0, 100, 10 / MinsPerDay, 145, [](int i) { return 20000 + i; });
    window->plotPageControls().ScrollBar->SetPosition(0);
    ASSERT_EQ(window->chartPanel().ScrollPos(), 0);
    window->plotPageControls().cbYAuto->SetChecked(automaticY);
    // The tracked curve set the right axis (the automatic tick, or following its newest value); then it
    // is tracked no more and the axis stays where it was.
    window->channelTable().SetTrackedRow(1);
    if (automaticY)
        window->chartPanel().YAutoTimerTimer();
    else
        window->chartPanel().AutoScroll();
    window->channelTable().SetTrackedRow(0);
    ASSERT_FALSE(Right().Automatic());
    ASSERT_GT(Right().Maximum(), 15000);
    // The tick is switched off by hand, so its state after clearing shows only what clearing set.
    window->YAutoTimer->SetEnabled(false);

    // The single answer Yes goes to the confirmation, whose text the journal records.
    dialogs.MessageResults = {mrYes};
    window->ClearBtn->click();
    EXPECT_EQ(dialogs.Journal, QStringList{"message: All measured data will be deleted. Proceed?"});
    EXPECT_EQ(window->chartPanel().Series(0)->Count(), 0);
    // Clearing puts both the scroll bar and the panel's scroll position back at the end, 100.
    EXPECT_EQ(window->plotPageControls().ScrollBar->Position(), 100);
    EXPECT_EQ(window->chartPanel().ScrollPos(), 100);
    // The axis goes back to automatic, and the tick runs again, only when automatic Y is checked.
    // Otherwise it goes back to the track bar step at position 0, ±15000.
    EXPECT_EQ(Right().Automatic(), automaticY);
    EXPECT_EQ(window->YAutoTimer->Enabled(), automaticY);
    if (!automaticY) {
        EXPECT_DOUBLE_EQ(Right().Minimum(), -15000);
        EXPECT_DOUBLE_EQ(Right().Maximum(), 15000);
    }
}

INSTANTIATE_TEST_SUITE_P(YScales, ClearingTheChart, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Automatic" : "Fixed"); });

// Cleared while the whole record is shown: it stays shown, and the next points are fitted whole.
TEST_F(ChartWindow, ClearingKeepsTheWholeRecordShown)
{
    // Five hourly points are shown whole before clearing.
    Fill(0, 100, Hour, 5, [](int i) { return i; });
    window->plotPageControls().cbXAuto->SetChecked(true);
    dialogs.MessageResults = {mrYes};
    window->ClearBtn->click();
    ASSERT_EQ(window->chartPanel().Series(0)->Count(), 0);
    EXPECT_TRUE(window->plotPageControls().cbXAuto->Checked());
    EXPECT_TRUE(Bottom().Automatic());
    EXPECT_FALSE(window->plotPageControls().ScrollBar->Enabled());

    // New points start at day 200, so a range left over from before clearing would show at once.
    Fill(0, 200, Hour, 3, [](int i) { return i; });
    EXPECT_DOUBLE_EQ(Bottom().Minimum(), 200);
    EXPECT_DOUBLE_EQ(Bottom().Maximum(), 200 + 2 * Hour);
}

// Chooses the control that holds the focus before the click on the chart.
struct ChartClickCase {
    const char* name;
    bool trackBarFocused; // else the whole-record box has the focus
};

void PrintTo(const ChartClickCase& c, std::ostream* os)
{
    *os << c.name;
}

class ChartClicks : public ChartWindow, public ::testing::WithParamInterface<ChartClickCase> {};

// A click on the chart takes the focus from the track bar (whose arrow keys would change the Y scale)
// to the frame button; any other control keeps it.
TEST_P(ChartClicks, TakeTheFocusFromTheTrackBarOnly)
{
    const ChartClickCase& c = GetParam();
    window->activateWindow();
    // Focus holds only in the active window, so the test waits for activation before moving it.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return window->isActiveWindow(); }));
    QWidget* focused = c.trackBarFocused ? static_cast<QWidget*>(window->plotPageControls().TrackBar)
                                         : static_cast<QWidget*>(window->plotPageControls().cbXAuto);
    focused->setFocus();
    ASSERT_TRUE(focused->hasFocus());
    TChart* chart = window->plotPageControls().Chart;
    // Clicks the middle of the chart widget.
    QTest::mouseClick(chart, Qt::LeftButton, {}, QPoint(chart->width() / 2, chart->height() / 2));
    // Only focus held by the track bar moves to the frame button; the whole-record box keeps it.
    EXPECT_EQ(window->plotPageControls().FrameBtn->hasFocus(), c.trackBarFocused);
    EXPECT_EQ(focused->hasFocus(), !c.trackBarFocused);
}

INSTANTIATE_TEST_SUITE_P(Cases, ChartClicks,
                         ::testing::Values(ChartClickCase{"FromTheTrackBar", true},
                                           ChartClickCase{"FromAnotherControl", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartWindow, UndoZoomPutsTheFrameAtTheNewestPoint)
{
    // One hundred points a second apart; the 15-minute frame follows them.
    Fill(0, 100, Second, 100, [](int i) { return i; });
    ChooseFrame(1);
    window->plotPageControls().Chart->ZoomRect(QRect(100, 100, 300, 300));
    ASSERT_TRUE(window->plotPageControls().Chart->Zoomed());
    // Shows that the zoom really narrowed the time axis, so undoing it has something to restore.
    ASSERT_LT(Bottom().Maximum() - Bottom().Minimum(), window->chartPanel().FrameLength() / 2);

    window->plotPageControls().Chart->UndoZoom();
    const double newest = 100 + 99 * Second;
    EXPECT_FALSE(window->plotPageControls().Chart->Zoomed());
    // The frame is placed again at the newest point plus 900 s / 60 = 15 s, not where it was
    // before the zoom.
    EXPECT_NEAR(Bottom().Maximum(), newest + 15 * Second, 1e-9);
    EXPECT_NEAR(Bottom().Minimum(), newest + 15 * Second - 15 / MinsPerDay, 1e-9);
    // The remembered frame ends follow the axis, so later scrolling starts from the restored
    // frame.
    EXPECT_DOUBLE_EQ(window->chartPanel().FrameXMax(), Bottom().Maximum());
    EXPECT_DOUBLE_EQ(window->chartPanel().FrameXMin(), Bottom().Minimum());
    // The right axis goes back to the track bar step, position 0.
    EXPECT_DOUBLE_EQ(Right().Maximum(), 15000);

    // With the whole record shown the bottom axis goes back to fitting the record.
    window->plotPageControls().cbXAuto->SetChecked(true);
    window->plotPageControls().Chart->ZoomRect(QRect(100, 100, 300, 300));
    window->plotPageControls().Chart->UndoZoom();
    EXPECT_TRUE(Bottom().Automatic());
    // With the whole record shown, undoing goes back to the automatic fit, which ends at the
    // newest point itself.
    EXPECT_DOUBLE_EQ(Bottom().Maximum(), newest);
}

// spanHours is the distance between the two points; format is the expected time format of the
// bottom axis.
struct FormatCase {
    double spanHours;
    const char* format;
};

class TimeFormat : public ChartWindow, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(TimeFormat, ShowsTheDayBeyondOneDay)
{
    // Two points spanHours apart; UpdateTimeFormat is called directly to apply the format.
    Fill(0, 100, GetParam().spanHours * Hour, 2, [](int i) { return i; });
    window->chartPanel().UpdateTimeFormat();
    EXPECT_EQ(Bottom().DateTimeFormat(), GetParam().format);
}

// The day is shown only beyond exactly one day: 24 hours keeps "h:nn:ss", and 25 adds the day with
// a leading space.
INSTANTIATE_TEST_SUITE_P(Spans, TimeFormat,
                         ::testing::Values(FormatCase{23, "h:nn:ss"}, FormatCase{24, "h:nn:ss"},
                                           FormatCase{25, " d h:nn:ss"}));

// fromHour and toHour set the bottom axis; status is the expected statistics text and copied is
// the mean expected on the clipboard.
struct StatisticsCase {
    const char* name;
    double fromHour; // bottom axis, hours
    double toHour;
    int gapAt; // a point without a value, or -1
    const char* status;
    const char* copied; // nullptr: clipboard untouched
};

class Statistics : public ChartWindow, public ::testing::WithParamInterface<StatisticsCase> {};

// Points at 0, 1, ..., 10 hours, Y = the square of the hour.
TEST_P(Statistics, OfTheCurveInView)
{
    const StatisticsCase& c = GetParam();
    // A NaN value marks the gap point.
    Fill(0, 0, Hour, 11, [&](int i) { return i == c.gapAt ? std::nan("") : double(i * i); });
    Bottom().SetMinMax(c.fromHour * Hour, c.toHour * Hour);

    // The panel is filled first so that its clearing on the click can be seen.
    window->StatusBar->Panels(2)->SetText(QStringLiteral("before"));
    // The chart's signal is emitted with a right click at value index 5, rather than calling the
    // handler, so its connection is also covered.
    emit window->plotPageControls().Chart->SeriesClick(window->chartPanel().Series(0), 5, Qt::RightButton,
                                                       Qt::NoModifier, QPoint());
    // The panel is emptied at once; the result waits in StatusText until the statistics timer
    // stops and the panel shows it.
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "");
    EXPECT_EQ(window->chartPanel().StatusText(), c.status);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->StatisticTimer->Enabled(); }, 5000));
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), c.status);
    const QMimeData* copied = clipboard.Contents();
    if (c.copied)
        EXPECT_EQ(copied ? copied->text() : QString(), c.copied);
    else
        EXPECT_TRUE(!copied || !copied->hasText());
}

// With y equal to the hour squared, points 3 to 8 give 199 / 6 = 33.16667. RMS is the sample
// deviation: (8755 - 6 × 33.16667²) / 5 is about 430.97, whose square root is 20.760. The interval
// shows the X of the first and last counted points. Points 3 to 10 give 380 / 8 = 47.5, and
// dropping the gap at 5 gives 174 / 5 = 34.8. Two readings give no statistics and copy nothing.
INSTANTIATE_TEST_SUITE_P(
    Cases, Statistics,
    ::testing::Values(
        // The axis ends between two points: the first point beyond it counts (3 to 8, n = 6).
        StatisticsCase{"AxisBetweenPoints", 2.5, 7.5, -1,
                       "M = 33.16667    RMS = 2.0760E+001    [3:00:00, 8:00:00]  (M copied to clipboard)", "33.16667"},
        StatisticsCase{"AxisOnPoints", 3, 8, -1,
                       "M = 33.16667    RMS = 2.0760E+001    [3:00:00, 8:00:00]  (M copied to clipboard)", "33.16667"},
        StatisticsCase{"AxisBeyondTheData", 2.5, 20, -1,
                       "M = 47.50000    RMS = 3.2218E+001    [3:00:00, 10:00:00]  (M copied to clipboard)", "47.50000"},
        // A missing reading takes no part in the sums.
        StatisticsCase{"GapInView", 2.5, 7.5, 5,
                       "M = 34.80000    RMS = 2.2775E+001    [3:00:00, 8:00:00]  (M copied to clipboard)", "34.80000"},
        StatisticsCase{"TwoPointsInView", 6.5, 7.9, -1, "M = -   RMS = -", nullptr},
        // Three points in view, one of them a missing reading: two readings make no statistics either.
        StatisticsCase{"TwoReadingsAmongThreePoints", 5.5, 7.5, 7, "M = -   RMS = -", nullptr},
        StatisticsCase{"NothingInView", 20, 30, -1, "M = -   RMS = -", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChartWindow, LeftClickShowsThePoint)
{
    // EncodeTime(1, 2, 3, 0) is 1:02:03 as a fraction of a day, which the status text shows as X.
    window->chartPanel().Series(3)->AddXY(EncodeTime(1, 2, 3, 0), 20.01234);
    window->chartPanel().SeriesClick(window->chartPanel().Series(3), 0, Qt::LeftButton);
    EXPECT_EQ(window->chartPanel().StatusText(), "X = 1:02:03, Y = 20.01234");
    // A left click also starts the timer that shows the text after 250 ms.
    EXPECT_TRUE(window->StatisticTimer->Enabled());
    EXPECT_EQ(window->StatisticTimer->Interval(), 250);
}

// A user's locale with a decimal comma: the point's value, the statistics and the mean copied all use it.
TEST_F(ChartWindow, ClicksShowNumbersWithTheUsersDecimalSeparator)
{
    DecimalCommaLocale comma;
    // The test is skipped, not failed, where the system lacks the locale.
    if (!comma.Enter())
        GTEST_SKIP() << "no ru_RU.UTF-8 locale";
    // Opened again after the locale is entered, because the window from SetUp was opened under the
    // previous locale.
    Open();
    window->chartPanel().Series(3)->AddXY(EncodeTime(1, 2, 3, 0), 20.01234);
    window->chartPanel().SeriesClick(window->chartPanel().Series(3), 0, Qt::LeftButton);
    EXPECT_EQ(window->chartPanel().StatusText(), "X = 1:02:03, Y = 20,01234");

    Fill(0, 0, Hour, 11, [](int i) { return double(i * i); });
    Bottom().SetMinMax(2.5 * Hour, 7.5 * Hour);
    window->chartPanel().SeriesClick(window->chartPanel().Series(0), 5, Qt::RightButton);
    // The same numbers as in the AxisBetweenPoints case, with the decimal comma in the mean and in
    // the mantissa of the RMS.
    EXPECT_EQ(window->chartPanel().StatusText(),
              "M = 33,16667    RMS = 2,0760E+001    [3:00:00, 8:00:00]  (M copied to clipboard)");
    ASSERT_NE(clipboard.Contents(), nullptr);
    EXPECT_EQ(clipboard.Contents()->text(), "33,16667");
}

class OtherButtonClick : public ChartWindow, public ::testing::WithParamInterface<Qt::MouseButton> {};

// A click with another button than left or right clears the statistics panel and shows the text of the
// last click again, with nothing new worked out or copied.
TEST_P(OtherButtonClick, ShowsTheLastTextAgain)
{
    TChartSeries* series = window->chartPanel().Series(3);
    // Five points a second apart from 1:02:03, valued 20 to 24, so the left click on index 0 shows
    // Y = 20.
    Fill(3, EncodeTime(1, 2, 3, 0), Second, 5, [](int i) { return 20 + i; });
    window->chartPanel().SeriesClick(series, 0, Qt::LeftButton);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->StatisticTimer->Enabled(); }, 5000));
    const QString shown = "X = 1:02:03, Y = 20";
    ASSERT_EQ(window->StatusBar->Panels(2)->Text(), shown);

    // Index 4 would show a different point if this click were handled as a left click.
    emit window->plotPageControls().Chart->SeriesClick(series, 4, GetParam(), Qt::NoModifier, QPoint());
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), "");
    EXPECT_EQ(window->chartPanel().StatusText(), shown);
    ASSERT_TRUE(window->StatisticTimer->Enabled());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !window->StatisticTimer->Enabled(); }, 5000));
    EXPECT_EQ(window->StatusBar->Panels(2)->Text(), shown);
    // Nothing was copied, since neither the left click nor the other button copies anything.
    EXPECT_EQ(clipboard.Contents(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Buttons, OtherButtonClick, ::testing::Values(Qt::MiddleButton, Qt::BackButton),
                         [](const auto& info) {
                             return std::string(info.param == Qt::MiddleButton ? "Middle" : "Back");
                         });

TEST_F(ChartWindow, FindXIndexGivesTheFirstPointNotBelow)
{
    // X values 0, 1, 2, 3 and 4.
    Fill(0, 0, 1, 5, [](int i) { return i; });
    const struct {
        double x;
        int index;
    } cases[] = {{-1, 0}, {0, 0}, {0.5, 1}, {4, 4}, {4.5, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ChartPanel::FindXIndex(*window->chartPanel().Series(0), c.x), c.index) << c.x;
    EXPECT_EQ(ChartPanel::FindXIndex(*window->chartPanel().Series(1), 0), -1);
}

QByteArray PrintToPdf(TMainFrm& window, PdfPrinterService& pdf, const QString& file)
{
    // The output file is set before triggering, so each print writes to its own file.
    pdf.printer.setOutputFileName(file);
    window.PrintAction->trigger();
    QFile printed(file);
    // An empty result means that no file was written, whether the print was cancelled or failed.
    return printed.open(QIODevice::ReadOnly) ? printed.readAll() : QByteArray();
}

int PageCount(const QByteArray& pdf)
{
    // Each page object is counted once by "/Type /Page" followed by a line end or a space. This
    // leaves out "/Type /Pages", whose next character is "s".
    return static_cast<int>(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "));
}

TEST_F(ChartWindow, PrintsOneLandscapePageWithTheCurves)
{
    EXPECT_EQ(pdf.printer.pageLayout().orientation(), QPageLayout::Landscape);
    // One answer for each print below: the empty chart, the chart with curves, and a cancelled
    // print.
    dialogs.PrinterAnswers = {true, true, false};
    window->plotPageControls().cbXAuto->SetChecked(true);
    window->plotPageControls().cbYAuto->SetChecked(true);
    // The empty chart is printed as a size baseline, so that the curves must add more than 5000
    // bytes.
    const QByteArray empty = PrintToPdf(*window, pdf, dir.filePath("empty.pdf"));
    Fill(0, 100, Second, 2000, [](int i) { return 1000 * std::sin(i / 7.0) + (i % 13) * 50; });
    Fill(1, 100, Second, 2000, [](int i) { return 1000 * std::cos(i / 5.0); });
    const QByteArray curves = PrintToPdf(*window, pdf, dir.filePath("curves.pdf"));
    ASSERT_TRUE(curves.startsWith("%PDF"));
    EXPECT_EQ(PageCount(curves), 1);
    EXPECT_GT(curves.size(), empty.size() + 5000);

    // Cancelled: nothing printed.
    EXPECT_TRUE(PrintToPdf(*window, pdf, dir.filePath("cancelled.pdf")).isEmpty());
    EXPECT_EQ(dialogs.Journal, QStringList({"printer", "printer", "printer"}));
}

// The system's printer is made only when first needed, and still takes the orientation the chart asks for.
TEST_F(MainWindowTest, TheProgramsOwnPrinterPrintsLandscape)
{
    // Set on the program's own printer service, since this test uses MainWindowTest and not the
    // PDF printer service of ChartWindow.
    PrinterService::Current().SetPageOrientation(QPageLayout::Portrait);
    Open();
    EXPECT_EQ(PrinterService::Current().Printer().pageLayout().orientation(), QPageLayout::Landscape);
}

TEST_F(ChartWindow, APrinterThatCannotStartIsReported)
{
    dialogs.PrinterAnswers = {true};
    // The "missing" directory does not exist, so the printer cannot start and no file is written.
    EXPECT_TRUE(PrintToPdf(*window, pdf, dir.filePath("missing/chart.pdf")).isEmpty());
    // The failure message comes through the event loop, so the test waits up to 5 s for it.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dialogs.Messages.empty(); }, 5000));
    EXPECT_EQ(dialogs.Messages[0].Text, "The operation failed.");
}

TEST_F(ChartWindow, CopyPutsAPictureOfTheCurvesOnTheClipboard)
{
    // A pure red curve, so counting exactly red pixels finds the curve in the picture.
    window->chartPanel().Series(0)->SetColor(QColor(255, 0, 0));
    Fill(0, 100, Second, 100, [](int i) { return 100 * i; });
    window->plotPageControls().cbXAuto->SetChecked(true);
    window->plotPageControls().cbYAuto->SetChecked(true);
    window->CopyAction->trigger();
    const QMimeData* data = clipboard.Contents();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasImage());
    const QImage image = qvariant_cast<QImage>(data->imageData());
    // The picture has the chart widget's size.
    EXPECT_EQ(image.size(), window->plotPageControls().Chart->size());
    int red = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            red += image.pixelColor(x, y) == QColor(255, 0, 0);
    // More than 200 red pixels show that the curve was drawn and not only the axes.
    EXPECT_GT(red, 200);
}

} // namespace
