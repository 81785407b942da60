#pragma once
// One curve of the chart (the Windows chart's fast line series): points (X, Y) kept in ascending X, drawn
// as a line on the chart's bottom and right axes. A Y that is not a number is a gap in the line; it keeps
// its index but takes no part in the extremes or in hit testing. The extremes are kept as points arrive,
// so that reading them costs nothing however long the series is.
//
// The points live in the chart's store, one column per series beside the time column all series share;
// callers see them only through indexes and values.

#include "session/ChartStore.h"

#include <QColor>
#include <QObject>
#include <QString>

class TChart;
class TChartPlottable;

class TChartSeries : public QObject {
    Q_OBJECT

public:
    QString Title() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    QColor Color() const;
    void SetColor(const QColor& color);
    int PenWidth() const;
    void SetPenWidth(int width);
    // An inactive series is not drawn, cannot be clicked and takes no part in the chart's extremes.
    bool Active() const;
    void SetActive(bool active);

    // Adds a point where its X belongs (after every point of equal X) and returns its index. A Y that is
    // not finite is stored as NaN, a gap. A point whose X is not finite is refused: -1.
    int AddXY(double x, double y);
    void Clear();
    int Count() const;
    // NaN for an index out of range.
    double XValue(int index) const;
    double YValue(int index) const;

    // Extremes over the points with a value; 0 when there is none (as the Windows chart answers).
    bool HasValues() const { return Bounds().HasValues; }
    double MinXValue() const { return Bounds().MinX; }
    double MaxXValue() const { return Bounds().MaxX; }
    double MinYValue() const { return Bounds().MinY; }
    double MaxYValue() const { return Bounds().MaxY; }

    // The index of the point whose drawn line passes within `tolerance` pixels of the widget position
    // (for a hit on a line segment, the nearer end of it), or -1. Inactive series are never hit.
    int Clicked(const QPointF& position, double tolerance = 3) const;

private:
    friend class TChart;
    TChartSeries(TChart& chart, TChartStore& store, TChartPlottable* plottable, int column);
    const TChartStore::Extremes& Bounds() const { return m_store.ColumnExtremes(m_column); }

    TChartPlottable* m_plottable;
    TChart& m_chart;
    TChartStore& m_store;
    int m_column;
    QString m_title;
};
