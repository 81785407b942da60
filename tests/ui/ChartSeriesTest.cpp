// Series points and the extremes kept as points arrive; the chart's extremes over the active series.

#include "ui/ChartSeries.h"
#include "ui/Chart.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// NaN and Inf feed the extremes table. As a Y value either one is a gap; as an X value either one
// makes AddXY refuse the point.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

struct Point {
    double x, y;
};

// count covers stored points, gaps included. The four extremes are 0 whenever hasValues is false.
struct ExtremesCase {
    const char* name;
    std::vector<Point> points;
    int count;
    bool hasValues;
    double minX, maxX, minY, maxY;
};

class SeriesExtremes : public testing::TestWithParam<ExtremesCase> {};

// Extremes are compared exactly, because they are values taken from the points themselves, not
// computed.
TEST_P(SeriesExtremes, AreKeptAsPointsArrive)
{
    const ExtremesCase& c = GetParam();
    TChart chart;
    TChartSeries* series = chart.AddSeries();
    for (const Point& p : c.points)
        series->AddXY(p.x, p.y);
    EXPECT_EQ(series->Count(), c.count);
    EXPECT_EQ(series->HasValues(), c.hasValues);
    EXPECT_EQ(series->MinXValue(), c.minX);
    EXPECT_EQ(series->MaxXValue(), c.maxX);
    EXPECT_EQ(series->MinYValue(), c.minY);
    EXPECT_EQ(series->MaxYValue(), c.maxY);
}

// Worked cases: in Rising, min Y is -7 from the second point. In Infinite, only (2, 1) is finite,
// so every extreme comes from it. In NoTime, only (2, 5) is stored, giving a count of 1.
INSTANTIATE_TEST_SUITE_P(
    Table, SeriesExtremes,
    testing::Values(ExtremesCase{"Empty", {}, 0, false, 0, 0, 0, 0},
                    ExtremesCase{"One", {{5, -2}}, 1, true, 5, 5, -2, -2},
                    ExtremesCase{"Rising", {{1, 3}, {2, -7}, {3, 4}, {4, 0}}, 4, true, 1, 4, -7, 4},
                    // Missing values are gaps: stored, but they count for neither X nor Y.
                    ExtremesCase{"GapsAtBothEnds", {{1, NaN}, {2, 10}, {3, 20}, {4, NaN}}, 4, true, 2, 3, 10, 20},
                    ExtremesCase{"OnlyGaps", {{1, NaN}, {2, NaN}}, 2, false, 0, 0, 0, 0},
                    // Infinite readings are gaps too, not extremes that would wreck the automatic scale.
                    ExtremesCase{"Infinite", {{1, Inf}, {2, 1}, {3, -Inf}}, 3, true, 2, 2, 1, 1},
                    // A point without a time is refused.
                    ExtremesCase{"NoTime", {{NaN, 1}, {2, 5}, {Inf, 9}}, 1, true, 2, 2, 5, 5},
                    ExtremesCase{"Negative", {{-3, -1e6}, {-2, -5e5}}, 2, true, -3, -2, -1e6, -5e5}),
    [](const testing::TestParamInfo<ExtremesCase>& info) { return std::string(info.param.name); });

// After Clear the extremes read 0, and the next points set them afresh: min X becomes 10 rather
// than 1, and min Y becomes 5 rather than -100.
TEST(Series, ClearForgetsTheOldExtremes)
{
    TChart chart;
    TChartSeries* series = chart.AddSeries();
    series->AddXY(1, 100);
    series->AddXY(2, -100);
    series->Clear();
    EXPECT_EQ(series->Count(), 0);
    EXPECT_FALSE(series->HasValues());
    EXPECT_EQ(series->MaxYValue(), 0);
    series->AddXY(10, 5);
    series->AddXY(11, 6);
    EXPECT_EQ(series->MinXValue(), 10);
    EXPECT_EQ(series->MinYValue(), 5);
    EXPECT_EQ(series->MaxYValue(), 6);
}

// AddXY returns the index where the point landed. A point goes after any points with the same X
// and before larger X, shifting later indexes: (2, 20) lands at 1 and pushes (3, 30) to 2. Indexes
// outside 0 to Count - 1 read NaN.
TEST(Series, PointsKeepTheirOrderOfTimeAndIndexes)
{
    TChart chart;
    TChartSeries* series = chart.AddSeries();
    EXPECT_EQ(series->AddXY(1, 10), 0);
    EXPECT_EQ(series->AddXY(3, 30), 1);
    EXPECT_EQ(series->AddXY(3, 31), 2); // equal X goes after
    EXPECT_EQ(series->AddXY(2, 20), 1); // a late point goes where its X belongs
    EXPECT_EQ(series->AddXY(0, 0), 0);
    const std::vector<double> xs{0, 1, 2, 3, 3};
    const std::vector<double> ys{0, 10, 20, 30, 31};
    ASSERT_EQ(series->Count(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(series->XValue(i), xs[static_cast<size_t>(i)]) << i;
        EXPECT_EQ(series->YValue(i), ys[static_cast<size_t>(i)]) << i;
    }
    EXPECT_TRUE(std::isnan(series->XValue(-1)));
    EXPECT_TRUE(std::isnan(series->YValue(5)));
}

// Series(n) returns nullptr past the last series added.
TEST(Series, KeepsItsLookAndActiveFlag)
{
    TChart chart;
    TChartSeries* series = chart.AddSeries();
    series->SetColor(QColor(75, 25, 230));
    series->SetPenWidth(2);
    series->SetTitle(QStringLiteral("I.1.V"));
    series->SetActive(false);
    EXPECT_EQ(series->Color(), QColor(75, 25, 230));
    EXPECT_EQ(series->PenWidth(), 2);
    EXPECT_EQ(series->Title(), "I.1.V");
    EXPECT_FALSE(series->Active());
    EXPECT_EQ(chart.Series(0), series);
    EXPECT_EQ(chart.Series(1), nullptr);
}

// a and b hold two points each. empty holds none and must not drag the chart's extremes towards 0.
class ChartExtremes : public testing::Test {
protected:
    void SetUp() override
    {
        a = chart.AddSeries();
        b = chart.AddSeries();
        empty = chart.AddSeries();
        a->AddXY(10, 1);
        a->AddXY(20, 2);
        b->AddXY(5, -50);
        b->AddXY(15, 50);
    }

    TChart chart;
    TChartSeries* a = nullptr;
    TChartSeries* b = nullptr;
    TChartSeries* empty = nullptr;
};

// X runs from 5 (from b) to 20 (from a), and Y from -50 to 50, both from b.
TEST_F(ChartExtremes, CoverTheActiveSeriesWithValues)
{
    EXPECT_EQ(chart.MinXValue(), 5);
    EXPECT_EQ(chart.MaxXValue(), 20);
    EXPECT_EQ(chart.MinYValue(), -50);
    EXPECT_EQ(chart.MaxYValue(), 50);
}

TEST_F(ChartExtremes, LeaveHiddenSeriesOut)
{
    b->SetActive(false);
    EXPECT_EQ(chart.MinXValue(), 10);
    EXPECT_EQ(chart.MaxYValue(), 2);
}

// With no active series holding values, all four chart extremes read 0.
TEST_F(ChartExtremes, AreZeroWithoutActiveValues)
{
    a->SetActive(false);
    b->Clear();
    EXPECT_EQ(chart.MinXValue(), 0);
    EXPECT_EQ(chart.MaxXValue(), 0);
    EXPECT_EQ(chart.MinYValue(), 0);
    EXPECT_EQ(chart.MaxYValue(), 0);
}

// However many points arrive between two turns of the event loop, the chart is drawn once.
TEST(ChartRedraw, ManyChangesGiveOneRedraw)
{
    // The right axis is automatic so the redraw rescales it. The first processEvents flushes the
    // plot's initial drawing, so the spy starts from zero.
    TChart chart;
    chart.resize(400, 300);
    chart.RightAxis().SetAutomatic(true);
    QCoreApplication::processEvents(); // the plot's own first drawing
    QSignalSpy redraws(&chart, &QCustomPlot::afterReplot);
    TChartSeries* series = chart.AddSeries();
    for (int i = 0; i < 1000; ++i)
        series->AddXY(i, i % 7);
    series->SetColor(Qt::red);
    EXPECT_EQ(redraws.size(), 0);
    // qWaitFor waits up to 5000 ms for the queued redraw. The processEvents after it shows no
    // second redraw was queued. The maximum of i % 7 is 6, which is where the axis ends.
    ASSERT_TRUE(QTest::qWaitFor([&] { return redraws.size() >= 1; }, 5000));
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws.size(), 1);
    EXPECT_EQ(chart.RightAxis().Maximum(), 6);

    // Drawn at once, nothing is left for the event loop.
    series->AddXY(1000, 50);
    // Refresh draws at once, adding the second redraw. The processEvents after it confirms nothing
    // else was left queued.
    chart.Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(redraws.size(), 2);
}

} // namespace
