#include "ui/ChartPlottable.h"

#include "session/ChartStore.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
const QPointF Break(NaN, NaN);

QCPRange InDomain(bool& foundRange, double minimum, double maximum, QCP::SignDomain domain)
{
    foundRange = domain == QCP::sdBoth || (domain == QCP::sdPositive && minimum > 0) ||
                 (domain == QCP::sdNegative && maximum < 0);
    return foundRange ? QCPRange(minimum, maximum) : QCPRange();
}

} // namespace

TChartPlottable::TChartPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const TChartStore& store, int column)
    : QCPAbstractPlottable(keyAxis, valueAxis), m_store(store), m_column(column)
{}

double TChartPlottable::selectTest(const QPointF&, bool, QVariant*) const
{
    return -1;
}

QCPRange TChartPlottable::getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain) const
{
    const TChartStore::Extremes& e = m_store.ColumnExtremes(m_column);
    foundRange = false;
    return e.HasValues ? InDomain(foundRange, e.MinX, e.MaxX, inSignDomain) : QCPRange();
}

QCPRange TChartPlottable::getValueRange(bool& foundRange, QCP::SignDomain inSignDomain, const QCPRange&) const
{
    const TChartStore::Extremes& e = m_store.ColumnExtremes(m_column);
    foundRange = false;
    return e.HasValues ? InDomain(foundRange, e.MinY, e.MaxY, inSignDomain) : QCPRange();
}

QPointF TChartPlottable::Pixel(int row) const
{
    const double value = m_store.Value(m_column, row);
    if (!std::isfinite(value))
        return Break;
    return {mKeyAxis->coordToPixel(m_store.Time(row)), mValueAxis->coordToPixel(value)};
}

QVector<QPointF> TChartPlottable::EveryPoint(int first, int last) const
{
    QVector<QPointF> points;
    points.reserve(last - first + 2);
    const int before = m_store.PresentBefore(m_column, first);
    if (before >= 0)
        points.append(Pixel(before));
    for (int row = first; row < last; ++row) {
        if (m_store.Present(m_column, row))
            points.append(Pixel(row));
    }
    const int after = m_store.PresentFrom(m_column, last);
    if (after >= 0)
        points.append(Pixel(after));
    return points;
}

std::vector<TChartPlottable::Stroke> TChartPlottable::PerPixelColumn(int first, int last, const QRect& area) const
{
    std::vector<Stroke> strokes;
    strokes.reserve(static_cast<size_t>(area.width()) + 2);
    // The row of the last finite point drawn, to join the next one to it unless a gap lies between.
    int joinFrom = -1;
    // A pixel column of the view, or for a point outside it (x < 0) the column where the point lies.
    const auto add = [&](const TChartStore::Span& span, int x) {
        const bool joined = joinFrom >= 0 && !m_store.HasGap(m_column, joinFrom + 1, span.FirstRow);
        // The extremes are often the first or the last point: each value is mapped once.
        const double firstY = mValueAxis->coordToPixel(span.First);
        const double lastY = span.Last == span.First ? firstY : mValueAxis->coordToPixel(span.Last);
        const auto y = [&](double value) {
            return value == span.First ? firstY : value == span.Last ? lastY : mValueAxis->coordToPixel(value);
        };
        const double top = y(span.Max);
        const double bottom = y(span.Min);
        const double firstX = mKeyAxis->coordToPixel(m_store.Time(span.FirstRow));
        const double lastX =
            span.LastRow == span.FirstRow ? firstX : mKeyAxis->coordToPixel(m_store.Time(span.LastRow));
        // Far outside the view only the distance counts: kept within the range of int.
        const double outside = std::clamp(std::floor(firstX), -1e9, 1e9);
        // Filled in place: a whole stroke copied in from the stack costs more than all the rest here.
        Stroke& stroke = strokes.emplace_back();
        stroke.X = x >= 0 ? x : static_cast<int>(outside);
        stroke.First = {firstX, firstY};
        stroke.Last = {lastX, lastY};
        stroke.Top = std::min(top, bottom);
        stroke.Bottom = std::max(top, bottom);
        stroke.Joined = joined;
        joinFrom = span.LastRow;
    };
    // The nearest points outside the view, for the line coming in and going out.
    const auto addSingle = [&](int row) {
        if (row < 0)
            return;
        const TChartStore::Span span = m_store.FiniteSpan(m_column, row, row + 1);
        if (!span.Empty())
            add(span, -1);
    };
    addSingle(m_store.PresentBefore(m_column, first));

    // The times where one pixel column ends and the next begins; rows from a boundary on lie right of it.
    std::vector<double> edges;
    edges.reserve(static_cast<size_t>(area.width()));
    for (int x = area.left() + 1; x <= area.right(); ++x)
        edges.push_back(mKeyAxis->pixelToCoord(x));
    const std::vector<int>& bounds = m_store.LowerBounds(edges);
    int columnStart = first;
    // Pixel columns of more than a block of rows each lie far apart in memory: the cells at their
    // boundaries are asked for some columns ahead, to arrive in time. Closer ones the processor reads
    // ahead by itself.
    const bool farApart = last - first > TChartStore::BlockRows * static_cast<int>(edges.size() + 1);
    constexpr size_t PrefetchAhead = 8;
    for (size_t i = 0; i <= edges.size() && columnStart < last; ++i) {
        if (farApart && i + PrefetchAhead < edges.size())
            m_store.Prefetch(m_column, bounds[i + PrefetchAhead] - 1);
        int columnEnd = last;
        if (i < edges.size())
            columnEnd = std::clamp(bounds[i], first, last);
        if (columnEnd <= columnStart)
            continue;
        const TChartStore::Span span = m_store.FiniteSpan(m_column, columnStart, columnEnd);
        columnStart = columnEnd;
        if (!span.Empty())
            add(span, area.left() + static_cast<int>(i));
    }
    addSingle(m_store.PresentFrom(m_column, last));
    return strokes;
}

QVector<QPointF> TChartPlottable::StrokeLine(const std::vector<Stroke>& strokes)
{
    QVector<QPointF> points;
    points.reserve(static_cast<qsizetype>(5 * strokes.size()));
    for (const Stroke& stroke : strokes) {
        if (!stroke.Joined && !points.isEmpty())
            points.append(Break);
        points.append(stroke.First);
        points.append({stroke.First.x(), stroke.Top});
        points.append({stroke.First.x(), stroke.Bottom});
        points.append(stroke.Last);
    }
    return points;
}

void TChartPlottable::FillStrokes(QCPPainter* painter, std::vector<Stroke>& strokes, int width) const
{
    // A joining line between neighbouring pixel columns paints each of them up to where it crosses
    // their common border; farther apart it is drawn as a line.
    QVector<QPointF> joins;
    for (size_t i = 1; i < strokes.size(); ++i) {
        Stroke& previous = strokes[i - 1];
        Stroke& stroke = strokes[i];
        if (!stroke.Joined)
            continue;
        if (stroke.X - previous.X > 1) {
            joins.append(previous.Last);
            joins.append(stroke.First);
            joins.append(Break);
            continue;
        }
        // Neighbours, or two points of one column (the first stroke and the nearest point before it).
        double crossing = stroke.First.y();
        const double run = stroke.First.x() - previous.Last.x();
        if (stroke.X > previous.X && run > 0) {
            const double t = std::clamp((stroke.X - previous.Last.x()) / run, 0.0, 1.0);
            crossing = previous.Last.y() + t * (stroke.First.y() - previous.Last.y());
        }
        const double previousReach = stroke.X > previous.X ? crossing : stroke.First.y();
        const double reach = stroke.X > previous.X ? crossing : previous.Last.y();
        previous.Top = std::min(previous.Top, previousReach);
        previous.Bottom = std::max(previous.Bottom, previousReach);
        stroke.Top = std::min(stroke.Top, reach);
        stroke.Bottom = std::max(stroke.Bottom, reach);
    }
    // Each stroke covers `width` pixel columns. Their spans are merged per pixel column where they overlap
    // or touch, and neighbouring pixel columns with the same span make one rectangle, drawn as one-pixel
    // lines along its shorter side: Qt draws those several times faster than rectangles.
    const int offset = -(width / 2);
    const QRect area = mKeyAxis->axisRect()->rect().adjusted(-width, -width, width, width);
    std::vector<ColumnSpan> spans;
    spans.reserve(strokes.size() + 2);
    for (const Stroke& stroke : strokes) {
        if (stroke.X < area.left() || stroke.X > area.right())
            continue;
        const double top = std::clamp(std::floor(stroke.Top), double(area.top()), double(area.bottom()));
        const double bottom = std::clamp(std::floor(stroke.Bottom), double(area.top()), double(area.bottom()));
        const int y1 = static_cast<int>(top) + offset;
        const int y2 = static_cast<int>(bottom) + offset + width - 1;
        for (int x = stroke.X + offset; x < stroke.X + offset + width; ++x)
            AddColumnSpan(spans, {x, y1, y2}, 2 * width);
    }
    QVector<QLine> lines;
    lines.reserve(static_cast<qsizetype>(spans.size()));
    for (size_t i = 0; i < spans.size();) {
        const ColumnSpan& span = spans[i];
        size_t next = i + 1;
        while (next < spans.size() && spans[next].X == spans[next - 1].X + 1 && spans[next].Top == span.Top &&
               spans[next].Bottom == span.Bottom)
            ++next;
        const int right = spans[next - 1].X;
        if (right - span.X < span.Bottom - span.Top) {
            for (int x = span.X; x <= right; ++x)
                lines.append(QLine(x, span.Top, x, span.Bottom));
        } else {
            for (int y = span.Top; y <= span.Bottom; ++y)
                lines.append(QLine(span.X, y, right, y));
        }
        i = next;
    }
    const QPen pen = painter->pen();
    // A square cap draws both ends of a line, as a rectangle covers them.
    painter->setPen(QPen(mPen.color(), 0, Qt::SolidLine, Qt::SquareCap));
    painter->drawLines(lines);
    painter->setPen(pen);
    DrawWide(painter, width, joins);
}

void TChartPlottable::AddColumnSpan(std::vector<ColumnSpan>& spans, const ColumnSpan& span, int lookBack)
{
    for (size_t i = spans.size(); i-- > 0 && spans.size() - i <= static_cast<size_t>(lookBack);) {
        ColumnSpan& there = spans[i];
        if (there.X == span.X && span.Top <= there.Bottom + 1 && span.Bottom >= there.Top - 1) {
            there.Top = std::min(there.Top, span.Top);
            there.Bottom = std::max(there.Bottom, span.Bottom);
            return;
        }
    }
    spans.push_back(span);
}

void TChartPlottable::draw(QCPPainter* painter)
{
    if (!mKeyAxis || !mValueAxis || m_store.Count(m_column) == 0 || mPen.style() == Qt::NoPen)
        return;
    const QRect area = mKeyAxis->axisRect()->rect();
    // A chart smaller than its axes and margins has no plot area (its width comes out negative).
    if (area.isEmpty())
        return;
    const QCPRange range = mKeyAxis->range();
    const int first = m_store.LowerBound(range.lower);
    const int last = m_store.UpperBound(range.upper);
    const bool dense = last - first > area.width();

    applyDefaultAntialiasingHint(painter);
    painter->setBrush(Qt::NoBrush);
    QPen pen = mPen;
    const bool screen = !painter->modes().testFlag(QCPPainter::pmVectorized) &&
                        painter->transform().type() <= QTransform::TxTranslate && !painter->antialiasing();
    if (!screen || pen.style() != Qt::SolidLine) {
        painter->setPen(pen);
        DrawLines(painter, dense ? StrokeLine(PerPixelColumn(first, last, area)) : EveryPoint(first, last));
        return;
    }
    // On screen a one-pixel pen draws much faster as a cosmetic pen, and looks the same.
    const int width = std::max(1, static_cast<int>(std::lround(pen.widthF())));
    pen.setWidth(0);
    painter->setPen(pen);
    if (dense) {
        std::vector<Stroke> strokes = PerPixelColumn(first, last, area);
        FillStrokes(painter, strokes, width);
    } else {
        DrawWide(painter, width, EveryPoint(first, last));
    }
}

void TChartPlottable::DrawWide(QCPPainter* painter, int width, const QVector<QPointF>& points)
{
    // Side by side across and down: a w-pixel line of any direction.
    const int firstOffset = -(width / 2);
    for (int k = 0; k < 2 * width - 1; ++k) {
        const int along = firstOffset + (k < width ? k : k - width + 1);
        const QPointF offset = k < width ? QPointF(along, firstOffset) : QPointF(firstOffset, along);
        painter->translate(offset);
        DrawLines(painter, points);
        painter->translate(-offset);
    }
}

void TChartPlottable::DrawLines(QCPPainter* painter, const QVector<QPointF>& points)
{
    int start = 0;
    for (int i = 0; i <= points.size(); ++i) {
        if (i == points.size() || std::isnan(points[i].x())) {
            if (i - start >= 2)
                painter->drawPolyline(points.constData() + start, i - start);
            start = i + 1;
        }
    }
}

void TChartPlottable::drawLegendIcon(QCPPainter* painter, const QRectF& rect) const
{
    applyDefaultAntialiasingHint(painter);
    painter->setPen(mPen);
    painter->drawLine(QLineF(rect.left(), rect.center().y(), rect.right(), rect.center().y()));
}
