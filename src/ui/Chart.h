#pragma once
// The chart of the plot page (the Windows chart with fast line series) over QCustomPlot: series on a
// bottom axis (date-time X) and a right value axis, the left and top axes, legend and title hidden.
//
// Mouse: a left-button drag to the right draws a rubber band and zooms into it; a drag to the left undoes
// the zoom. A click (any button) on a series reports the point's index; a right click also reports the
// axis coordinates under the pointer (statistics). No button ever pans the chart.
//
// Drawing is deferred: changes mark the chart and one redraw follows when control returns to the event
// loop, however many points were added meanwhile.

#include "session/ChartStore.h"
#include "ui/ChartAxis.h"
#include "ui/ChartSeries.h"

#include <qcustomplot.h>

#include <memory>
#include <vector>

class QRubberBand;

class TChart : public QCustomPlot {
    Q_OBJECT

public:
    explicit TChart(QWidget* parent = nullptr);
    ~TChart() override;

    TChartAxis& BottomAxis() { return *m_bottomAxis; }
    TChartAxis& RightAxis() { return *m_rightAxis; }
    const TChartAxis& BottomAxis() const { return *m_bottomAxis; }
    const TChartAxis& RightAxis() const { return *m_rightAxis; }

    // A new series on the bottom and right axes, drawn above the earlier ones; the chart owns it. Its
    // points are kept in the chart's store, beside those of the other series.
    TChartSeries* AddSeries();
    const TChartStore& Store() const { return m_store; }
    // The points of every series at once, made elsewhere (a record read on a worker thread): one column per
    // series, in the order the series were added. False, and nothing changed, when the columns differ.
    bool ReplacePoints(TChartStore&& points);
    int SeriesCount() const { return static_cast<int>(m_series.size()); }
    TChartSeries* Series(int index) const;

    // Extremes over the active series; 0 when no active series holds a value.
    double MinXValue() const;
    double MaxXValue() const;
    double MinYValue() const;
    double MaxYValue() const;

    // Zooms both axes into a rectangle of widget pixels, as the rubber band does, and raises Zoom.
    void ZoomRect(const QRect& pixels);
    // Puts back the ranges and automatic flags from before the first zoom, clears Zoomed and raises
    // UndoZoom (also when the chart was not zoomed).
    void UndoZoom();
    bool Zoomed() const { return m_zoomed; }
    // A rubber band smaller than this in either direction does not zoom.
    static constexpr int MinimumZoomPixels = 16;

    void SetHint(const QString& hint) { setToolTip(hint); }

    // Draws the chart into `rect` of a painter that is already painting (a printer page, say), laid out
    // as on a screen of that size so that fonts and lines keep their proportions.
    void PrintRect(QPainter& painter, const QRect& rect);
    // Puts the chart, at its size on screen, on the clipboard as an image and as SVG.
    void CopyToClipboardMetafile();
    // The SVG document of the chart at the given size.
    QByteArray RenderSvg(const QSize& size);

    // Marks the chart for one redraw from the event loop (none when Refresh runs first).
    void Invalidate();
    // Fits the automatic axes and redraws now.
    void Refresh();
    // Fits every automatic axis to the data of the active series (nothing when there are none).
    void FitAutomaticAxes() const;

signals:
    // A click on an active series: the series, its point index, the button and modifiers, the position.
    void SeriesClick(TChartSeries* series, int valueIndex, Qt::MouseButton button, Qt::KeyboardModifiers shift,
                     const QPoint& position);
    // Any click on the chart, after SeriesClick when a series was hit.
    void Click(Qt::MouseButton button, const QPoint& position);
    // A right click, with the bottom and right axis values under the pointer.
    void RightClick(double x, double y);
    void Zoom();
    void UndoZoomed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    struct SavedAxis {
        bool Automatic = true;
        double Minimum = 0;
        double Maximum = 0;
    };

    // The topmost active series hit at a widget position, with its point index.
    std::pair<TChartSeries*, int> SeriesAt(const QPointF& position) const;
    QSize ExportSize() const;
    void FinishDrag(const QPoint& end);

    TChartStore m_store;
    std::unique_ptr<TChartAxis> m_bottomAxis;
    std::unique_ptr<TChartAxis> m_rightAxis;
    std::vector<TChartSeries*> m_series;
    bool m_zoomed = false;
    bool m_hasSavedScales = false;
    SavedAxis m_savedBottom;
    SavedAxis m_savedRight;
    bool m_redrawPosted = false;
    bool m_dirty = false;
    bool m_refreshing = false;
    // Left-button drag state.
    bool m_leftDown = false;
    bool m_dragging = false;
    QPoint m_pressPosition;
    QRubberBand* m_rubberBand = nullptr;
};
