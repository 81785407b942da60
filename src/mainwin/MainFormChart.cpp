// The chart as recording uses it: the Y scale step, following the newest values, and the extent of
// the recorded curves.

#include "mainwin/MainForm.h"

#include "ui/Chart.h"
#include "ui/Labels.h"
#include "ui/Ranges.h"

#include <algorithm>

namespace {

const char* const ScaleTexts[TMainFrm::ScaleSteps] = {"1000",  "200",   "50",    "10",     "2",      "0.5",
                                                     "0.1",   "0.02",  "0.005", "0.001",  "0.0001", "0.00001"};
const double ScaleDivisors[TMainFrm::ScaleSteps] = {1,     5,     20,      100,      500,      2000,
                                                    10000, 50000, 200000, 1000000, 10000000, 100000000};

} // namespace

void TMainFrm::TrackBarChange()
{
    const int position = std::clamp(TrackBar->Position(), 0, ScaleSteps - 1);
    stYScale->SetCaption(QString::fromLatin1(ScaleTexts[position]));
    const double divisor = ScaleDivisors[position];
    Chart->RightAxis().SetMinMax(-YLimit / divisor, YLimit / divisor);
    AutoScroll();
}

void TMainFrm::AutoScroll()
{
    if (Chart->Zoomed())
        return;
    if (TrackedRow > 0) {
        const TChartSeries* series = Series[TrackedRow - 1];
        if (series->Count() > 0) {
            const double y = series->YValue(series->Count() - 1);
            TChartAxis& axis = Chart->RightAxis();
            if (y > axis.Maximum() || y < axis.Minimum()) {
                const double half = (axis.Maximum() - axis.Minimum()) / 2;
                axis.SetMinMax(y - half, y + half);
            }
        }
    }
    if (Chart->BottomAxis().Automatic())
        return;
    Chart->BottomAxis().Scroll(FrameLength / 10, true);
}

double TMainFrm::LastPointX() const
{
    double last = 0;
    bool any = false;
    for (const TChartSeries* series : Series) {
        if (series->HasValues() && (!any || series->MaxXValue() > last)) {
            last = series->MaxXValue();
            any = true;
        }
    }
    return last;
}

bool TMainFrm::ChartEmpty() const
{
    for (const TChartSeries* series : Series)
        if (series->Count() > 0)
            return false;
    return true;
}
