#include "ui/ChartSeries.h"

#include "ui/Chart.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool KeyBelow(const QCPGraphData& point, double x)
{
    return point.key < x;
}

bool KeyAbove(double x, const QCPGraphData& point)
{
    return x < point.key;
}

double DistanceToSegment(const QPointF& p, const QPointF& a, const QPointF& b)
{
    const QPointF ab = b - a;
    const double length2 = QPointF::dotProduct(ab, ab);
    double t = length2 > 0 ? QPointF::dotProduct(p - a, ab) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const QPointF nearest = a + t * ab;
    return std::hypot(p.x() - nearest.x(), p.y() - nearest.y());
}

}  // namespace

TChartSeries::TChartSeries(TChart& chart, QCPGraph* graph) : QObject(&chart), m_graph(graph), m_chart(chart) {}

QColor TChartSeries::Color() const
{
    return m_graph->pen().color();
}

void TChartSeries::SetColor(const QColor& color)
{
    QPen pen = m_graph->pen();
    pen.setColor(color);
    m_graph->setPen(pen);
    m_chart.Invalidate();
}

int TChartSeries::PenWidth() const
{
    return m_graph->pen().width();
}

void TChartSeries::SetPenWidth(int width)
{
    QPen pen = m_graph->pen();
    pen.setWidth(width);
    m_graph->setPen(pen);
    m_chart.Invalidate();
}

bool TChartSeries::Active() const
{
    return m_graph->visible();
}

void TChartSeries::SetActive(bool active)
{
    m_graph->setVisible(active);
    m_chart.Invalidate();
}

int TChartSeries::AddXY(double x, double y)
{
    if (!std::isfinite(x))
        return -1;
    if (!std::isfinite(y))
        y = NaN;
    const QCPGraphDataContainer& data = *m_graph->data();
    int index = data.size();
    if (!data.isEmpty() && x < (data.constEnd() - 1)->key)
        index = static_cast<int>(std::lower_bound(data.constBegin(), data.constEnd(), x, KeyBelow) - data.constBegin());
    m_graph->data()->add(QCPGraphData(x, y));
    if (!std::isnan(y)) {
        if (!m_hasValues) {
            m_minX = m_maxX = x;
            m_minY = m_maxY = y;
            m_hasValues = true;
        } else {
            m_minX = std::min(m_minX, x);
            m_maxX = std::max(m_maxX, x);
            m_minY = std::min(m_minY, y);
            m_maxY = std::max(m_maxY, y);
        }
    }
    m_chart.Invalidate();
    return index;
}

void TChartSeries::Clear()
{
    m_graph->data()->clear();
    m_hasValues = false;
    m_minX = m_maxX = m_minY = m_maxY = 0;
    m_chart.Invalidate();
}

int TChartSeries::Count() const
{
    return m_graph->data()->size();
}

double TChartSeries::XValue(int index) const
{
    if (index < 0 || index >= Count())
        return NaN;
    return m_graph->data()->at(index)->key;
}

double TChartSeries::YValue(int index) const
{
    if (index < 0 || index >= Count())
        return NaN;
    return m_graph->data()->at(index)->value;
}

int TChartSeries::Clicked(const QPointF& position, double tolerance) const
{
    if (!Active() || !m_hasValues)
        return -1;
    const QCPAxis* xAxis = m_graph->keyAxis();
    const QCPAxis* yAxis = m_graph->valueAxis();
    double left = xAxis->pixelToCoord(position.x() - tolerance);
    double right = xAxis->pixelToCoord(position.x() + tolerance);
    if (left > right)
        std::swap(left, right);
    const QCPGraphDataContainer& data = *m_graph->data();
    const auto begin = data.constBegin();
    const auto end = data.constEnd();
    // The points inside the pixel window, and one on each side for the segments crossing into it.
    auto first = std::lower_bound(begin, end, left, KeyBelow);
    auto last = std::upper_bound(first, end, right, KeyAbove);
    if (first != begin)
        --first;
    if (last != end)
        ++last;

    const auto pixel = [&](QCPGraphDataContainer::const_iterator it) {
        return QPointF(xAxis->coordToPixel(it->key), yAxis->coordToPixel(it->value));
    };
    int hit = -1;
    double best = tolerance;
    for (auto it = first; it != last; ++it) {
        if (std::isnan(it->value))
            continue;
        const QPointF a = pixel(it);
        const double toPoint = std::hypot(position.x() - a.x(), position.y() - a.y());
        if (toPoint <= best) {
            best = toPoint;
            hit = static_cast<int>(it - begin);
        }
        const auto next = it + 1;
        if (next == last || std::isnan(next->value))
            continue;
        const QPointF b = pixel(next);
        const double toLine = DistanceToSegment(position, a, b);
        if (toLine < best) {
            best = toLine;
            const bool nearerA = std::abs(position.x() - a.x()) <= std::abs(position.x() - b.x());
            hit = static_cast<int>((nearerA ? it : next) - begin);
        }
    }
    return hit;
}
