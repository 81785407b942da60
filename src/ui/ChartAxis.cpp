/*
 * Gives each chart axis its tick spacing, label text and range rules. The constructor installs a
 * ChartTicker that reads the axis's Increment, DateTime flag and formats at every layout, so the
 * setters only store a value and call Invalidate for one deferred redraw. Range readers and pixel
 * conversions first ask the chart to fit its automatic axes, so they see the data of the active
 * series. SetMinMax and Scroll switch Automatic off; SetRange leaves it as it is.
 */
#include "ui/ChartAxis.h"

#include "ui/Chart.h"

#include "base/DateTime.h"
#include "base/FormatFloat.h"
#include "base/LocaleFormats.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace {

// Steps a time axis may take, in seconds, up to a day; beyond that whole numbers of days. Neighbours are
// at most twice apart, so that one of them lands close to any spacing asked for.
constexpr double TimeSteps[] = {1,   2,   3,    5,    10,   15,   20,    30,    60,    120,   180,  300,
                                600, 900, 1200, 1800, 3600, 7200, 10800, 14400, 21600, 43200, 86400};

class ChartTicker : public QCPAxisTicker {
public:
    explicit ChartTicker(const TChartAxis& axis) : m_axis(axis) {}

protected:
    double getTickStep(const QCPRange& range) override
    {
        // The spacing that spreads LabelCount labels over the range; for example, a one-day range
        // on an 800-pixel axis gives 8 labels and a raw step of 0.125 day.
        const double raw = range.size() / LabelCount();
        double step = 0;
        // An empty, reversed or infinite range falls back to Increment, or to 1 when no Increment
        // is set.
        if (!(raw > 0) || !std::isfinite(raw))
            step = m_axis.Increment() > 0 ? m_axis.Increment() : 1;
        else if (m_axis.DateTime() && !m_axis.DateTimeFormat().isEmpty())
            step = TimeStep(raw);
        else
            step = cleanMantissa(raw);
        // Increment acts as a floor: a larger computed step wins, and a smaller one is raised to
        // it.
        return std::max(step, m_axis.Increment());
    }

    // No minor ticks are drawn between labels.
    int getSubTickCount(double) override { return 0; }

    // A time before day 0 reads as the clock did then: the fraction counts from the start of its day, so
    // that the labels of a frame before the first point run forward (23:50, 23:55, 0:00).
    QString getTickLabel(double tick, const QLocale&, QChar, int) override
    {
        if (tick < 0 && m_axis.DateTime() && !m_axis.DateTimeFormat().isEmpty()) {
            const double day = std::floor(tick);
            // For example, tick -0.25 has day -1 and becomes -1.75, which is day -1 with the
            // fraction 0.75.
            return m_axis.LabelText(day - (tick - day));
        }
        return m_axis.LabelText(tick);
    }

private:
    // As many labels as fit with room to read them: about one per 100 pixels across, 45 pixels up.
    double LabelCount() const
    {
        const QCPAxis* axis = m_axis.Axis();
        const bool across = axis->orientation() == Qt::Horizontal;
        const int length = across ? axis->axisRect()->width() : axis->axisRect()->height();
        return std::max(2.0, double(length) / (across ? 100 : 45));
    }

    // The clock step nearest to the raw one (by ratio).
    double TimeStep(double rawDays) const
    {
        const double seconds = rawDays * SecsPerDay;
        // Beyond a day the step is a whole, rounded number of days, and never less than 1.
        if (seconds > TimeSteps[std::size(TimeSteps) - 1])
            return std::max(1.0, std::round(cleanMantissa(rawDays)));
        double best = TimeSteps[0];
        // Steps are compared by ratio: for 40 seconds, 30 (ratio 0.75) beats 60 (ratio 1.5). On a
        // tie the earlier, smaller step stays.
        for (double step : TimeSteps)
            if (std::abs(std::log(step / seconds)) < std::abs(std::log(best / seconds)))
                best = step;
        return best / SecsPerDay;
    }

    const TChartAxis& m_axis;
};

} // namespace

TChartAxis::TChartAxis(TChart& chart, QCPAxis* axis, bool horizontal)
    : m_chart(chart), m_axis(axis), m_horizontal(horizontal)
{
    m_axis->setTicker(QSharedPointer<QCPAxisTicker>(new ChartTicker(*this)));
}

void TChartAxis::SetAutomatic(bool automatic)
{
    m_automatic = automatic;
    m_chart.Invalidate();
}

double TChartAxis::Minimum() const
{
    // The fit comes first so that an automatic axis reports the span of the current data.
    m_chart.FitAutomaticAxes();
    return m_axis->range().lower;
}

double TChartAxis::Maximum() const
{
    m_chart.FitAutomaticAxes();
    return m_axis->range().upper;
}

void TChartAxis::SetMinMax(double minimum, double maximum)
{
    m_automatic = false;
    SetRange(minimum, maximum);
}

void TChartAxis::SetRange(double minimum, double maximum)
{
    if (!std::isfinite(minimum) || !std::isfinite(maximum))
        return;
    if (minimum > maximum)
        std::swap(minimum, maximum);
    // Equal ends are widened; for example, 5 and 5 become 4 and 6. On a date-time axis one second
    // is added on each side.
    if (!QCPRange::validRange(minimum, maximum)) {
        minimum -= DegenerateHalfSpan();
        maximum += DegenerateHalfSpan();
    }
    m_axis->setRange(minimum, maximum);
    // This only marks the chart; the redraw comes later from the event loop.
    m_chart.Invalidate();
}

void TChartAxis::Scroll(double offset, bool checkLimits)
{
    const double minimum = Minimum();
    const double maximum = Maximum();
    if (checkLimits) {
        const double dataMin = m_horizontal ? m_chart.MinXValue() : m_chart.MinYValue();
        const double dataMax = m_horizontal ? m_chart.MaxXValue() : m_chart.MaxYValue();
        // For example, with a range of 0..10 and data up to 12, an offset of +2 moves the range to
        // 2..12. A further +2 is refused, because the maximum no longer lies below the data.
        const bool beyond = (offset > 0 && maximum < dataMax) || (offset < 0 && minimum > dataMin);
        if (!beyond)
            return;
    }
    SetMinMax(minimum + offset, maximum + offset);
}

void TChartAxis::SetIncrement(double increment)
{
    // Zero means the label step has no floor.
    m_increment = std::isfinite(increment) && increment > 0 ? increment : 0;
    m_chart.Invalidate();
}

void TChartAxis::SetDateTime(bool dateTime)
{
    m_dateTime = dateTime;
    m_chart.Invalidate();
}

void TChartAxis::SetDateTimeFormat(const QString& format)
{
    m_dateTimeFormat = format;
    m_chart.Invalidate();
}

void TChartAxis::SetAxisValuesFormat(const QString& format)
{
    m_valuesFormat = format;
    m_chart.Invalidate();
}

QString TChartAxis::LabelText(double value) const
{
    // A date-time axis without a format writes its labels as plain numbers.
    if (m_dateTime && !m_dateTimeFormat.isEmpty())
        return FormatDateTime(m_dateTimeFormat, value, LocaleFormat);
    return FormatFloat(m_valuesFormat, value, LocaleFormat);
}

bool TChartAxis::Visible() const
{
    return m_axis->visible();
}

void TChartAxis::SetVisible(bool visible)
{
    m_axis->setVisible(visible);
    m_chart.Invalidate();
}

double TChartAxis::CalcPosValue(double value) const
{
    // The axes are fitted first so the mapping matches the range that will be drawn.
    m_chart.FitAutomaticAxes();
    return m_axis->coordToPixel(value);
}

double TChartAxis::CalcPosPoint(double pixel) const
{
    m_chart.FitAutomaticAxes();
    return m_axis->pixelToCoord(pixel);
}

double TChartAxis::DegenerateHalfSpan() const
{
    return m_dateTime ? 1 / SecsPerDay : 1;
}
