/*
 * Passes each series call to the shared chart store under this series' column, or to the
 * plottable's pen and visibility, and invalidates the chart after each change of pen, visibility
 * or points so that it redraws. Values are read by index through the store's row mapping. Clicked
 * turns a pixel window into time coordinates and collects the present rows inside it plus one
 * neighbour on each side. It then measures pixel distances to each point and to each segment
 * between consecutive points that have values.
 */
#include "ui/ChartSeries.h"

#include "ui/Chart.h"
#include "ui/ChartPlottable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// Returned by XValue and YValue when an index maps to no row.
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Projects p onto the line through a and b and clamps the result to the segment. Example: a=(0,0),
// b=(10,0), p=(15,3) gives t=1.5, clamped to 1, so the nearest point is (10,0) at distance about
// 5.83.
double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    // A zero-length segment (a equal to b) gives t=0, which is the distance to a.
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

} // namespace

TChartSeries::TChartSeries(TChart& chart, TChartStore& store, TChartPlottable* plottable, int column)
    : QObject(&chart), m_plottable(plottable), m_chart(chart), m_store(store), m_column(column)
{}

QColor TChartSeries::Color() const
{
    return m_plottable->pen().color();
}

void TChartSeries::SetColor(const QColor& color)
{
    QPen pen = m_plottable->pen();
    pen.setColor(color);
    m_plottable->setPen(pen);
    m_chart.Invalidate();
}

int TChartSeries::PenWidth() const
{
    return m_plottable->pen().width();
}

void TChartSeries::SetPenWidth(int width)
{
    QPen pen = m_plottable->pen();
    pen.setWidth(width);
    m_plottable->setPen(pen);
    m_chart.Invalidate();
}

bool TChartSeries::Active() const
{
    return m_plottable->visible();
}

void TChartSeries::SetActive(bool active)
{
    m_plottable->setVisible(active);
    m_chart.Invalidate();
}

int TChartSeries::AddXY(double x, double y)
{
    // The point is refused before the store sees it, and the chart is not invalidated.
    if (!std::isfinite(x))
        return -1;
    const int index = m_store.Add(m_column, x, y);
    m_chart.Invalidate();
    return index;
}

void TChartSeries::Clear()
{
    m_store.Clear(m_column);
    m_chart.Invalidate();
}

int TChartSeries::Count() const
{
    return m_store.Count(m_column);
}

double TChartSeries::XValue(int index) const
{
    // A negative row means the index has no row in this column.
    const int row = m_store.RowOf(m_column, index);
    return row < 0 ? NaN : m_store.Time(row);
}

double TChartSeries::YValue(int index) const
{
    const int row = m_store.RowOf(m_column, index);
    return row < 0 ? NaN : m_store.Value(m_column, row);
}

int TChartSeries::Clicked(const QPointF& position, double tolerance) const
{
    if (!Active() || !HasValues())
        return -1;
    const QCPAxis* xAxis = m_plottable->keyAxis();
    const QCPAxis* yAxis = m_plottable->valueAxis();
    double left = xAxis->pixelToCoord(position.x() - tolerance);
    double right = xAxis->pixelToCoord(position.x() + tolerance);
    // On a reversed axis the left pixel maps to the larger coordinate; swapping keeps left <=
    // right for the bound searches.
    if (left > right)
        std::swap(left, right);
    // The points inside the pixel window, and one on each side for the segments crossing into it.
    const int first = m_store.LowerBound(left);
    const int last = m_store.UpperBound(right);
    std::vector<int> rows;
    if (const int before = m_store.PresentBefore(m_column, first); before >= 0)
        rows.push_back(before);
    for (int row = first; row < last; ++row) {
        if (m_store.Present(m_column, row))
            rows.push_back(row);
    }
    if (const int after = m_store.PresentFrom(m_column, last); after >= 0)
        rows.push_back(after);
    if (rows.empty())
        return -1;

    // The rows collected are consecutive present rows of the column, so row i has index firstIndex
    // + i.
    const int firstIndex = m_store.IndexOf(m_column, rows.front());
    const auto value = [&](size_t i) { return m_store.Value(m_column, rows[i]); };
    const auto pixel = [&](size_t i) {
        return QPointF(xAxis->coordToPixel(m_store.Time(rows[i])), yAxis->coordToPixel(value(i)));
    };
    int hit = -1;
    // Starting at tolerance means only hits within it count. Points win ties with segments because
    // they compare with <= and segments with <.
    double best = tolerance;
    for (size_t i = 0; i < rows.size(); ++i) {
        // A NaN value is a gap: neither the point nor the segments touching it can be hit.
        if (std::isnan(value(i)))
            continue;
        const QPointF a = pixel(i);
        const double toPoint = std::hypot(position.x() - a.x(), position.y() - a.y());
        if (toPoint <= best) {
            best = toPoint;
            hit = firstIndex + static_cast<int>(i);
        }
        if (i + 1 == rows.size() || std::isnan(value(i + 1)))
            continue;
        const QPointF b = pixel(i + 1);
        const double toLine = DistanceToSegment(position, a, b);
        if (toLine < best) {
            best = toLine;
            // A segment hit reports the end nearer in x, with ties going to a. Example: position
            // (5,0), a=(0,2), b=(10,2) gives a segment distance of 2 and reports a.
            const bool nearerA = std::abs(position.x() - a.x()) <= std::abs(position.x() - b.x());
            hit = firstIndex + static_cast<int>(nearerA ? i : i + 1);
        }
    }
    return hit;
}
