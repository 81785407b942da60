// Recording: start and stop, the poll cycle, measurement replies into the grid, the chart and the
// record.

#include "mainwin/MainForm.h"

#include "base/LocaleFormats.h"
#include "mainwin/AppStrings.h"
#include "mainwin/ChannelRows.h"
#include "mainwin/RecordLines.h"
#include "mainwin/RecordView.h"
#include "mainwin/ReplyText.h"
#include "protocol/Helper.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Chart.h"
#include "ui/StringGrid.h"
#include "ui/Timer.h"

#include <QStringList>

#include <cmath>
#include <limits>

// This toggles recording. Stopping re-enables Open and Export and blanks the results. Starting
// disables them, resets the counters, sets the time base and writes the record header.
void TMainFrm::RecordBtnClick()
{
    if (Recording) {
        OpenAction->SetEnabled(true);
        ExportAction->SetEnabled(true);
        RecordBtn->SetCaption(AppString(2));
        Recording = false;
        for (int row = 1; row <= ChannelRowCount; ++row)
            GGrid->SetCells(ColResult, row, NoValue);
    } else {
        OpenAction->SetEnabled(false);
        ExportAction->SetEnabled(false);
        RecordBtn->SetCaption(AppString(3));
        Recording = true;
        // Every recording starts with fresh time-out and watchdog counts.
        MeasTimeouts = 0;
        WatchdogCount = 0;
        WatchdogPrevious = 0;
        InitTimeBase();
        StartRecordTable();
    }
    // The poll timer runs only while recording; autosave runs only while recording with Autosave
    // on.
    DataTimer->SetEnabled(Recording);
    AutosaveTimer->SetEnabled(Recording && Autosave);
    // The repaint switches the polling cells between their locked and unlocked pictures.
    GGrid->viewport()->update();
}

// Points are placed at TimeOrigin plus the time since RecordStart. An empty chart starts at the
// start of the month; otherwise the new recording continues from the chart's last point.
void TMainFrm::InitTimeBase()
{
    RecordStart = CurrentTime();
    if (ChartEmpty()) {
        TimeOrigin = StartOfTheMonth(RecordStart);
        ChartMonthStart = TimeOrigin;
        if (!cbXAuto->Checked())
            Chart->BottomAxis().SetMinMax(TimeOrigin - FrameLength, TimeOrigin);
    } else {
        TimeOrigin = LastPointX();
    }
}

bool TMainFrm::RowPolled(int row) const
{
    return GGrid->Cells(ColPolling, row) != CellOff;
}

// Rows are read in pairs, starting from each odd row whose label parses as a channel. A channel is
// polled if its module was discovered and either row of its pair is polled. The header and
// CycleResults list only the polled rows, in grid order.
void TMainFrm::StartRecordTable()
{
    PolledChannels.clear();
    const QStringList labels = ChannelLabels();
    QStringList header;
    std::vector<int> rows;
    // The bound row < ChannelRowCount keeps row + 1 within the grid.
    for (int row = 1; row < ChannelRowCount; row += 2) {
        unsigned module = 0;
        unsigned channel = 0;
        if (!ParseChannelName(labels[row - 1], module, channel))
            continue;
        const bool v = RowPolled(row);
        const bool t = RowPolled(row + 1);
        if (!Modules.count(module) || !(v || t))
            continue;
        PolledChannels.push_back({module, channel, row});
        for (int polled : {row, row + 1}) {
            if (polled == row ? v : t) {
                header << labels[polled - 1];
                rows.push_back(polled);
            }
        }
    }
    Memo->AddLine(RecordHeaderLine(RecordStart, header));
    CycleResults.Start(std::move(rows));
}

// Each tick sends one cycle of measurement queries, one per polled channel. A recording with no
// modules is stopped with a message.
void TMainFrm::DataTimerTimer()
{
    if (!DataTimer->Enabled())
        return;
    if (Modules.empty()) {
        RecordBtnClick();
        ShowMessage(12);
        return;
    }
    const size_t pending = Protocol.PendingCount();
    // The watchdog counts ticks in which queries are still pending and their number has not fallen
    // since the last tick. For example, pending counts of 3, 3 and 4 keep counting, and a drop to
    // 2 resets the count; at 10 the recording is stopped.
    if (pending != 0 && pending >= WatchdogPrevious) {
        if (++WatchdogCount == 10) {
            WatchdogCount = 0;
            RecordBtnClick();
            ShowMessage(41);
            return;
        }
    } else {
        WatchdogCount = 0;
    }
    WatchdogPrevious = pending;

    CycleResults.Clear();
    for (size_t k = 0; k < PolledChannels.size(); ++k) {
        const Tuple& polled = PolledChannels[k];
        // The row is carried in the tag, and only the cycle's last query also carries the
        // LastOfCycle bit, which OnMeas uses to close the cycle.
        const int tag = polled.row | (k + 1 == PolledChannels.size() ? LastOfCycle : 0);
        Protocol.Meas(
            polled.module, polled.channel, [this](int status, QByteArray& reply, int t) { OnMeas(status, reply, t); },
            tag);
    }
}

// The colour code stored here is read back by GGridDrawCell when it paints the result column.
void TMainFrm::SetResult(int row, double value, bool valid)
{
    GGrid->SetCells(ColResult, row, ResultText(value));
    ResultColors[row] = valid ? 0 : 255;
}

void TMainFrm::OnMeas(int status, QByteArray& reply, int tag)
{
    const bool last = (tag & LastOfCycle) != 0;
    // The row of the pair's first cell comes from the tag; row + 1 is its second cell, hence the
    // upper bound is excluded.
    const int row = tag & ~LastOfCycle;
    if (row < 1 || row >= ChannelRowCount)
        return;
    const QString prefix = GGrid->Cells(ColChannel, row) + QStringLiteral(": ");
    const QString text = QString::fromLatin1(reply);

    switch (status) {
    case Vrx::Timeout:
        WriteLogError(prefix + QStringLiteral("OnMeas timeout"));
        // Consecutive timeouts are counted across replies, and the tenth stops recording. Because
        // a timeout returns early, a timed-out last query writes no line for that cycle.
        if (++MeasTimeouts >= 10) {
            MeasTimeouts = 0;
            if (Recording)
                RecordBtnClick();
            ShowMessage(36);
        }
        return;
    case Vrx::DeviceError:
        WriteLogError(prefix + text);
        MeasTimeouts = 0;
        // A device error breaks instead of returning, so if this was the last query the cycle's
        // line is still written.
        break;
    case Vrx::Ok: {
        MeasTimeouts = 0;
        QStringList fields;
        SplitDelimited(QLatin1Char(' '), StrippedReply(reply), fields, false);
        if (fields.size() < 3) {
            WriteLogError(prefix + QuotedText(text));
            break;
        }
        WriteLog(prefix + text);
        bool ok = false;
        // The third field is the validity flag, and 0 means valid. For example, "21.5 0.0123 0"
        // puts 0.0123 in row and 21.5 in row + 1, both valid.
        const bool valid = fields[2].toInt(&ok) == 0 && ok;
        for (int r : {row, row + 1}) {
            if (!RowPolled(r) || !Recording)
                continue;
            double value = StrToDouble(r == row ? fields[1] : fields[0], PointFormat);
            // An unreadable field is written "-NAN"; a value that never came stays "+NAN".
            if (std::isnan(value))
                value = -std::numeric_limits<double>::quiet_NaN();
            CycleResults.Set(r, value);
            SetResult(r, value, valid);
        }
        break;
    }
    default:
        WriteLogError(prefix + QStringLiteral("OnMeas error: %1").arg(status));
        MeasTimeouts = 0;
        if (Recording)
            RecordBtnClick();
        ShowMessage(36);
        return;
    }

    // The instrument answered the cycle's last query: the cycle's line, with NaN where a value is
    // missing.
    if (!last || !Recording)
        return;
    // The point's time continues from the time base that InitTimeBase set.
    const TDateTime t = TimeOrigin + (CurrentTime() - RecordStart);
    const std::vector<int>& rows = CycleResults.Rows();
    const std::vector<double>& values = CycleResults.Values();
    // Only finite values are added to the chart, so missing and unreadable values leave gaps in
    // the curve while the record line still has its NaN.
    for (size_t i = 0; i < rows.size(); ++i)
        if (IsFiniteValue(values[i]))
            Series[rows[i] - 1]->AddXY(t, values[i]);
    Memo->AddLine(RecordDataLine(t, ChartMonthStart, values));
    AutoScroll();
    UpdateTimeFormat();
    // The record now has data that has not been saved.
    Modified = true;
    CycleResults.Clear();
}
