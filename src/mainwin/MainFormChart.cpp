// The chart of the plot page: the Y scale (a fixed step of the track bar or automatic), the time frame
// (a length from the frame menu, or the whole record), scrolling back in time, following the newest
// values, undoing a zoom, printing and copying.

#include "mainwin/MainForm.h"

#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/Containers.h"
#include "ui/DialogService.h"
#include "ui/Labels.h"
#include "ui/Menus.h"
#include "ui/PrinterService.h"
#include "ui/Ranges.h"
#include "ui/Timer.h"

#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace {

const char* const ScaleTexts[TMainFrm::ScaleSteps] = {"1000", "200",  "50",    "10",    "2",      "0.5",
                                                      "0.1",  "0.02", "0.005", "0.001", "0.0001", "0.00001"};
const double ScaleDivisors[TMainFrm::ScaleSteps] = {1,     5,     20,     100,     500,      2000,
                                                    10000, 50000, 200000, 1000000, 10000000, 100000000};

// "The operation failed."
constexpr int OperationFailedMessage = 37;

// Frame lengths in minutes, by frame index.
const int FrameMinutes[TMainFrm::FrameCount] = {5, 15, 30, 60, 120};

} // namespace

double TMainFrm::FrameLengthOf(int frameIndex)
{
    return FrameMinutes[std::clamp(frameIndex, 0, FrameCount - 1)] / MinsPerDay;
}

void TMainFrm::WireChart()
{
    PrintAction = new TAction(this, QStringLiteral("PrintAction"), this);
    PrintAction->SetCaption(QStringLiteral("Print"));
    PrintAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    CopyAction = new TAction(this, QStringLiteral("CopyAction"), this);
    CopyAction->SetCaption(QStringLiteral("Copy"));
    // The print button runs Print; its drop-down also offers Copy, which has no shortcut (the console
    // needs Ctrl+C).
    ToolButton5 = new TToolButton(this, QStringLiteral("ToolButton5"), ToolBar1);
    ToolButton5->SetAction(PrintAction);
    ToolButton5->addAction(CopyAction);
    ToolButton5->setPopupMode(QToolButton::MenuButtonPopup);
    ToolBar1->addWidget(ToolButton5);
    Chart->RightAxis().SetAxisValuesFormat(QStringLiteral("#,##0.####"));
    // The program's printer prints landscape unless the user chooses otherwise in the set-up dialog.
    PrinterService::Current().Printer().setPageOrientation(QPageLayout::Landscape);

    connect(PrintAction, &QAction::triggered, this, [this] { PrintActionExecute(); });
    connect(CopyAction, &QAction::triggered, this, [this] { CopyActionExecute(); });
    connect(cbYAuto, &TCheckBox::Click, this, [this] { cbYAutoClick(); });
    connect(YAutoTimer, &TTimer::Timer, this, [this] { YAutoTimerTimer(); });
    connect(cbXAuto, &TCheckBox::Click, this, [this] { cbXAutoClick(); });
    connect(ScrollBar, &TScrollBar::Change, this, [this] { ScrollBarChange(); });
    for (TMenuItem* item : FramePopup->Items())
        connect(item, &QAction::triggered, this, [this, item] { FramePopupItemClick(item); });
    connect(Chart, &TChart::UndoZoomed, this, [this] { ChartUndoZoom(); });
    connect(Chart, &TChart::Click, this, [this] { ChartClick(); });
    connect(Chart, &TChart::SeriesClick, this, [this](TChartSeries* series, int valueIndex, Qt::MouseButton button) {
        SeriesClick(series, valueIndex, button);
    });
    connect(StatisticTimer, &TTimer::Timer, this, [this] { StatisticTimerTimer(); });
}

void TMainFrm::TrackBarChange()
{
    const int position = std::clamp(TrackBar->Position(), 0, ScaleSteps - 1);
    stYScale->SetCaption(QString::fromLatin1(ScaleTexts[position]));
    const double divisor = ScaleDivisors[position];
    Chart->RightAxis().SetMinMax(-YLimit / divisor, YLimit / divisor);
    AutoScroll();
}

void TMainFrm::cbYAutoClick()
{
    if (!cbYAuto->Checked()) {
        TrackBar->SetEnabled(true);
        Chart->RightAxis().SetAutomatic(false);
        TrackBarChange();
        YAutoTimer->SetEnabled(false);
        return;
    }
    ApplyAutomaticY();
    YAutoTimer->SetEnabled(true);
}

void TMainFrm::YAutoTimerTimer()
{
    if (!Chart->Zoomed())
        ApplyAutomaticY();
}

void TMainFrm::ApplyAutomaticY()
{
    TrackBar->SetEnabled(false);
    TChartAxis& axis = Chart->RightAxis();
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

void TMainFrm::AutoScroll()
{
    if (Chart->Zoomed())
        return;
    if (const TChartSeries* tracked = TrackedSeries(); tracked && tracked->Count() > 0) {
        const double y = tracked->YValue(tracked->Count() - 1);
        TChartAxis& axis = Chart->RightAxis();
        if (y > axis.Maximum() || y < axis.Minimum()) {
            const double half = (axis.Maximum() - axis.Minimum()) / 2;
            axis.SetMinMax(y - half, y + half);
        }
    }
    if (Chart->BottomAxis().Automatic())
        return;
    Chart->BottomAxis().Scroll(FrameLength / 10, true);
}

void TMainFrm::FramePopupItemClick(TMenuItem* item)
{
    item->SetChecked(true);
    FrameIndex = std::clamp(item->Tag(), 0, FrameCount - 1);
    FrameLength = FrameLengthOf(FrameIndex);
    if (Chart->BottomAxis().Automatic())
        return;
    ApplyFrame();
}

void TMainFrm::ApplyFrame()
{
    // The frame ends a sixtieth of its length after the newest point once the data have reached its
    // old end; otherwise the old end stays.
    const double last = LastX();
    if (last >= FrameXMax)
        FrameXMax = last + FrameLength / 60;
    Chart->BottomAxis().SetMinMax(FrameXMax - FrameLength, FrameXMax);
}

void TMainFrm::cbXAutoClick()
{
    TChartAxis& bottom = Chart->BottomAxis();
    if (cbXAuto->Checked()) {
        // Moving the bar to its end scrolls the frame back to where it was before any scrolling.
        ScrollBar->SetPosition(ScrollBar->Max());
        ScrollBar->SetEnabled(false);
        FrameXMin = bottom.Minimum();
        FrameXMax = bottom.Maximum();
        bottom.SetAutomatic(true);
    } else {
        ScrollBar->SetEnabled(true);
        bottom.SetAutomatic(false);
        ApplyFrame();
    }
    UpdateTimeFormat();
}

void TMainFrm::ScrollBarChange()
{
    const int position = ScrollBar->Position();
    const int range = ScrollBar->Max() - ScrollBar->Min();
    // The whole bar spans the record: its first point to its newest one.
    if (position != ScrollPos && range > 0) {
        const double offset = double(ScrollPos - position) / range * (Chart->MinXValue() - LastX());
        Chart->BottomAxis().Scroll(offset, false);
    }
    ScrollPos = position;
}

void TMainFrm::ChartUndoZoom()
{
    if (!cbXAuto->Checked()) {
        TChartAxis& bottom = Chart->BottomAxis();
        FrameXMax = LastX() + FrameLength / 60;
        bottom.SetMinMax(FrameXMax - FrameLength, FrameXMax);
        FrameXMin = bottom.Minimum();
        FrameXMax = bottom.Maximum();
    }
    AutoScroll();
}

void TMainFrm::ChartClick()
{
    if (TrackBar->hasFocus())
        FrameBtn->setFocus();
}

void TMainFrm::UpdateTimeFormat()
{
    const double span = Chart->MaxXValue() - Chart->MinXValue();
    const QString format = span <= 1 ? QStringLiteral("h:nn:ss") : QStringLiteral(" d h:nn:ss");
    if (Chart->BottomAxis().DateTimeFormat() != format)
        Chart->BottomAxis().SetDateTimeFormat(format);
}

double TMainFrm::LastX() const
{
    return Chart->MaxXValue();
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

void TMainFrm::PrintActionExecute()
{
    QPrinter& printer = PrinterService::Current().Printer();
    if (!DialogService::Current().PrinterSetup(printer, this))
        return;
    QPainter painter;
    // A printer that cannot start a job (no such printer, an unwritable file) is told, not ignored.
    if (!painter.begin(&printer)) {
        ShowMessage(OperationFailedMessage);
        return;
    }
    Chart->PrintRect(painter, QRect(0, 0, printer.width() - 1, printer.height() - 1));
    painter.end();
}

void TMainFrm::CopyActionExecute()
{
    Chart->CopyToClipboardMetafile();
}
