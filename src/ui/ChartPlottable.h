#pragma once
// One curve of the chart, drawn straight from the chart's store. When the visible rows outnumber the pixel
// columns, each pixel column is drawn as one stroke over the extremes of its points, joined to its
// neighbours where the line between them crosses into it: the same pixels at the extremes as drawing every
// point, at a cost set by the width of the chart rather than the length of the record. Gaps (NaN) break
// the line; rows where the curve has no point are passed over.

#include <qcustomplot.h>

#include <vector>

class TChartStore;

class TChartPlottable : public QCPAbstractPlottable {
public:
    TChartPlottable(QCPAxis* keyAxis, QCPAxis* valueAxis, const TChartStore& store, int column);

    // Selection is not used: clicks are hit-tested by the series.
    double selectTest(const QPointF& pos, bool onlySelectable, QVariant* details = nullptr) const override;
    QCPRange getKeyRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth) const override;
    QCPRange getValueRange(bool& foundRange, QCP::SignDomain inSignDomain = QCP::sdBoth,
                           const QCPRange& inKeyRange = QCPRange()) const override;

protected:
    void draw(QCPPainter* painter) override;
    void drawLegendIcon(QCPPainter* painter, const QRectF& rect) const override;

private:
    // The points of pixel column X, in pixels: the first and the last, and the span of all of them
    // (Top <= Bottom). Joined: the line comes in from the previous stroke.
    struct Stroke {
        int X;
        QPointF First;
        QPointF Last;
        double Top;
        double Bottom;
        bool Joined;
    };

    // Pixel positions of the line, NaN where it breaks: every point of rows [first, last) and the
    // nearest point on each side.
    QVector<QPointF> EveryPoint(int first, int last) const;
    // One stroke per pixel column of `area` holding points of rows [first, last), and one for the
    // nearest point on each side.
    std::vector<Stroke> PerPixelColumn(int first, int last, const QRect& area) const;
    QPointF Pixel(int row) const;

    // The strokes as a line through each one's first point, extremes and last point.
    static QVector<QPointF> StrokeLine(const std::vector<Stroke>& strokes);
    // The strokes as solid columns `width` pixels wide, with lines only between strokes that are not
    // neighbours.
    void FillStrokes(QCPPainter* painter, std::vector<Stroke>& strokes, int width) const;
    // The pixels from Top to Bottom (Top <= Bottom) of pixel column X.
    struct ColumnSpan {
        int X;
        int Top;
        int Bottom;
    };
    // Adds a column span, merged into one of the last `lookBack` spans when that one lies in the same
    // column and overlaps or touches it.
    static void AddColumnSpan(std::vector<ColumnSpan>& spans, const ColumnSpan& span, int lookBack);
    // Polylines through `points`, broken at NaN.
    static void DrawLines(QCPPainter* painter, const QVector<QPointF>& points);
    // Lines `width` pixels wide drawn as one-pixel lines side by side: Qt strokes a wide pen as a general
    // outline, many times slower.
    static void DrawWide(QCPPainter* painter, int width, const QVector<QPointF>& points);

    const TChartStore& m_store;
    int m_column;
};
