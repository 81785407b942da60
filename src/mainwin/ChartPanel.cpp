#include "mainwin/ChartPanel.h"

#include "base/FloatFormat.h"
#include "base/Format.h"
#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "protocol/Helper.h"
#include "session/ChannelTable.h"
#include "session/Reporter.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Clipboard.h"
#include "ui/DialogColor.h"
#include "ui/DialogService.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PrinterService.h"
#include "ui/Ranges.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>
#include <cmath>

#include <boost/iterator/counting_iterator.hpp>

namespace {

const char* const ScaleTexts[ChartPanel::ScaleSteps] = {"1000", "200",  "50",    "10",    "2",      "0.5",
                                                        "0.1",  "0.02", "0.005", "0.001", "0.0001", "0.00001"};
const double ScaleDivisors[ChartPanel::ScaleSteps] = {1,     5,     20,     100,     500,      2000,
                                                      10000, 50000, 200000, 1000000, 10000000, 100000000};

// Frame lengths in minutes, by frame index.
const int FrameMinutes[ChartPanel::FrameCount] = {5, 15, 30, 60, 120};

// "The operation failed."
constexpr int OperationFailedMessage = 37;
// "  (M copied to clipboard)"
constexpr int MeanCopiedMessage = 43;
// The status panel the click's result goes to.
constexpr int StatisticsPanel = 2;

// Points first to last (both included) count when at least three of them are in the range.
bool VisibleIndexRange(int first, int last)
{
    return first >= 0 && last >= 0 && last - first >= 2;
}

// A gap (a value that is not a number) is a missing reading: it takes no part in the sums.
double Mean(const TChartSeries& series, int first, int last, int& count)
{
    double sum = 0;
    count = 0;
    for (int i = first; i <= last; ++i) {
        const double y = series.YValue(i);
        if (std::isfinite(y)) {
            sum += y;
            ++count;
        }
    }
    return count > 0 ? sum / count : std::nan("");
}

double Rms(const TChartSeries& series, int first, int last, double mean, int count)
{
    double sum = 0;
    for (int i = first; i <= last; ++i) {
        const double y = series.YValue(i);
        if (std::isfinite(y))
            sum += (mean - y) * (mean - y);
    }
    return count > 1 ? std::sqrt(sum / (count - 1)) : std::nan("");
}

} // namespace

ChartPanel::ChartPanel(const PlotPageControls& page, TTimer& yAutoTimer, TTimer& statisticTimer, TStatusBar& statusBar,
                       ChannelTable& channels, Reporter& reporter, QObject* parent)
    : QObject(parent),
      m_ui(page),
      m_yAutoTimer(yAutoTimer),
      m_statisticTimer(statisticTimer),
      m_statusBar(statusBar),
      m_channels(channels),
      m_reporter(reporter)
{
    m_ui.Chart->RightAxis().SetAxisValuesFormat(QStringLiteral("#,##0.####"));
    // The program's printer prints landscape unless the user chooses otherwise in the set-up dialog.
    PrinterService::Current().SetPageOrientation(QPageLayout::Landscape);

    connect(m_ui.TrackBar, &TTrackBar::Change, this, &ChartPanel::TrackBarChange);
    connect(m_ui.cbYAuto, &TCheckBox::Click, this, &ChartPanel::cbYAutoClick);
    connect(&m_yAutoTimer, &TTimer::Timer, this, &ChartPanel::YAutoTimerTimer);
    connect(m_ui.cbXAuto, &TCheckBox::Click, this, &ChartPanel::cbXAutoClick);
    connect(m_ui.ScrollBar, &TScrollBar::Change, this, &ChartPanel::ScrollBarChange);
    for (TMenuItem* item : m_ui.FramePopup->Items())
        connect(item, &QAction::triggered, this, [this, item] { FramePopupItemClick(item); });
    connect(m_ui.Chart, &TChart::UndoZoomed, this, &ChartPanel::ChartUndoZoom);
    connect(m_ui.Chart, &TChart::Click, this, &ChartPanel::ChartClick);
    connect(m_ui.Chart, &TChart::SeriesClick, this, &ChartPanel::SeriesClick);
    connect(&m_statisticTimer, &TTimer::Timer, this, &ChartPanel::StatisticTimerTimer);
    connect(&m_channels, &ChannelTable::RowChanged, this, &ChartPanel::ShowRow);
}

double ChartPanel::FrameLengthOf(int frameIndex)
{
    return FrameMinutes[std::clamp(frameIndex, 0, FrameCount - 1)] / MinsPerDay;
}

void ChartPanel::CreateSeries(int index)
{
    TChartSeries* series = m_ui.Chart->AddSeries();
    series->SetColor(ColorFromTColor(DefaultColors[static_cast<size_t>(index)]));
    series->SetPenWidth(2);
    series->SetTitle(ChannelLabels().value(index));
    m_series[static_cast<size_t>(index)] = series;
}

TChartSeries* ChartPanel::TrackedSeries() const
{
    const int row = m_channels.TrackedRow();
    return row > 0 ? m_series[static_cast<size_t>(row - 1)] : nullptr;
}

void ChartPanel::ShowRow(int row)
{
    if (!ChannelTable::ValidRow(row))
        return;
    TChartSeries* series = m_series[static_cast<size_t>(row - 1)];
    if (!series)
        return;
    series->SetColor(ColorFromTColor(m_channels.Color(row)));
    series->SetActive(m_channels.Visible(row));
}

void ChartPanel::Start(int maxY, int scaleStep, int frameIndex)
{
    m_yLimit = maxY;
    m_ui.TrackBar->SetMin(0);
    m_ui.TrackBar->SetMax(ScaleSteps - 1);
    m_ui.TrackBar->SetPosition(scaleStep);
    TChartAxis& right = m_ui.Chart->RightAxis();
    right.SetMinMax(-m_yLimit, m_yLimit);
    right.SetIncrement(0.0001);
    right.SetVisible(true);
    TrackBarChange();

    m_frameIndex = frameIndex;
    for (TMenuItem* item : m_ui.FramePopup->Items())
        item->SetChecked(item->Tag() == m_frameIndex);
    m_frameLength = FrameLengthOf(m_frameIndex);
    m_frameXMax = m_frameLength / 60;
    m_frameXMin = m_frameXMax - m_frameLength;
    TChartAxis& bottom = m_ui.Chart->BottomAxis();
    bottom.SetMinMax(m_frameXMin, m_frameXMax);
    bottom.SetIncrement(1 / SecsPerDay);
    bottom.SetDateTime(true);
    bottom.SetDateTimeFormat(QStringLiteral("h:nn:ss"));
    m_scrollPos = m_ui.ScrollBar->Position();
    UpdateTimeFormat();
}

int ChartPanel::MaxY() const
{
    // The nearest integer, halves away from zero: the integer part of the limit + 0.5 would move a
    // negative limit by one towards zero at every close.
    return static_cast<int>(std::lround(m_yLimit));
}

int ChartPanel::ScaleStep() const
{
    return m_ui.TrackBar->Position();
}

void ChartPanel::ShowScaleCaption()
{
    m_ui.stYScale->SetCaption(
        QString::fromLatin1(ScaleTexts[std::clamp(m_ui.TrackBar->Position(), 0, ScaleSteps - 1)]));
}

void ChartPanel::TrackBarChange()
{
    const int position = std::clamp(m_ui.TrackBar->Position(), 0, ScaleSteps - 1);
    ShowScaleCaption();
    const double divisor = ScaleDivisors[position];
    m_ui.Chart->RightAxis().SetMinMax(-m_yLimit / divisor, m_yLimit / divisor);
    AutoScroll();
}

void ChartPanel::cbYAutoClick()
{
    if (!m_ui.cbYAuto->Checked()) {
        m_ui.TrackBar->SetEnabled(true);
        m_ui.Chart->RightAxis().SetAutomatic(false);
        TrackBarChange();
        m_yAutoTimer.SetEnabled(false);
        return;
    }
    ApplyAutomaticY();
    m_yAutoTimer.SetEnabled(true);
}

void ChartPanel::YAutoTimerTimer()
{
    if (!m_ui.Chart->Zoomed())
        ApplyAutomaticY();
}

void ChartPanel::ApplyAutomaticY()
{
    m_ui.TrackBar->SetEnabled(false);
    TChartAxis& axis = m_ui.Chart->RightAxis();
    if (const TChartSeries* tracked = TrackedSeries()) {
        // Two points or fewer say too little about the curve's range: the axis stays.
        if (tracked->Count() > 2) {
            axis.SetAutomatic(false);
            axis.SetMinMax(tracked->MinYValue(), tracked->MaxYValue());
        }
        return;
    }
    axis.SetAutomatic(true);
}

void ChartPanel::AutoScroll()
{
    if (m_ui.Chart->Zoomed())
        return;
    if (const TChartSeries* tracked = TrackedSeries(); tracked && tracked->Count() > 0) {
        const double y = tracked->YValue(tracked->Count() - 1);
        TChartAxis& axis = m_ui.Chart->RightAxis();
        if (y > axis.Maximum() || y < axis.Minimum()) {
            const double half = (axis.Maximum() - axis.Minimum()) / 2;
            axis.SetMinMax(y - half, y + half);
        }
    }
    TChartAxis& bottom = m_ui.Chart->BottomAxis();
    if (bottom.Automatic())
        return;
    // A tenth of the frame at a time, or further when the newest point lies beyond that (a poll period
    // longer than a tenth of the frame): then it lands where a new frame would put it.
    const double beyond = LastX() - bottom.Maximum();
    bottom.Scroll(std::max(m_frameLength / 10, beyond + m_frameLength / 60), true);
}

void ChartPanel::FramePopupItemClick(TMenuItem* item)
{
    item->SetChecked(true);
    m_frameIndex = std::clamp(item->Tag(), 0, FrameCount - 1);
    m_frameLength = FrameLengthOf(m_frameIndex);
    if (m_ui.Chart->BottomAxis().Automatic())
        return;
    ApplyFrame();
}

void ChartPanel::ApplyFrame()
{
    // The frame ends a sixtieth of its length after the newest point once the data have reached its
    // old end; otherwise (and while there is no point at all) the old end stays.
    const double last = LastX();
    if (!Empty() && last >= m_frameXMax)
        m_frameXMax = last + m_frameLength / 60;
    m_ui.Chart->BottomAxis().SetMinMax(m_frameXMax - m_frameLength, m_frameXMax);
}

void ChartPanel::cbXAutoClick()
{
    TChartAxis& bottom = m_ui.Chart->BottomAxis();
    if (m_ui.cbXAuto->Checked()) {
        // Moving the bar to its end scrolls the frame back to where it was before any scrolling.
        m_ui.ScrollBar->SetPosition(m_ui.ScrollBar->Max());
        m_ui.ScrollBar->SetEnabled(false);
        m_frameXMin = bottom.Minimum();
        m_frameXMax = bottom.Maximum();
        bottom.SetAutomatic(true);
    } else {
        m_ui.ScrollBar->SetEnabled(true);
        bottom.SetAutomatic(false);
        ApplyFrame();
    }
    UpdateTimeFormat();
}

void ChartPanel::ScrollBarChange()
{
    const int position = m_ui.ScrollBar->Position();
    const int range = m_ui.ScrollBar->Max() - m_ui.ScrollBar->Min();
    // The whole bar spans the record: its first point to its newest one.
    if (position != m_scrollPos && range > 0) {
        const double offset = double(m_scrollPos - position) / range * (m_ui.Chart->MinXValue() - LastX());
        m_ui.Chart->BottomAxis().Scroll(offset, false);
    }
    m_scrollPos = position;
}

void ChartPanel::ChartUndoZoom()
{
    if (!m_ui.cbXAuto->Checked()) {
        TChartAxis& bottom = m_ui.Chart->BottomAxis();
        m_frameXMax = LastX() + m_frameLength / 60;
        bottom.SetMinMax(m_frameXMax - m_frameLength, m_frameXMax);
        m_frameXMin = bottom.Minimum();
        m_frameXMax = bottom.Maximum();
    }
    AutoScroll();
}

void ChartPanel::UndoZoom()
{
    if (m_ui.Chart->Zoomed())
        m_ui.Chart->UndoZoom();
}

void ChartPanel::ChartClick()
{
    if (m_ui.TrackBar->hasFocus())
        m_ui.FrameBtn->setFocus();
}

void ChartPanel::UpdateTimeFormat()
{
    const double span = m_ui.Chart->MaxXValue() - m_ui.Chart->MinXValue();
    const QString format = span <= 1 ? QStringLiteral("h:nn:ss") : QStringLiteral(" d h:nn:ss");
    if (m_ui.Chart->BottomAxis().DateTimeFormat() != format)
        m_ui.Chart->BottomAxis().SetDateTimeFormat(format);
}

double ChartPanel::LastX() const
{
    return m_ui.Chart->MaxXValue();
}

double ChartPanel::LastPointX() const
{
    double last = 0;
    bool any = false;
    for (const TChartSeries* series : m_series) {
        if (series && series->HasValues() && (!any || series->MaxXValue() > last)) {
            last = series->MaxXValue();
            any = true;
        }
    }
    return last;
}

bool ChartPanel::Empty() const
{
    return std::none_of(m_series.begin(), m_series.end(),
                        [](const TChartSeries* series) { return series && series->Count() > 0; });
}

void ChartPanel::StartAt(TDateTime origin)
{
    // The frame ends at the time origin, so that a frame chosen before the first point stays there.
    m_frameXMax = origin;
    m_frameXMin = origin - m_frameLength;
    if (!m_ui.cbXAuto->Checked())
        m_ui.Chart->BottomAxis().SetMinMax(m_frameXMin, m_frameXMax);
}

void ChartPanel::AddCycle(TDateTime t, const std::vector<int>& rows, const std::vector<double>& values)
{
    for (size_t i = 0; i < rows.size() && i < values.size(); ++i)
        if (ChannelTable::ValidRow(rows[i]) && IsFiniteValue(values[i]))
            m_series[static_cast<size_t>(rows[i] - 1)]->AddXY(t, values[i]);
    AutoScroll();
    UpdateTimeFormat();
}

void ChartPanel::ClearCurves()
{
    // All curves at once: one by one, each would rebuild its column over every row of the others.
    TChartStore empty;
    for (int i = 0; i < m_ui.Chart->SeriesCount(); ++i)
        empty.AddColumn();
    m_ui.Chart->ReplacePoints(std::move(empty));
    m_frameXMax = m_frameLength / 60;
    m_frameXMin = m_frameXMax - m_frameLength;
    if (!m_ui.cbXAuto->Checked())
        m_ui.Chart->BottomAxis().SetMinMax(m_frameXMin, m_frameXMax);
    // The position first, so that moving the bar scrolls nothing.
    m_scrollPos = m_ui.ScrollBar->Max();
    m_ui.ScrollBar->SetPosition(m_ui.ScrollBar->Max());
    cbYAutoClick();
}

void ChartPanel::TakePoints(TChartStore&& points)
{
    m_ui.Chart->ReplacePoints(std::move(points));
}

void ChartPanel::ShowOpenedRecord()
{
    TChartAxis& bottom = m_ui.Chart->BottomAxis();
    const double last = LastX();
    bottom.SetMinMax(last - m_frameLength, last);
    if (m_ui.cbXAuto->Checked())
        bottom.SetAutomatic(true);
    m_channels.SetTrackedRow(0);
    // Setting a box that was off runs its handler.
    m_ui.cbXAuto->SetChecked(true);
    m_ui.cbYAuto->SetChecked(true);
    AutoScroll();
    UpdateTimeFormat();
}

int ChartPanel::FindXIndex(const TChartSeries& series, double x)
{
    const boost::counting_iterator<int> begin(0);
    const boost::counting_iterator<int> end(series.Count());
    const auto first = std::partition_point(begin, end, [&](int i) { return series.XValue(i) < x; });
    return first != end ? *first : -1;
}

ChartPanel::StatisticsResult ChartPanel::CalcStatistics(const TChartSeries& series) const
{
    StatisticsResult result;
    const TChartAxis& bottom = m_ui.Chart->BottomAxis();
    const double left = std::max(series.MinXValue(), bottom.Minimum());
    const double right = std::min(series.MaxXValue(), bottom.Maximum());
    // The right end is searched like the left one: when the axis ends between two points, the first
    // point beyond it counts too.
    const int first = FindXIndex(series, left);
    const int last = FindXIndex(series, right);
    if (!VisibleIndexRange(first, last))
        return result;
    int count = 0;
    const double mean = Mean(series, first, last, count);
    if (count < 3)
        return result;
    result.Mean = mean;
    result.Rms = Rms(series, first, last, mean, count);
    result.Left = series.XValue(first);
    result.Right = series.XValue(last);
    return result;
}

void ChartPanel::SeriesClick(TChartSeries* series, int valueIndex, Qt::MouseButton button)
{
    m_statusBar.Panels(StatisticsPanel)->SetText(QString());
    if (button == Qt::LeftButton) {
        m_statusText = QStringLiteral("X = ") + FormatDateTime(u"h:nn:ss", series->XValue(valueIndex), LocaleFormat) +
                       QStringLiteral(", ") + QStringLiteral("Y = ") +
                       FloatToStrF(series->YValue(valueIndex), TFloatFormat::General, 7, 0, LocaleFormat);
    } else if (button == Qt::RightButton) {
        const StatisticsResult statistics = CalcStatistics(*series);
        if (std::isfinite(statistics.Mean)) {
            m_statusText =
                Format(u"M = %1.5f    RMS = %1.5E    [%s, %s]",
                       {statistics.Mean, statistics.Rms, FormatDateTime(u"h:nn:ss", statistics.Left, DisplayFormat),
                        FormatDateTime(u"h:nn:ss", statistics.Right, DisplayFormat)},
                       DisplayFormat) +
                AppString(MeanCopiedMessage);
            Clipboard::Current().SetText(FloatToStrF(statistics.Mean, TFloatFormat::Fixed, 10, 5, DisplayFormat));
        } else {
            m_statusText = QStringLiteral("M = -   RMS = -");
        }
    }
    m_statisticTimer.SetEnabled(true);
}

void ChartPanel::StatisticTimerTimer()
{
    m_statisticTimer.SetEnabled(false);
    m_statusBar.Panels(StatisticsPanel)->SetText(m_statusText);
}

void ChartPanel::PrintActionExecute(QWidget* window)
{
    QPrinter& printer = PrinterService::Current().Printer();
    if (!DialogService::Current().PrinterSetup(printer, window))
        return;
    QPainter painter;
    // A printer that cannot start a job (no such printer, an unwritable file) is told, not ignored.
    if (!painter.begin(&printer)) {
        m_reporter.ShowMessage(OperationFailedMessage);
        return;
    }
    m_ui.Chart->PrintRect(painter, QRect(0, 0, printer.width() - 1, printer.height() - 1));
    painter.end();
}

void ChartPanel::CopyActionExecute()
{
    m_ui.Chart->CopyToClipboardMetafile();
}
