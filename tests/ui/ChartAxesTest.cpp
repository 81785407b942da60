// Axis ranges (automatic, set, scrolled), label increments and label texts.

#include "ui/Chart.h"
#include "ui/ChartSeries.h"

#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>

namespace {

// Two series fill the chart: a runs from (0,0) to (10,10) and b from (5,0) to (15,-10). With both
// active, the automatic bottom axis spans 0 to 15 and the right axis spans -10 to 10.
class ChartAxes : public testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.show();
        a = chart.AddSeries();
        b = chart.AddSeries();
        for (int x = 0; x <= 10; ++x) {
            a->AddXY(x, x);
            b->AddXY(x + 5, -x);
        }
    }

    // The bottom axis as a time axis with labels in `format`, at least a second apart.
    TChartAxis& TimeAxis(const QString& format)
    {
        TChartAxis& bottom = chart.BottomAxis();
        bottom.SetDateTime(true);
        bottom.SetDateTimeFormat(format);
        // Dates and times are in days, as EncodeDate and EncodeTime give them, so 1 / SecsPerDay
        // is one second.
        bottom.SetIncrement(1 / SecsPerDay);
        return bottom;
    }

    TChart chart;
    TChartSeries* a = nullptr;
    TChartSeries* b = nullptr;
};

TEST_F(ChartAxes, AutomaticAxesSpanTheActiveSeries)
{
    EXPECT_EQ(chart.BottomAxis().Minimum(), 0);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 15);
    EXPECT_EQ(chart.RightAxis().Minimum(), -10);
    EXPECT_EQ(chart.RightAxis().Maximum(), 10);
    // An inactive series no longer counts for automatic ranges. Without b, x tops out at 10 and y
    // bottoms out at 0.
    b->SetActive(false);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 10);
    EXPECT_EQ(chart.RightAxis().Minimum(), 0);
}

TEST_F(ChartAxes, AutomaticAxesFollowNewPoints)
{
    EXPECT_EQ(chart.RightAxis().Maximum(), 10);
    // The range widens as soon as the point is added, with no Refresh in between.
    a->AddXY(20, 42);
    EXPECT_EQ(chart.BottomAxis().Maximum(), 20);
    EXPECT_EQ(chart.RightAxis().Maximum(), 42);
}

TEST_F(ChartAxes, ASingleValueGetsARangeAroundIt)
{
    a->Clear();
    b->Clear();
    chart.BottomAxis().SetDateTime(true);
    // A single point gives a zero-width span. The time axis widens it to two seconds around the
    // point, and the value axis to one unit either side of 20, that is 19 to 21.
    const double x = EncodeDate(2026, 12, 1) + EncodeTime(10, 0, 0, 0);
    a->AddXY(x, 20);
    EXPECT_NEAR(chart.BottomAxis().Maximum() - chart.BottomAxis().Minimum(), 2 / SecsPerDay, 1e-9);
    EXPECT_EQ(chart.RightAxis().Minimum(), 19);
    EXPECT_EQ(chart.RightAxis().Maximum(), 21);
}

TEST_F(ChartAxes, AnEmptyChartKeepsItsRanges)
{
    // The chart is turned automatic again, then emptied: with no data to span, the last range
    // stays.
    chart.RightAxis().SetMinMax(-15, 15);
    chart.RightAxis().SetAutomatic(true);
    a->Clear();
    b->Clear();
    EXPECT_EQ(chart.RightAxis().Minimum(), -15);
    EXPECT_EQ(chart.RightAxis().Maximum(), 15);
}

TEST_F(ChartAxes, SetMinMaxFixesTheRange)
{
    // SetMinMax turns automatic ranging off, so the point at 1000 below leaves the range as it is.
    chart.RightAxis().SetMinMax(-0.015, 0.015);
    EXPECT_FALSE(chart.RightAxis().Automatic());
    a->AddXY(11, 1000);
    EXPECT_EQ(chart.RightAxis().Minimum(), -0.015);
    EXPECT_EQ(chart.RightAxis().Maximum(), 0.015);
    // Limits given in reverse order are swapped.
    chart.RightAxis().SetMinMax(5, -5);
    EXPECT_EQ(chart.RightAxis().Minimum(), -5);
    EXPECT_EQ(chart.RightAxis().Maximum(), 5);
}

// One row of the scroll table. The data span 0 to 15 on the bottom axis.
struct ScrollCase {
    const char* name;
    double min, max; // bottom axis before (data span 0 to 15)
    double offset;
    bool checkLimits;
    double newMin; // bottom axis minimum after
};

class AxisScroll : public ChartAxes, public testing::WithParamInterface<ScrollCase> {};

TEST_P(AxisScroll, MovesOnlyWhileTheDataReachBeyondWithLimits)
{
    const ScrollCase& c = GetParam();
    // Worked rows: 0..10 moved by +1 with limits becomes 1..11, because the data reach 15. Moved
    // by +1, 6..16 stays put because it already passes 15, and 5..15 stays put because it ends
    // exactly at the data. Without limits, 6..16 moves to 7..17.
    chart.BottomAxis().SetMinMax(c.min, c.max);
    chart.BottomAxis().Scroll(c.offset, c.checkLimits);
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Minimum(), c.newMin);
    // Scrolling keeps the width of the frame.
    EXPECT_DOUBLE_EQ(chart.BottomAxis().Maximum() - chart.BottomAxis().Minimum(), c.max - c.min);
    EXPECT_FALSE(chart.BottomAxis().Automatic());
}

INSTANTIATE_TEST_SUITE_P(Table, AxisScroll,
                         testing::Values(ScrollCase{"ForwardDataBeyond", 0, 10, 1, true, 1},
                                         ScrollCase{"ForwardDataInside", 6, 16, 1, true, 6},
                                         ScrollCase{"ForwardDataAtTheEnd", 5, 15, 1, true, 5},
                                         ScrollCase{"BackDataBeyond", 5, 15, -2, true, 3},
                                         ScrollCase{"BackDataInside", -1, 9, -2, true, -1},
                                         ScrollCase{"ForwardUnchecked", 6, 16, 1, false, 7},
                                         ScrollCase{"BackUnchecked", -1, 9, -2, false, -3}),
                         [](const testing::TestParamInfo<ScrollCase>& info) { return std::string(info.param.name); });

TEST_F(ChartAxes, LabelsUseTheAxisFormats)
{
    TChartAxis& bottom = chart.BottomAxis();
    const double x = EncodeDate(2026, 12, 5) + EncodeTime(1, 2, 3, 0);
    EXPECT_EQ(bottom.LabelText(2.25), "2.25"); // "#,##0.###" until the axis is date-time
    bottom.SetAxisValuesFormat(QStringLiteral("0.#"));
    EXPECT_EQ(bottom.LabelText(2.25), "2.3");
    bottom.SetDateTime(true);
    EXPECT_EQ(bottom.LabelText(2.25), "2.3"); // no date-time format yet
    bottom.SetDateTimeFormat(QStringLiteral("h:nn:ss"));
    // In the date-time format "h" is the hour without padding and "nn" the minutes.
    EXPECT_EQ(bottom.LabelText(x), "1:02:03");
    bottom.SetDateTimeFormat(QStringLiteral(" d h:nn:ss"));
    // The leading space is kept, and "d" gives the day of the month unpadded.
    EXPECT_EQ(bottom.LabelText(x), " 5 1:02:03");
    chart.RightAxis().SetAxisValuesFormat(QStringLiteral("#,##0.####"));
    // Grouping plus at most four decimals: 12345.678912 becomes "12,345.6789".
    EXPECT_EQ(chart.RightAxis().LabelText(12345.678912), "12,345.6789");
}

// Date-time labels fall on whole seconds, at steps a clock reads well, never closer than the increment.
TEST_F(ChartAxes, TimeLabelsTakeClockStepsOfAtLeastTheIncrement)
{
    TChartAxis& bottom = TimeAxis(QStringLiteral("h:nn:ss"));
    // 9:58:17 is not on a whole minute, so the ticks must be placed on clock steps, not counted
    // from the frame's start.
    const double start = EncodeDate(2026, 12, 1) + EncodeTime(9, 58, 17, 0);
    const QRegularExpression clock(QStringLiteral("^\\d{1,2}:\\d\\d:\\d\\d$"));
    for (const double minutes : {0.5, 5.0, 15.0, 120.0}) {
        bottom.SetMinMax(start, start + minutes / MinsPerDay);
        chart.Refresh();
        // The ticks and labels come from the underlying axis, as laid out by Refresh.
        const QVector<double> ticks = bottom.Axis()->tickVector();
        const QVector<QString> labels = bottom.Axis()->tickVectorLabels();
        ASSERT_GE(ticks.size(), 2) << minutes;
        // The step is converted from days to seconds. The 0.999 and 1e-3 allow for floating-point
        // error around whole seconds.
        const double stepSeconds = (ticks[1] - ticks[0]) * SecsPerDay;
        EXPECT_GE(stepSeconds, 0.999) << minutes;
        EXPECT_NEAR(stepSeconds, std::round(stepSeconds), 1e-3) << minutes;
        for (int i = 0; i < labels.size(); ++i)
            EXPECT_TRUE(clock.match(labels[i]).hasMatch()) << labels[i].toStdString();
    }
    // With a 600-second increment, a five-minute frame holds at most one tick step, so the loop
    // below may compare no pair or one pair.
    bottom.SetIncrement(600 / SecsPerDay);
    bottom.SetMinMax(start, start + 5 / MinsPerDay);
    chart.Refresh();
    const QVector<double> ticks = bottom.Axis()->tickVector();
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_GE((ticks[i] - ticks[i - 1]) * SecsPerDay, 599.9);
}

// However long the frame and wide the chart, time labels stand about 100 pixels apart on whole clock
// steps: seconds, minutes or hours a clock reads well.
TEST_F(ChartAxes, TimeLabelsStandAboutAHundredPixelsApart)
{
    TChartAxis& bottom = TimeAxis(QStringLiteral("h:nn:ss"));
    const double end = EncodeDate(2026, 12, 1) + EncodeTime(9, 58, 17, 0);
    for (const int width : {500, 800, 1300}) {
        chart.resize(width, 500);
        for (const double minutes : {5.0, 15.0, 30.0, 60.0, 120.0, 1500.0}) {
            bottom.SetMinMax(end - minutes / MinsPerDay, end);
            chart.Refresh();
            const QVector<double> ticks = bottom.Axis()->tickVector();
            ASSERT_GE(ticks.size(), 3) << width << " px, " << minutes << " min";
            // CalcPosValue gives pixel positions. The 70 to 145 band around 100 pixels must hold
            // at every width and frame.
            const double pixels = bottom.CalcPosValue(ticks[1]) - bottom.CalcPosValue(ticks[0]);
            EXPECT_GE(pixels, 70) << width << " px, " << minutes << " min";
            EXPECT_LE(pixels, 145) << width << " px, " << minutes << " min";
            const long long seconds = std::llround((ticks[1] - ticks[0]) * SecsPerDay);
            // A clock step either divides a minute (for example 15 s), is whole minutes dividing
            // an hour (900 s passes), or is whole hours dividing a day. A step of 45 s fails
            // because 60 % 45 is not 0.
            const bool clockStep = (seconds < 60 && 60 % seconds == 0) ||
                                   (seconds < 3600 && seconds % 60 == 0 && 3600 % seconds == 0) ||
                                   (seconds % 3600 == 0 && 86400 % seconds == 0);
            EXPECT_TRUE(clockStep) << seconds << " s";
            // The first tick must sit on a multiple of the step counted from day 0. The remainder
            // may come out just under the step instead of near 0, so both ends are accepted.
            const double past = std::fmod(ticks[0] * SecsPerDay, double(seconds));
            EXPECT_LT(std::min(past, seconds - past), 1e-3) << seconds << " s";
        }
    }
}

// A recording of days or weeks: its time labels stand on whole days, still about 100 pixels apart.
TEST_F(ChartAxes, TimeLabelsOfAFrameOfDaysStandOnWholeDays)
{
    TChartAxis& bottom = TimeAxis(QStringLiteral("dd.mm"));
    const double end = EncodeDate(2026, 12, 1) + EncodeTime(9, 58, 17, 0);
    for (const double days : {12.0, 15.0, 18.0, 20.0, 22.0, 25.0, 30.0, 90.0, 200.0}) {
        bottom.SetMinMax(end - days, end);
        chart.Refresh();
        const QVector<double> ticks = bottom.Axis()->tickVector();
        ASSERT_GE(ticks.size(), 3) << days << " days";
        const double step = ticks[1] - ticks[0];
        EXPECT_GE(step, 1) << days << " days";
        EXPECT_NEAR(step, std::round(step), 1e-6) << days << " days";
        // A whole day value is midnight.
        EXPECT_NEAR(ticks[0], std::round(ticks[0]), 1e-6) << days << " days"; // at midnight
        const double pixels = bottom.CalcPosValue(ticks[1]) - bottom.CalcPosValue(ticks[0]);
        EXPECT_GE(pixels, 70) << days << " days";
        // The upper bound is looser than for clock steps because whole-day steps are coarser.
        EXPECT_LE(pixels, 200) << days << " days";
    }
}

// A frame before the first point (times before day 0) reads forward, as the clock did then.
TEST_F(ChartAxes, TimeLabelsBeforeDayZeroRunForward)
{
    TChartAxis& bottom = TimeAxis(QStringLiteral("h:nn:ss"));
    const double frame = 15 / MinsPerDay;
    // A 15-minute frame from 14 min 45 s before day 0 to 15 s after it, so midnight falls inside.
    bottom.SetMinMax(frame / 60 - frame, frame / 60);
    chart.Refresh();
    const QVector<double> ticks = bottom.Axis()->tickVector();
    const QVector<QString> labels = bottom.Axis()->tickVectorLabels();
    ASSERT_GE(labels.size(), 3);
    int previous = -1;
    for (int i = 0; i < labels.size(); ++i) {
        const QStringList parts = labels[i].split(':');
        ASSERT_EQ(parts.size(), 3) << labels[i].toStdString();
        // Seconds of the day, a day later for the labels after midnight.
        int seconds = parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt();
        // Labels at or after day 0 read from 0:00:00 again. Adding a day makes them count after
        // the 23:5x ones, so the order check holds across midnight.
        if (ticks[i] >= 0)
            seconds += 86400;
        EXPECT_GT(seconds, previous) << labels.join(' ').toStdString();
        previous = seconds;
    }
    // Midnight must be labelled, not as the first label, and the label before it must be 23:5x.
    const qsizetype midnight = labels.indexOf("0:00:00");
    ASSERT_GT(midnight, 0) << labels.join(' ').toStdString();
    EXPECT_TRUE(labels[midnight - 1].startsWith("23:5")) << labels.join(' ').toStdString();
}

TEST_F(ChartAxes, ValueLabelsKeepTheIncrement)
{
    TChartAxis& right = chart.RightAxis();
    // Ticks of a 0.0001 increment on a range of ±0.00015 must stay that far apart. The 0.999
    // factor allows for floating-point error.
    right.SetIncrement(0.0001);
    right.SetMinMax(-0.00015, 0.00015);
    chart.Refresh();
    const QVector<double> ticks = right.Axis()->tickVector();
    ASSERT_GE(ticks.size(), 2);
    for (int i = 1; i < ticks.size(); ++i)
        EXPECT_GE(ticks[i] - ticks[i - 1], 0.0001 * 0.999);
}

// Only the bottom and right axes are visible. The left and top axes and the legend are hidden, and
// a new series starts out active.
TEST(ChartLook, ShowsOnlyTheBottomAndRightAxes)
{
    TChart chart;
    EXPECT_TRUE(chart.BottomAxis().Visible());
    EXPECT_TRUE(chart.RightAxis().Visible());
    EXPECT_FALSE(chart.yAxis->visible());
    EXPECT_FALSE(chart.xAxis2->visible());
    EXPECT_FALSE(chart.legend->visible());
    TChartSeries* series = chart.AddSeries();
    EXPECT_TRUE(series->Active());
}

} // namespace
