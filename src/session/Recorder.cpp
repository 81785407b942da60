/*
 * Polls the instrument and turns its answers into the record and the chart. Start begins a
 * section, which writes a header line and starts the cycle bookkeeping. It does this at once, or
 * later through ModulesPending(false) while modules are still pending. Each enabled timer tick
 * sends one query per polled channel under one cycle, and Reply files each answer into that cycle.
 * Ended cycles become data lines and chart points in WriteLines. Polling holds nest, and the timer
 * runs only while recording with no hold. Ten stalled ticks, ten timeouts without an answer
 * between, or an unknown status stop the recording.
 */
#include "session/Recorder.h"

#include "base/LocaleFormats.h"
#include "base/WindowsTimer.h"
#include "protocol/Helper.h"
#include "protocol/Vrx.h"
#include "session/ChannelTable.h"
#include "session/RecordChart.h"
#include "session/RecordLines.h"
#include "session/ReplyText.h"
#include "session/Reporter.h"

#include <QStringList>

#include <cmath>
#include <limits>

Recorder::Recorder(Vrx& protocol, const ModuleMap& modules, ChannelTable& channels, RecordChart& chart,
                   WindowsTimer& pollTimer, Reporter& reporter, std::function<TDateTime()> now,
                   std::function<double()> steady, QObject* parent)
    : QObject(parent),
      m_protocol(protocol),
      m_modules(modules),
      m_channels(channels),
      m_chart(chart),
      m_pollTimer(pollTimer),
      m_reporter(reporter),
      m_now(std::move(now)),
      m_steady(std::move(steady))
{
    m_recordStart = m_now();
    m_timeOrigin = StartOfTheMonth(m_recordStart);
    m_chartMonthStart = m_timeOrigin;
    // The timer stays off until Start, so no tick comes before a section can exist.
    m_pollTimer.SetEnabled(false);
    m_pollTimer.SetCallback([this] { DataTimerTimer(); });
}

Recorder::~Recorder()
{
    // Cleared so that the timer no longer holds a callback into this object once it is destroyed.
    m_pollTimer.SetCallback({});
}

void Recorder::SetPollPeriod(int ms)
{
    m_pollTimer.SetIntervalMs(ms);
}

void Recorder::HoldPolling()
{
    // Holds nest: after two HoldPolling calls and one ResumePolling the timer is still off, since
    // the count is 1.
    ++m_pollingHolds;
    m_pollTimer.SetEnabled(false);
}

void Recorder::ResumePolling()
{
    // A resume without a hold does not push the count below zero.
    if (m_pollingHolds > 0)
        --m_pollingHolds;
    m_pollTimer.SetEnabled(m_recording && m_pollingHolds == 0);
}

void Recorder::HoldRecord()
{
    HoldPolling();
    m_recordHeld = true;
    m_cycles.Abandon();
}

void Recorder::ReleaseRecord()
{
    m_recordHeld = false;
    ResumePolling();
}

void Recorder::DataTimerTimer()
{
    // A tick that was already queued when the timer was disabled does nothing.
    if (m_pollTimer.Enabled())
        Tick();
}

void Recorder::Start()
{
    if (m_recording)
        return;
    m_recording = true;
    ResetCounters();
    // While modules are pending the header waits; ModulesPending(false) begins the section then.
    m_sectionPending = m_modulesPending;
    if (!m_sectionPending)
        BeginSection();
    // The timer runs even while the section waits, and Tick returns early until it begins.
    m_pollTimer.SetEnabled(m_pollingHolds == 0);
    emit RecordingChanged(true);
}

void Recorder::Stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_sectionPending = false;
    m_cycles.Abandon();
    m_channels.ClearValues();
    m_pollTimer.SetEnabled(false);
    emit RecordingChanged(false);
}

void Recorder::ModulesPending(bool pending)
{
    m_modulesPending = pending;
    // Only a waiting section is begun, and with no module known by then the recording stops
    // instead.
    if (!pending && m_sectionPending) {
        m_sectionPending = false;
        if (m_modules.empty())
            return StopWithoutModules();
        BeginSection();
    }
}

void Recorder::StopWithoutModules()
{
    Stop();
    m_reporter.WriteLogError(QStringLiteral("Recording stopped: no module to poll"));
    m_reporter.ShowMessage(12);
}

void Recorder::BeginSection()
{
    InitTimeBase();
    StartRecordTable();
}

void Recorder::ResetCounters()
{
    m_measTimeouts = 0;
    m_watchdogCount = 0;
    m_watchdogPrevious = 0;
}

void Recorder::InitTimeBase()
{
    m_recordStart = m_now();
    m_recordStartSteady = m_steady();
    // A new chart starts at the month's start; otherwise the section's times continue from the
    // chart's last point.
    if (m_chart.Empty()) {
        m_timeOrigin = StartOfTheMonth(m_recordStart);
        m_chartMonthStart = m_timeOrigin;
        m_chart.StartAt(m_timeOrigin);
    } else {
        m_timeOrigin = m_chart.LastPointX();
    }
}

void Recorder::StartRecordTable()
{
    m_polledChannels.clear();
    const QStringList labels = ChannelLabels();
    QStringList header;
    std::vector<int> rows;
    // Rows come in pairs: the odd row's label names the channel, and the even row is its second
    // value. A channel is kept when its module is known and either row is polled, and the header
    // lists only the polled rows, in order.
    for (int row = 1; row < ChannelRowCount; row += 2) {
        unsigned module = 0;
        unsigned channel = 0;
        if (!ParseChannelName(labels[row - 1], module, channel))
            continue;
        const bool v = m_channels.Polled(row);
        const bool t = m_channels.Polled(row + 1);
        if (!m_modules.count(module) || !(v || t))
            continue;
        m_polledChannels.push_back({module, channel, row});
        for (int polled : {row, row + 1}) {
            if (polled == row ? v : t) {
                header << labels[polled - 1];
                rows.push_back(polled);
            }
        }
    }
    // Every section writes its own header line before its cycles start.
    m_record.Append(RecordHeaderLine(m_recordStart, header));
    m_cycles.Start(std::move(rows));
}

void Recorder::Tick()
{
    if (m_sectionPending)
        return;
    if (m_modules.empty())
        return StopWithoutModules();
    const size_t pending = m_protocol.PendingCount();
    // A queue that is not empty and has not shrunk counts as a stall. For example, pending counts
    // of 3, 3, 4, … over ten ticks in a row stop the recording, while any fall resets the count.
    if (pending != 0 && pending >= m_watchdogPrevious) {
        if (++m_watchdogCount == 10) {
            m_watchdogCount = 0;
            Stop();
            m_reporter.ShowMessage(41);
            return;
        }
    } else {
        m_watchdogCount = 0;
    }
    m_watchdogPrevious = pending;

    // Without a device no query goes out and none is ever answered.
    if (m_polledChannels.empty() || !m_protocol.IsConnected())
        return;
    // The cycle expects one outcome per query sent.
    const uint64_t cycle = m_cycles.Open(static_cast<int>(m_polledChannels.size()));
    for (size_t k = 0; k < m_polledChannels.size(); ++k) {
        const Tuple& polled = m_polledChannels[k];
        // The last query of the cycle carries LastOfCycle, so its answer ends the cycle even if
        // earlier ones are still open.
        const int tag = polled.row | (k + 1 == m_polledChannels.size() ? LastOfCycle : 0);
        m_protocol.Meas(
            polled.module, polled.channel,
            [this, cycle](int status, QByteArray& reply, int t) { Reply(cycle, status, reply, t); }, tag,
            [this, cycle](int) { Dropped(cycle); });
    }
}

void Recorder::OnMeas(int status, QByteArray& reply, int tag)
{
    // Replies outside an active, unheld recording go to cycle 0, which counts only if m_cycles
    // reports it open.
    Reply(m_recording && !m_recordHeld ? m_cycles.Oldest() : 0, status, reply, tag);
}

void Recorder::Reply(uint64_t cycle, int status, QByteArray& reply, int tag)
{
    const bool last = (tag & LastOfCycle) != 0;
    const int row = tag & ~LastOfCycle;
    if (row < 1 || row >= ChannelRowCount)
        return;
    // The channel number of the row, as its grid cell shows it.
    const QString prefix = QString::number((row - 1) % 6 / 2 + 1) + QStringLiteral(": ");
    const QString text = QString::fromLatin1(reply);
    // Replies of a stopped recording, or of a cycle already ended, only reach the log.
    const bool counts = m_recording && m_cycles.IsOpen(cycle);
    bool answered = true;

    switch (status) {
    case Vrx::Timeout:
        m_reporter.WriteLogError(prefix + QStringLiteral("OnMeas timeout"));
        // Ten timeouts with no Ok or DeviceError between them stop the recording; either of those
        // resets the count.
        if (++m_measTimeouts >= 10) {
            m_measTimeouts = 0;
            Stop();
            m_reporter.ShowMessage(36);
            return;
        }
        answered = false;
        break;
    case Vrx::DeviceError:
        m_reporter.WriteLogError(prefix + text);
        m_measTimeouts = 0;
        break;
    case Vrx::Ok: {
        m_measTimeouts = 0;
        QStringList fields;
        SplitDelimited(QLatin1Char(' '), StrippedReply(reply), fields, false);
        if (fields.size() < 3) {
            m_reporter.WriteLogError(prefix + QuotedText(text));
            break;
        }
        m_reporter.WriteLog(prefix + text);
        bool ok = false;
        // The third field must read as the integer 0 for the values to be marked valid, but values
        // are stored either way.
        const bool valid = fields[2].toInt(&ok) == 0 && ok;
        for (int r : {row, row + 1}) {
            if (!m_channels.Polled(r) || !counts)
                continue;
            // The row takes the second field and the row after it the first.
            double value = StrToDouble(r == row ? fields[1] : fields[0], PointFormat);
            // An unreadable field is written "-NAN"; a value that never came stays "+NAN".
            if (std::isnan(value))
                value = -std::numeric_limits<double>::quiet_NaN();
            m_cycles.Set(cycle, r, value);
            m_channels.SetValue(r, value, valid);
        }
        break;
    }
    default:
        m_reporter.WriteLogError(prefix + QStringLiteral("OnMeas error: %1").arg(status));
        m_measTimeouts = 0;
        Stop();
        m_reporter.ShowMessage(36);
        return;
    }

    if (!counts)
        return;
    // The cycle ends at its last query's reply or as soon as m_cycles reports it complete,
    // whichever comes first.
    const bool complete = m_cycles.Outcome(cycle, answered, m_steady());
    if (last || complete)
        WriteLines(m_cycles.End(cycle));
}

// A query the engine dropped after another one failed: its value stays missing.
void Recorder::Dropped(uint64_t cycle)
{
    // A dropped query counts as unanswered, with time 0.
    if (m_recording && m_cycles.Outcome(cycle, false, 0))
        WriteLines(m_cycles.End(cycle));
}

// One data line (and the chart's points) for every ended cycle the instrument answered, at the time of
// its last answer.
void Recorder::WriteLines(const std::vector<PollCycles::Ended>& cycles)
{
    for (const PollCycles::Ended& cycle : cycles) {
        // A cycle with no answer at all leaves no line and no point.
        if (!cycle.answered)
            continue;
        // The elapsed steady time since the section began is added to the origin. With answeredAt
        // 12.5 and a start of 10.0, the line falls 2.5 after m_timeOrigin.
        const TDateTime t = m_timeOrigin + (cycle.answeredAt - m_recordStartSteady);
        m_chart.AddCycle(t, m_cycles.Rows(), cycle.values);
        m_record.Append(RecordDataLine(t, m_chartMonthStart, cycle.values));
        emit LineRecorded();
    }
}
