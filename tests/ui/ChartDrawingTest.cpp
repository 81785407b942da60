// The chart draws a long curve per pixel column; the pixels it paints at the extremes of each column must
// be those of drawing every point (QCustomPlot's own graph with its sampling off), within a pixel, and
// every pixel it paints must lie near one of that drawing and the other way round.

#include "ui/Chart.h"
#include "ui/ChartSeries.h"

#include <gtest/gtest.h>

#include <QPainter>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QColor Ink(255, 0, 0);

struct DrawingCase {
    const char* name;
    int points;
    int width; // of the chart, in pixels
    int penWidth;
    int gapEvery;  // in every so many points the first fifth are NaN; 0: none
    double firstX; // the bottom axis shows [firstX, lastX] of 0 .. points - 1
    double lastX;
    bool printed = false; // drawn as for paper (lines with the real pen) instead of on screen
    bool between = false; // a hidden series has points between the curve's: rows where it has none
};

// Noise, a slow wave and sharp single-point spikes up and down.
double Spiky(int i)
{
    std::uint32_t h = static_cast<std::uint32_t>(i) * 2654435761U;
    h ^= h >> 13;
    h *= 2246822519U;
    h ^= h >> 16;
    const double noise = (h % 1000) / 1000.0 - 0.5;
    const double spike = h % 997 == 0 ? 40 : h % 991 == 0 ? -35 : 0;
    return 10 * std::sin(i / 3000.0) + 2 * noise + spike;
}

// Whether a pixel is of the curve's colour.
bool Inked(const QImage& image, int x, int y)
{
    const QColor pixel = image.pixelColor(x, y);
    return pixel.red() > 200 && pixel.green() < 60 && pixel.blue() < 60;
}

// Per pixel column of the plot area, the topmost and bottommost pixel of the curve's colour.
struct ColumnInk {
    std::optional<int> top;
    std::optional<int> bottom;
};

std::vector<ColumnInk> Columns(const QImage& image, const QRect& area)
{
    std::vector<ColumnInk> columns(static_cast<size_t>(area.width()));
    for (int x = area.left(); x <= area.right(); ++x) {
        ColumnInk& c = columns[static_cast<size_t>(x - area.left())];
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (Inked(image, x, y)) {
                if (!c.top)
                    c.top = y;
                c.bottom = y;
            }
        }
    }
    return columns;
}

// Our drawing of a case's curve and QCustomPlot's drawing of every point, over the same plot area.
struct Drawings {
    QImage ours;
    QImage theirs;
    QRect area;
};

Drawings Draw(const DrawingCase& c)
{
    TChart chart;
    chart.resize(c.width, 300);
    chart.BottomAxis().SetMinMax(c.firstX * (c.points - 1), c.lastX * (c.points - 1));
    chart.RightAxis().SetMinMax(-60, 60);
    TChartSeries* series = chart.AddSeries();
    series->SetColor(Ink);
    series->SetPenWidth(c.penWidth);
    QCPGraph* every = chart.addGraph(chart.xAxis, chart.yAxis2);
    every->setAdaptiveSampling(false);
    every->setAntialiased(false);
    every->setPen(QPen(Ink, c.penWidth));
    TChartSeries* other = chart.AddSeries();
    other->SetActive(false);
    for (int i = 0; i < c.points; ++i) {
        if (c.between)
            other->AddXY(i - 0.5, 0);
        const double y = c.gapEvery > 0 && i % c.gapEvery < c.gapEvery / 5 ? NaN : Spiky(i);
        series->AddXY(i, y);
        every->addData(i, y);
    }

    const auto render = [&] {
        if (!c.printed)
            return chart.toPixmap(c.width, 300).toImage();
        QImage page(c.width, 300, QImage::Format_RGB32);
        page.fill(Qt::white);
        {
            QPainter painter(&page);
            chart.PrintRect(painter, page.rect());
        }
        return page;
    };
    every->setVisible(false);
    render(); // lays the chart out: both drawings then share the same plot area
    Drawings drawings;
    drawings.ours = render();
    every->setVisible(true);
    series->SetActive(false);
    drawings.theirs = render();
    drawings.area = chart.axisRect()->rect();
    return drawings;
}

class ChartDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(ChartDrawing, ShowsTheExtremesOfEveryPoint)
{
    const DrawingCase& c = GetParam();
    const auto [ours, theirs, area] = Draw(c);
    const std::vector<ColumnInk> a = Columns(ours, area);
    const std::vector<ColumnInk> b = Columns(theirs, area);
    // Where a steep line between two pixel columns passes from one to the other is the rasteriser's
    // choice, so the ink of each column must lie within that of the other drawing's column and its
    // neighbours: a spike missed or a point drawn where there is none still shows. A wide pen, drawn on
    // screen as one-pixel lines side by side, may differ by its width.
    const int tolerance = c.penWidth;
    const auto within = [&](const std::vector<ColumnInk>& one, const std::vector<ColumnInk>& other, size_t x) {
        if (!one[x].top)
            return true;
        std::optional<int> top;
        std::optional<int> bottom;
        for (size_t near = x - 1; near <= x + 1; ++near) {
            if (!other[near].top)
                continue;
            top = std::min(top.value_or(*other[near].top), *other[near].top);
            bottom = std::max(bottom.value_or(*other[near].bottom), *other[near].bottom);
        }
        return top && *one[x].top >= *top - tolerance && *one[x].bottom <= *bottom + tolerance;
    };
    int inked = 0;
    // The outermost columns meet the axes; the pen may spill a pixel over them either way.
    for (size_t x = 2; x + 2 < a.size(); ++x) {
        EXPECT_TRUE(within(a, b, x)) << "column " << x;
        EXPECT_TRUE(within(b, a, x)) << "column " << x;
        inked += a[x].top.has_value();
    }
    EXPECT_GT(inked, area.width() / 2);
}

// The largest distance (in pixels across or down, whichever is more) from a pixel of `one`'s curve to the
// nearest of `other`'s within the plot area, counted up to `limit`.
int FarthestInk(const QImage& one, const QImage& other, const QRect& area, int limit)
{
    int farthest = 0;
    for (int x = area.left() + 2; x <= area.right() - 2; ++x) {
        for (int y = area.top(); y <= area.bottom(); ++y) {
            if (!Inked(one, x, y))
                continue;
            int distance = 0;
            const auto near = [&](int d) {
                for (int dx = -d; dx <= d; ++dx) {
                    for (int dy = -d; dy <= d; ++dy) {
                        if (area.contains(x + dx, y + dy) && Inked(other, x + dx, y + dy))
                            return true;
                    }
                }
                return false;
            };
            while (distance < limit && !near(distance))
                ++distance;
            farthest = std::max(farthest, distance);
        }
    }
    return farthest;
}

// The extremes alone would let a steep line between two columns go missing, or ink appear between them.
TEST_P(ChartDrawing, InksNearTheLineThroughEveryPoint)
{
    const DrawingCase& c = GetParam();
    const auto [ours, theirs, area] = Draw(c);
    const int limit = 10;
    EXPECT_LE(FarthestInk(ours, theirs, area, limit), c.penWidth);
    EXPECT_LE(FarthestInk(theirs, ours, area, limit), c.penWidth);
}

INSTANTIATE_TEST_SUITE_P(Table, ChartDrawing,
                         testing::Values(
                             // Hundreds of points to a pixel: the extremes come from the blocks of the store.
                             DrawingCase{"ManyPointsPerPixel", 200000, 400, 1, 0, 0, 1},
                             DrawingCase{"ManyPointsPerPixelWidePen", 100000, 400, 2, 0, 0, 1},
                             // A few points to a pixel: the extremes come from the points themselves.
                             DrawingCase{"FewPointsPerPixel", 5000, 400, 1, 0, 0, 1},
                             DrawingCase{"FewPointsPerPixelWidePen", 5000, 400, 2, 0, 0, 1},
                             DrawingCase{"Gaps", 200000, 400, 1, 20000, 0, 1},
                             DrawingCase{"GapsFewPointsPerPixel", 5000, 400, 1, 1000, 0, 1},
                             // One or two points to a pixel, six spikes among them: drawn per pixel column too.
                             DrawingCase{"OneOrTwoPointsPerPixel", 200000, 400, 1, 0, 0.08032, 0.08295},
                             DrawingCase{"OneOrTwoPointsPerPixelWidePen", 200000, 400, 2, 150, 0.08032, 0.08295},
                             // Fewer points than pixels: drawn point by point.
                             DrawingCase{"LessThanAPointPerPixel", 300, 400, 2, 0, 0, 1},
                             // Part of the record, with the lines coming in from the left and going out on the right.
                             DrawingCase{"ZoomedIn", 200000, 400, 1, 0, 0.3, 0.6},
                             DrawingCase{"ZoomedInFar", 200000, 400, 2, 0, 0.5001, 0.5015},
                             DrawingCase{"Printed", 200000, 400, 1, 0, 0, 1, true},
                             DrawingCase{"RowsOfAnotherSeriesBetween", 100000, 400, 1, 20000, 0, 1, false, true},
                             DrawingCase{"RowsOfAnotherSeriesBetweenFewPoints", 300, 400, 1, 100, 0, 1, false, true},
                             DrawingCase{"PrintedGapsWidePen", 100000, 400, 2, 20000, 0, 1, true}),
                         [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A chart made smaller than its axes and margins leaves no plot area (its width and height come out
// negative): drawing its curves then paints nothing, on screen and on paper, and never fails.
TEST(ChartWithoutPlotArea, DrawsNothingAndNeverFails)
{
    for (const bool printed : {false, true}) {
        for (const int points : {3, 5000}) {
            TChart chart;
            chart.resize(20, 20);
            TChartSeries* series = chart.AddSeries();
            series->SetColor(Ink);
            series->SetPenWidth(2);
            for (int i = 0; i < points; ++i)
                series->AddXY(i, Spiky(i));
            chart.BottomAxis().SetMinMax(0, points - 1);
            QImage image(20, 20, QImage::Format_RGB32);
            image.fill(Qt::white);
            if (printed) {
                QPainter painter(&image);
                EXPECT_NO_THROW(chart.PrintRect(painter, image.rect()));
            } else {
                EXPECT_NO_THROW(image = chart.toPixmap(20, 20).toImage());
            }
            ASSERT_LT(chart.axisRect()->rect().width(), 0);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_FALSE(Inked(image, x, y)) << x << "," << y;
        }
    }
}

} // namespace
