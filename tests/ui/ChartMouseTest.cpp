// Hit testing, clicks and the rubber-band zoom of the chart, driven by mouse events.

#include "ui/Chart.h"
#include "ui/ChartSeries.h"

#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Used as a Y value, NaN leaves a gap in a series at that X. Both the setup and the hit table rely
// on the gap at x = 6.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Every test starts from the same chart: 800 by 500 pixels, x from 0 to 10 on the bottom axis, y
// from 0 to 100 on the right axis, and two series whose points sit far enough apart that a click
// can only hit one of them.
class ChartMouse : public testing::Test {
protected:
    void SetUp() override
    {
        chart.resize(800, 500);
        chart.show();
        // The ranges are fixed, so Pixel maps a data point to the same pixel in every test and
        // each row of the hit table lands where it was worked out.
        chart.BottomAxis().SetMinMax(0, 10);
        chart.RightAxis().SetMinMax(0, 100);
        // Order of addition is order of drawing. lower goes first and upper second, and
        // TheSeriesDrawnLastWinsWhereTwoMeet adds a third after both.
        lower = chart.AddSeries();
        upper = chart.AddSeries();
        // lower: a line from (0, 10) to (10, 10) with a gap at x = 6; upper: three far-apart points.
        for (int x = 0; x <= 10; ++x)
            lower->AddXY(x, x == 6 ? NaN : 10);
        upper->AddXY(1, 80);
        upper->AddXY(5, 80);
        upper->AddXY(9, 40);
        // Tests convert positions and hit test straight after SetUp, so the series must be laid
        // out first.
        chart.Refresh();
    }

    QPointF Pixel(double x, double y) const
    {
        return {chart.BottomAxis().CalcPosValue(x), chart.RightAxis().CalcPosValue(y)};
    }

    // sendEvent delivers the event synchronously, so signals have fired and the cursor and axes
    // have changed before Send returns. button is the one that changed; held is the set of buttons
    // down after the event.
    void Send(QEvent::Type type, const QPointF& position, Qt::MouseButton button, Qt::MouseButtons held)
    {
        QMouseEvent event(type, position, chart.mapToGlobal(position), button, held, Qt::NoModifier);
        QApplication::sendEvent(&chart, &event);
    }

    // Press and release at one point with no move between. The release passes NoButton as held
    // because no button is down after it.
    void ClickAt(const QPointF& position, Qt::MouseButton button)
    {
        Send(QEvent::MouseButtonPress, position, button, button);
        Send(QEvent::MouseButtonRelease, position, button, Qt::NoButton);
    }

    // The midpoint move comes before the end move, so the chart sees the band grow in two steps
    // while the button stays held, and only then the release.
    void Drag(const QPointF& from, const QPointF& to, Qt::MouseButton button)
    {
        Send(QEvent::MouseButtonPress, from, button, button);
        Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, button);
        Send(QEvent::MouseMove, to, Qt::NoButton, button);
        Send(QEvent::MouseButtonRelease, to, button, Qt::NoButton);
    }

    // The defaulted == compares all four bounds exactly, so a test that uses it expects the axes
    // not to have moved at all.
    struct Ranges {
        double xMin, xMax, yMin, yMax;
        bool operator==(const Ranges&) const = default;
    };

    Ranges Current() const
    {
        return {chart.BottomAxis().Minimum(), chart.BottomAxis().Maximum(), chart.RightAxis().Minimum(),
                chart.RightAxis().Maximum()};
    }

    TChart chart;
    TChartSeries* lower = nullptr;
    TChartSeries* upper = nullptr;
};

// The click lands at the pixel of (x, y) shifted by (dx, dy). The two indexes are what Clicked
// must return for each series.
struct HitCase {
    const char* name;
    double x, y;    // data position clicked
    double dx, dy;  // pixel offset from it
    int lowerIndex; // expected hit on `lower`, or -1
    int upperIndex; // expected hit on `upper`, or -1
};

class ChartHit : public ChartMouse, public testing::WithParamInterface<HitCase> {};

TEST_P(ChartHit, FindsThePointUnderThePointer)
{
    const HitCase& c = GetParam();
    const QPointF at = Pixel(c.x, c.y) + QPointF(c.dx, c.dy);
    EXPECT_EQ(lower->Clicked(at), c.lowerIndex);
    EXPECT_EQ(upper->Clicked(at), c.upperIndex);
}

// Worked cases: 2.5 pixels below lower's point 3 still hits it but 5 pixels misses, so the
// tolerance lies between. On upper's slope from (5, 80) to (9, 40), x = 7.5 gives y = 80 - 40 *
// 2.5 / 4 = 55, and index 2 (x = 9) is the nearer end. At 3.2 on the segment from x = 1 to x = 5,
// x = 5 is 1.8 away against 2.2, so index 1.
INSTANTIATE_TEST_SUITE_P(
    Table, ChartHit,
    testing::Values(HitCase{"OnAPoint", 3, 10, 0, 0, 3, -1}, HitCase{"WithinTolerance", 3, 10, 0, 2.5, 3, -1},
                    HitCase{"BeyondTolerance", 3, 10, 0, 5, -1, -1},
                    // Between points the line counts; the nearer end is reported.
                    HitCase{"OnTheLineNearerTheLeft", 3.3, 10, 0, 0, 3, -1},
                    HitCase{"OnTheLineNearerTheRight", 3.7, 10, 0, -1, 4, -1},
                    HitCase{"OnALongSegment", 3.2, 80, 0, 0, -1, 1}, HitCase{"OnASlope", 7.5, 55, 0, 0, -1, 2},
                    // The gap has neither a point nor line segments to hit.
                    HitCase{"InTheGap", 6, 10, 0, 0, -1, -1}, HitCase{"NextToTheGap", 5.5, 10, 0, 0, -1, -1},
                    HitCase{"FarAway", 5, 50, 0, 0, -1, -1}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// Point 3 of lower is a hit in the table; once the series is inactive, the same pixel gives -1.
TEST_F(ChartMouse, HiddenSeriesAreNeverHit)
{
    lower->SetActive(false);
    chart.Refresh();
    EXPECT_EQ(lower->Clicked(Pixel(3, 10)), -1);
}

// (5, 80) is upper's point 1. SeriesClick carries series, index and button, and Click fires as
// well. The second click at (2, 50) touches no series, so only Click fires again.
TEST_F(ChartMouse, ClickReportsTheSeriesPointAndButton)
{
    QSignalSpy seriesClicks(&chart, &TChart::SeriesClick);
    QSignalSpy clicks(&chart, &TChart::Click);
    QSignalSpy rightClicks(&chart, &TChart::RightClick);
    ClickAt(Pixel(5, 80), Qt::LeftButton);
    ASSERT_EQ(seriesClicks.size(), 1);
    EXPECT_EQ(seriesClicks[0][0].value<TChartSeries*>(), upper);
    EXPECT_EQ(seriesClicks[0][1].toInt(), 1);
    EXPECT_EQ(seriesClicks[0][2].value<Qt::MouseButton>(), Qt::LeftButton);
    EXPECT_EQ(clicks.size(), 1);
    EXPECT_EQ(rightClicks.size(), 0);
    ClickAt(Pixel(2, 50), Qt::LeftButton);
    EXPECT_EQ(seriesClicks.size(), 1);
    EXPECT_EQ(clicks.size(), 2);
}

// A right click on lower's point 4 raises SeriesClick with RightButton, and also RightClick
// carrying the x and y data values under the pointer.
TEST_F(ChartMouse, RightClickReportsTheSeriesPointAndTheAxisValues)
{
    QSignalSpy seriesClicks(&chart, &TChart::SeriesClick);
    QSignalSpy rightClicks(&chart, &TChart::RightClick);
    ClickAt(Pixel(4, 10), Qt::RightButton);
    ASSERT_EQ(seriesClicks.size(), 1);
    EXPECT_EQ(seriesClicks[0][0].value<TChartSeries*>(), lower);
    EXPECT_EQ(seriesClicks[0][1].toInt(), 4);
    EXPECT_EQ(seriesClicks[0][2].value<Qt::MouseButton>(), Qt::RightButton);
    ASSERT_EQ(rightClicks.size(), 1);
    // Within a pixel of the values clicked.
    EXPECT_NEAR(rightClicks[0][0].toDouble(), 4, 10.0 / 800);
    EXPECT_NEAR(rightClicks[0][1].toDouble(), 10, 100.0 / 400);
}

// over lies exactly on lower's line at y = 10. The click at (3, 10) hits both, yet a single
// SeriesClick is raised, naming over because it is drawn after lower.
TEST_F(ChartMouse, TheSeriesDrawnLastWinsWhereTwoMeet)
{
    TChartSeries* over = chart.AddSeries();
    over->AddXY(0, 10);
    over->AddXY(10, 10);
    chart.Refresh();
    QSignalSpy seriesClicks(&chart, &TChart::SeriesClick);
    ClickAt(Pixel(3, 10), Qt::LeftButton);
    ASSERT_EQ(seriesClicks.size(), 1);
    EXPECT_EQ(seriesClicks[0][0].value<TChartSeries*>(), over);
}

// Right drags in both directions and a middle drag. Exact equality of the ranges and no Zoom
// signal show that none of them moved an axis.
TEST_F(ChartMouse, RightAndMiddleDragsNeitherPanNorZoom)
{
    const Ranges before = Current();
    QSignalSpy zooms(&chart, &TChart::Zoom);
    Drag(Pixel(2, 90), Pixel(8, 20), Qt::RightButton);
    Drag(Pixel(8, 20), Pixel(2, 90), Qt::RightButton);
    Drag(Pixel(2, 90), Pixel(8, 20), Qt::MiddleButton);
    EXPECT_TRUE(Current() == before);
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(zooms.size(), 0);
}

// The band runs from (2, 90) to (6, 30). The axes become that band to within the small tolerances,
// one Zoom is raised, and the press that starts the drag is not taken as a click.
TEST_F(ChartMouse, DragToTheRightZoomsIntoTheBand)
{
    QSignalSpy zooms(&chart, &TChart::Zoom);
    QSignalSpy seriesClicks(&chart, &TChart::SeriesClick);
    Drag(Pixel(2, 90), Pixel(6, 30), Qt::LeftButton);
    EXPECT_TRUE(chart.Zoomed());
    EXPECT_EQ(zooms.size(), 1);
    EXPECT_EQ(seriesClicks.size(), 0);
    const Ranges zoomed = Current();
    EXPECT_NEAR(zoomed.xMin, 2, 0.05);
    EXPECT_NEAR(zoomed.xMax, 6, 0.05);
    EXPECT_NEAR(zoomed.yMin, 30, 0.5);
    EXPECT_NEAR(zoomed.yMax, 90, 0.5);
    EXPECT_FALSE(chart.BottomAxis().Automatic());
}

// The right axis starts automatic. Two zooms turn that flag off. One drag to the left (x from 5 to
// 3) then restores the ranges from before the first zoom in a single step with a single
// UndoZoomed, gives the right axis its flag back, and leaves the bottom axis not automatic.
TEST_F(ChartMouse, DragToTheLeftUndoesEveryZoomAtOnce)
{
    chart.RightAxis().SetAutomatic(true);
    const Ranges before = Current();
    QSignalSpy undos(&chart, &TChart::UndoZoomed);
    Drag(Pixel(2, 70), Pixel(6, 30), Qt::LeftButton);
    Drag(Pixel(3, 60), Pixel(5, 30), Qt::LeftButton);
    ASSERT_TRUE(chart.Zoomed());
    EXPECT_FALSE(chart.RightAxis().Automatic());
    Drag(Pixel(5, 60), Pixel(3, 40), Qt::LeftButton);
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_EQ(undos.size(), 1);
    EXPECT_TRUE(Current() == before);
    EXPECT_TRUE(chart.RightAxis().Automatic());
    EXPECT_FALSE(chart.BottomAxis().Automatic());
}

// The band is MinimumZoomPixels + 5 wide but MinimumZoomPixels - 5 high, so one short side is
// enough to refuse the zoom. Because the pointer moved, the drag is not taken as a click on
// lower's point 3 either.
TEST_F(ChartMouse, ASmallBandIsNeitherZoomNorClick)
{
    const Ranges before = Current();
    QSignalSpy seriesClicks(&chart, &TChart::SeriesClick);
    const QPointF from = Pixel(3, 10);
    Drag(from, from + QPointF(TChart::MinimumZoomPixels + 5, TChart::MinimumZoomPixels - 5), Qt::LeftButton);
    EXPECT_FALSE(chart.Zoomed());
    EXPECT_TRUE(Current() == before);
    EXPECT_EQ(seriesClicks.size(), 0);
}

// With nothing zoomed, UndoZoom still emits UndoZoomed once and leaves the ranges exactly as they
// were.
TEST_F(ChartMouse, UndoZoomWithoutZoomOnlyRaisesTheEvent)
{
    const Ranges before = Current();
    QSignalSpy undos(&chart, &TChart::UndoZoomed);
    chart.UndoZoom();
    EXPECT_EQ(undos.size(), 1);
    EXPECT_TRUE(Current() == before);
}

// Moves with no button down: over lower's line the cursor becomes the pointing hand, and at (3,
// 50), away from both series, it goes back to the arrow.
TEST_F(ChartMouse, HoveringASeriesShowsTheHandCursor)
{
    Send(QEvent::MouseMove, Pixel(3, 10), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(chart.cursor().shape(), Qt::PointingHandCursor);
    Send(QEvent::MouseMove, Pixel(3, 50), Qt::NoButton, Qt::NoButton);
    EXPECT_EQ(chart.cursor().shape(), Qt::ArrowCursor);
}

// The second press of a double click is a press like the first: a drag that starts with it zooms.
TEST_F(ChartMouse, ADragFromTheSecondPressOfADoubleClickZooms)
{
    // Qt delivers MouseButtonDblClick in place of the second press. ClickAt gives the first press
    // and release, and the drag then continues from the double-click event.
    QSignalSpy zooms(&chart, &TChart::Zoom);
    const QPointF from = Pixel(2, 90), to = Pixel(6, 30);
    ClickAt(from, Qt::LeftButton);
    Send(QEvent::MouseButtonDblClick, from, Qt::LeftButton, Qt::LeftButton);
    Send(QEvent::MouseMove, (from + to) / 2, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
    Send(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(zooms.size(), 1);
    EXPECT_NEAR(Current().xMin, 2, 0.05);
    EXPECT_NEAR(Current().xMax, 6, 0.05);
}

// The wheel neither zooms nor pans the chart; it is left to the window around it.
TEST_F(ChartMouse, TheWheelIsLeftToTheWindowAround)
{
    // 120 is one wheel notch in Qt's eighths of a degree. The event is marked accepted before
    // sending, so a cleared flag afterwards shows the chart ignored it, which lets Qt pass it on
    // to the parent widget.
    const Ranges before = Current();
    const QPointF at = Pixel(5, 50);
    QWheelEvent wheel(at, chart.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    wheel.setAccepted(true);
    QApplication::sendEvent(&chart, &wheel);
    EXPECT_FALSE(wheel.isAccepted());
    EXPECT_TRUE(Current() == before);
}

} // namespace
