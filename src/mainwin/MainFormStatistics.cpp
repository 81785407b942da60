// Clicking a curve: the clicked point's time and value, or (right button) the mean and RMS deviation of
// the curve over the time range in view, shown in the status bar a moment later.

#include "mainwin/MainForm.h"

#include "base/FloatFormat.h"
#include "base/Format.h"
#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "ui/Chart.h"
#include "ui/Clipboard.h"
#include "ui/StatusBar.h"
#include "ui/Timer.h"

#include <cmath>

namespace {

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

int TMainFrm::FindXIndex(const TChartSeries& series, double x)
{
    int low = 0;
    int high = series.Count();
    while (low < high) {
        const int middle = low + (high - low) / 2;
        if (series.XValue(middle) < x)
            low = middle + 1;
        else
            high = middle;
    }
    return low < series.Count() ? low : -1;
}

TMainFrm::StatisticsResult TMainFrm::CalcStatistics(const TChartSeries& series) const
{
    StatisticsResult result;
    const TChartAxis& bottom = Chart->BottomAxis();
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

void TMainFrm::SeriesClick(TChartSeries* series, int valueIndex, Qt::MouseButton button)
{
    StatusBar->Panels(StatisticsPanel)->SetText(QString());
    if (button == Qt::LeftButton) {
        StatusText = QStringLiteral("X = ") + FormatDateTime(u"h:nn:ss", series->XValue(valueIndex), LocaleFormat) +
                     QStringLiteral(", ") + QStringLiteral("Y = ") +
                     FloatToStrF(series->YValue(valueIndex), TFloatFormat::General, 7, 0, LocaleFormat);
    } else if (button == Qt::RightButton) {
        const StatisticsResult statistics = CalcStatistics(*series);
        if (std::isfinite(statistics.Mean)) {
            StatusText =
                Format(u"M = %1.5f    RMS = %1.5E    [%s, %s]",
                       {statistics.Mean, statistics.Rms, FormatDateTime(u"h:nn:ss", statistics.Left, DisplayFormat),
                        FormatDateTime(u"h:nn:ss", statistics.Right, DisplayFormat)},
                       DisplayFormat) +
                AppString(MeanCopiedMessage);
            Clipboard::Current().SetText(FloatToStrF(statistics.Mean, TFloatFormat::Fixed, 10, 5, DisplayFormat));
        } else {
            StatusText = QStringLiteral("M = -   RMS = -");
        }
    }
    StatisticTimer->SetEnabled(true);
}

void TMainFrm::StatisticTimerTimer()
{
    StatisticTimer->SetEnabled(false);
    StatusBar->Panels(StatisticsPanel)->SetText(StatusText);
}
