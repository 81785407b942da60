/*
 * A QCustomPlot chart whose series are columns of one shared point store, drawn against the bottom
 * axis and the right axis while the left axis stays hidden. Every change calls Invalidate, which
 * folds into one queued Refresh that fits the automatic axes to the active series and replots. The
 * chart's own mouse handling replaces QCustomPlot's: a drag to the right and down zooms to the
 * rectangle, a drag to the left undoes the zoom, and clicks report the series hit and the axis
 * values. Printing, SVG and the clipboard lay the chart out at a screen-like size and scale it to
 * their target.
 */
#include "ui/Chart.h"

#include "ui/ChartPlottable.h"
#include "ui/ChartSeries.h"
#include "ui/Clipboard.h"

#include <QApplication>
#include <QBuffer>
#include <QMouseEvent>
#include <QPicture>
#include <QRubberBand>
#include <QSvgGenerator>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The size the chart is laid out at for the clipboard when it has never been shown.
constexpr QSize FallbackExportSize(800, 500);
// Screen resolution the layout for printing assumes, so that a page gets the proportions of a screen.
constexpr double LayoutDpi = 96;

} // namespace

TChart::TChart(QWidget* parent) : QCustomPlot(parent)
{
    // No QCustomPlot interactions: dragging and zooming are handled by the mouse events below.
    setInteractions({});
    // Tracking sends moves with no button held to mouseMoveEvent, which sets the hand cursor over
    // a series.
    setMouseTracking(true);
    // A click leaves the keyboard focus where it was: the window decides where it goes (the main window
    // takes it off the track bar, whose arrow keys would change the scale).
    setFocusPolicy(Qt::NoFocus);
    legend->setVisible(false);
    yAxis->setVisible(false);
    yAxis->grid()->setVisible(false);
    xAxis2->setVisible(false);
    yAxis2->setVisible(true);
    yAxis2->setTickLabels(true);
    yAxis2->grid()->setVisible(true);
    m_bottomAxis = std::make_unique<TChartAxis>(*this, xAxis, true);
    m_rightAxis = std::make_unique<TChartAxis>(*this, yAxis2, false);
}

TChart::~TChart() = default;

TChartSeries* TChart::AddSeries()
{
    // Each series is a new column of the shared store, and its plottable reads its points by that
    // column index; a pen of width 0 is a cosmetic one-pixel line.
    const int column = m_store.AddColumn();
    auto* plottable = new TChartPlottable(xAxis, yAxis2, m_store, column);
    plottable->setAntialiased(false);
    plottable->setPen(QPen(Qt::blue, 0));
    auto* series = new TChartSeries(*this, m_store, plottable, column);
    m_series.push_back(series);
    Invalidate();
    return series;
}

bool TChart::ReplacePoints(TChartStore&& points)
{
    // The store is swapped only with the same column count, so every series' column index stays
    // valid; otherwise it is left as it was and false is returned.
    if (points.ColumnCount() != m_store.ColumnCount())
        return false;
    m_store = std::move(points);
    Invalidate();
    return true;
}

TChartSeries* TChart::Series(int index) const
{
    return index >= 0 && index < SeriesCount() ? m_series[static_cast<size_t>(index)] : nullptr;
}

namespace {

template <typename Get, typename Pick>
double ActiveExtreme(const std::vector<TChartSeries*>& series, Get get, Pick pick)
{
    // Only active series with values count: the first one seeds the result and each later one is
    // combined by pick. With none, the result is 0; active minima of 3 and 5 beside an inactive 1
    // give 3.
    bool any = false;
    double result = 0;
    for (const TChartSeries* s : series) {
        if (!s->Active() || !s->HasValues())
            continue;
        result = any ? pick(result, get(*s)) : get(*s);
        any = true;
    }
    return result;
}

double Smaller(double a, double b)
{
    return std::min(a, b);
}

double Larger(double a, double b)
{
    return std::max(a, b);
}

} // namespace

double TChart::MinXValue() const
{
    return ActiveExtreme(m_series, std::mem_fn(&TChartSeries::MinXValue), Smaller);
}

double TChart::MaxXValue() const
{
    return ActiveExtreme(m_series, std::mem_fn(&TChartSeries::MaxXValue), Larger);
}

double TChart::MinYValue() const
{
    return ActiveExtreme(m_series, std::mem_fn(&TChartSeries::MinYValue), Smaller);
}

double TChart::MaxYValue() const
{
    return ActiveExtreme(m_series, std::mem_fn(&TChartSeries::MaxYValue), Larger);
}

void TChart::FitAutomaticAxes() const
{
    const bool anyValues = std::any_of(m_series.begin(), m_series.end(),
                                       [](const TChartSeries* s) { return s->Active() && s->HasValues(); });
    if (!anyValues)
        return;
    const auto fit = [](TChartAxis& axis, double minimum, double maximum) {
        if (!axis.Automatic())
            return;
        // A range the axis cannot show, such as all values equal at 20, is widened by the axis's
        // half span on each side of 20.
        if (!QCPRange::validRange(minimum, maximum)) {
            minimum -= axis.DegenerateHalfSpan();
            maximum += axis.DegenerateHalfSpan();
        }
        // An unchanged fit leaves the axis untouched.
        if (axis.Axis()->range() != QCPRange(minimum, maximum))
            axis.SetRange(minimum, maximum);
    };
    fit(*m_bottomAxis, MinXValue(), MaxXValue());
    fit(*m_rightAxis, MinYValue(), MaxYValue());
}

void TChart::Invalidate()
{
    // Fitting the axes during a refresh changes ranges; that refresh already covers it.
    if (m_refreshing)
        return;
    m_dirty = true;
    if (m_redrawPosted)
        return;
    m_redrawPosted = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_redrawPosted = false;
            // A Refresh called directly before the queued call runs has already cleared the flag,
            // so the chart is not drawn twice.
            if (m_dirty)
                Refresh();
        },
        Qt::QueuedConnection);
}

void TChart::Refresh()
{
    // While this is set, Invalidate calls raised by the axis changes during fitting do nothing, so
    // a refresh never posts another one.
    m_refreshing = true;
    FitAutomaticAxes();
    replot();
    m_refreshing = false;
    m_dirty = false;
}

void TChart::ZoomRect(const QRect& pixels)
{
    const QRect r = pixels.normalized();
    // Only the first zoom saves the scales, so after several zooms in a row UndoZoom goes back to
    // the scales from before all of them.
    if (!m_hasSavedScales) {
        m_savedBottom = {m_bottomAxis->Automatic(), m_bottomAxis->Minimum(), m_bottomAxis->Maximum()};
        m_savedRight = {m_rightAxis->Automatic(), m_rightAxis->Minimum(), m_rightAxis->Maximum()};
        m_hasSavedScales = true;
    }
    // Converted from the normalized rectangle, the left edge gives x1 and the top edge gives y1.
    const double x1 = m_bottomAxis->CalcPosPoint(r.left());
    const double x2 = m_bottomAxis->CalcPosPoint(r.right());
    const double y1 = m_rightAxis->CalcPosPoint(r.top());
    const double y2 = m_rightAxis->CalcPosPoint(r.bottom());
    m_bottomAxis->SetMinMax(x1, x2);
    m_rightAxis->SetMinMax(y1, y2);
    m_zoomed = true;
    emit Zoom();
}

void TChart::UndoZoom()
{
    if (m_hasSavedScales) {
        const auto restore = [](TChartAxis& axis, const SavedAxis& saved) {
            axis.SetMinMax(saved.Minimum, saved.Maximum);
            // The saved range goes back first, then the automatic flag, so an axis that was
            // automatic is fitted again on the next refresh.
            axis.SetAutomatic(saved.Automatic);
        };
        restore(*m_bottomAxis, m_savedBottom);
        restore(*m_rightAxis, m_savedRight);
        m_hasSavedScales = false;
    }
    // Without saved scales this still clears the zoom state and signals UndoZoomed.
    m_zoomed = false;
    emit UndoZoomed();
}

std::pair<TChartSeries*, int> TChart::SeriesAt(const QPointF& position) const
{
    // The series added last is asked first.
    for (auto it = m_series.rbegin(); it != m_series.rend(); ++it) {
        const int index = (*it)->Clicked(position);
        if (index >= 0)
            return {*it, index};
    }
    return {nullptr, -1};
}

void TChart::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        m_leftDown = true;
        m_dragging = false;
        m_pressPosition = event->position().toPoint();
    }
    event->accept();
}

void TChart::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    if (m_leftDown && (event->buttons() & Qt::LeftButton)) {
        // A drag begins only once the pointer has moved the platform's drag distance from the
        // press, so small jitter stays a click.
        if (!m_dragging && (position - m_pressPosition).manhattanLength() >= QApplication::startDragDistance())
            m_dragging = true;
        if (m_dragging) {
            if (!m_rubberBand)
                m_rubberBand = new QRubberBand(QRubberBand::Rectangle, this);
            m_rubberBand->setGeometry(QRect(m_pressPosition, position).normalized());
            m_rubberBand->show();
        }
    } else if (event->buttons() == Qt::NoButton) {
        const bool overSeries = SeriesAt(event->position()).first != nullptr;
        if (overSeries)
            setCursor(Qt::PointingHandCursor);
        else
            unsetCursor();
    }
    event->accept();
}

void TChart::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint position = event->position().toPoint();
    const Qt::MouseButton button = event->button();
    event->accept();
    if (button == Qt::LeftButton && m_leftDown) {
        m_leftDown = false;
        if (m_dragging) {
            m_dragging = false;
            FinishDrag(position);
            // A release that ends a drag returns before the click signals, so a drag never counts
            // as a click.
            return;
        }
    }
    const auto [series, index] = SeriesAt(event->position());
    if (series)
        emit SeriesClick(series, index, button, event->modifiers(), position);
    if (button == Qt::RightButton)
        emit RightClick(m_bottomAxis->CalcPosPoint(position.x()), m_rightAxis->CalcPosPoint(position.y()));
    emit Click(button, position);
}

void TChart::FinishDrag(const QPoint& end)
{
    if (m_rubberBand)
        m_rubberBand->hide();
    const QPoint delta = end - m_pressPosition;
    // A drag to the left of at least MinimumZoomPixels undoes the zoom; a zoom needs at least that
    // much to the right and up or down; any other drag changes nothing.
    if (delta.x() <= -MinimumZoomPixels) {
        UndoZoom();
        return;
    }
    if (delta.x() >= MinimumZoomPixels && std::abs(delta.y()) >= MinimumZoomPixels)
        ZoomRect(QRect(m_pressPosition, end));
}

void TChart::mouseDoubleClickEvent(QMouseEvent* event)
{
    // A double click is a press for the drag logic; QCustomPlot's own handling is not wanted.
    mousePressEvent(event);
}

void TChart::wheelEvent(QWheelEvent* event)
{
    // Ignored, the wheel event goes on to the parent, and the chart never scrolls or zooms by
    // wheel.
    event->ignore();
}

QSize TChart::ExportSize() const
{
    // A chart that was resized or is visible exports at its own size, at least 1 by 1; one never
    // shown and never resized uses the fallback size.
    return testAttribute(Qt::WA_Resized) || isVisible() ? size().expandedTo(QSize(1, 1)) : FallbackExportSize;
}

void TChart::PrintRect(QPainter& painter, const QRect& rect)
{
    if (rect.width() <= 0 || rect.height() <= 0)
        return;
    FitAutomaticAxes();
    const QPaintDevice* device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : LayoutDpi;
    const double dpiY = device ? device->logicalDpiY() : LayoutDpi;
    // A rectangle 1000 pixels wide on a 300 dpi device gives a layout 1000 × 96 / 300 = 320 pixels
    // wide, so text and lines keep screen proportions.
    const int width = std::max(1, static_cast<int>(std::lround(rect.width() * LayoutDpi / dpiX)));
    const int height = std::max(1, static_cast<int>(std::lround(rect.height() * LayoutDpi / dpiY)));
    QPicture picture;
    {
        QCPPainter recorder(&picture);
        // Vectorized and uncached, the chart is recorded as drawing commands, not as a bitmap.
        recorder.setMode(QCPPainter::pmVectorized);
        recorder.setMode(QCPPainter::pmNoCaching);
        toPainter(&recorder, width, height);
    }
    // Playing a picture back scales it by the ratio of the device's resolution to the picture's own.
    const double playX = device ? dpiX / picture.logicalDpiX() : 1;
    const double playY = device ? dpiY / picture.logicalDpiY() : 1;
    painter.save();
    painter.translate(rect.topLeft());
    // The scale undoes the playback scaling and stretches the layout over the rectangle: with a 96
    // dpi picture playX is 3.125, 320 × 3.125 = 1000, and the scale is 1.
    painter.scale(rect.width() / (width * playX), rect.height() / (height * playY));
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

QByteArray TChart::RenderSvg(const QSize& size)
{
    FitAutomaticAxes();
    QByteArray svg;
    QBuffer buffer(&svg);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    // A view box equal to the size maps the chart's pixels one to one onto SVG units.
    generator.setViewBox(QRect(QPoint(0, 0), size));
    {
        QCPPainter painter(&generator);
        painter.setMode(QCPPainter::pmVectorized);
        painter.setMode(QCPPainter::pmNoCaching);
        toPainter(&painter, size.width(), size.height());
    }
    return svg;
}

void TChart::CopyToClipboardMetafile()
{
    const QSize size = ExportSize();
    FitAutomaticAxes();
    const QImage image = toPixmap(size.width(), size.height()).toImage();
    // The clipboard gets a bitmap and an SVG of the same size, both drawn from the fitted axes.
    Clipboard::Current().SetPicture(image, RenderSvg(size));
}
