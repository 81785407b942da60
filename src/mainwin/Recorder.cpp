/*
 * Runs the polling cycle of a recording. Each Tick sends one measurement query per polled channel
 * pair; OnMeas puts each reply's values into the cycle, the channel table and the log; the reply
 * tagged as the cycle's last turns the collected values into a chart point and a record line.
 * Start resets the error counters, sets the time base and writes the header, which fixes the
 * record's columns from the table's polled rows. Recording stops by itself when no modules remain,
 * when the query queue fails to shrink for ten ticks, after ten timeouts in a row, or on an
 * unknown reply status.
 */
#include "mainwin/Recorder.h"

#include "base/LocaleFormats.h"
#include "mainwin/ChannelTable.h"
#include "mainwin/RecordLines.h"
#include "mainwin/ReplyText.h"
#include "mainwin/Reporter.h"
#include "protocol/Helper.h"
#include "protocol/Vrx.h"

#include <QStringList>

#include <cmath>
#include <limits>

Recorder::Recorder(Vrx& protocol, const ModuleMap& modules, ChannelTable& channels, RecordChart& chart,
                   Reporter& reporter, std::function<TDateTime()> now, std::function<double()> steady, QObject* parent)
    : QObject(parent),
      m_protocol(protocol),
      m_modules(modules),
      m_channels(channels),
      m_chart(chart),
      m_reporter(reporter),
      m_now(std::move(now)),
      m_steady(std::move(steady))
{
    m_recordStart = m_now();
    m_timeOrigin = StartOfTheMonth(m_recordStart);
    m_chartMonthStart = m_timeOrigin;
}

void Recorder::Start()
{
    if (m_recording)
        return;
    m_recording = true;
    // Order matters: the header line reads m_recordStart, which InitTimeBase sets.
    ResetCounters();
    InitTimeBase();
    StartRecordTable();
    emit RecordingChanged(true);
}

void Recorder::Stop()
{
    if (!m_recording)
        return;
    m_recording = false;
    m_channels.ClearValues();
    emit RecordingChanged(false);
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
    // A fresh chart starts at the start of the month; a chart that has points continues from its
    // last point, so a new recording's times follow the old ones.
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
    // Rows come in pairs, row and row + 1, named by the first row's label; a pair counts when its
    // module is present and either row is polled.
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
        // Header and rows list only the pair's polled rows, in the same order. Example: row 1
        // polled and row 2 not gives one column, labelled labels[0].
        for (int polled : {row, row + 1}) {
            if (polled == row ? v : t) {
                header << labels[polled - 1];
                rows.push_back(polled);
            }
        }
    }
    m_record.Append(RecordHeaderLine(m_recordStart, header));
    m_cycle.Start(std::move(rows));
}

void Recorder::Tick()
{
    if (m_modules.empty()) {
        Stop();
        m_reporter.ShowMessage(12);
        return;
    }
    const size_t pending = m_protocol.PendingCount();
    // Counts ticks in a row where the number of pending queries is nonzero and not shrinking.
    // Example: 3, 3, 5 pending count three ticks, and a drop to 2 or to 0 resets the count.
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

    // Values left from a cycle whose last reply never came are dropped.
    m_cycle.Clear();
    for (size_t k = 0; k < m_polledChannels.size(); ++k) {
        const Tuple& polled = m_polledChannels[k];
        // The tag carries the row, and the cycle's final query also carries LastOfCycle, so OnMeas
        // knows where a cycle ends.
        const int tag = polled.row | (k + 1 == m_polledChannels.size() ? LastOfCycle : 0);
        m_protocol.Meas(
            polled.module, polled.channel, [this](int status, QByteArray& reply, int t) { OnMeas(status, reply, t); },
            tag);
    }
}

void Recorder::OnMeas(int status, QByteArray& reply, int tag)
{
    const bool last = (tag & LastOfCycle) != 0;
    const int row = tag & ~LastOfCycle;
    if (row < 1 || row >= ChannelRowCount)
        return;
    // The channel number of the row, as its grid cell shows it.
    const QString prefix = QString::number((row - 1) % 6 / 2 + 1) + QStringLiteral(": ");
    const QString text = QString::fromLatin1(reply);

    switch (status) {
    case Vrx::Timeout:
        m_reporter.WriteLogError(prefix + QStringLiteral("OnMeas timeout"));
        // A timeout returns before the line step, so a cycle whose last query times out writes no
        // line.
        if (++m_measTimeouts >= 10) {
            m_measTimeouts = 0;
            Stop();
            m_reporter.ShowMessage(36);
        }
        return;
    case Vrx::DeviceError:
        // A device error on the last query still lets the cycle's line be written.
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
        // The values are marked valid only when the third field reads as the integer 0.
        const bool valid = fields[2].toInt(&ok) == 0 && ok;
        for (int r : {row, row + 1}) {
            if (!m_channels.Polled(r) || !m_recording)
                continue;
            // The first row takes the second field, and the paired row takes the first.
            double value = StrToDouble(r == row ? fields[1] : fields[0], PointFormat);
            // An unreadable field is written "-NAN"; a value that never came stays "+NAN".
            if (std::isnan(value))
                value = -std::numeric_limits<double>::quiet_NaN();
            m_cycle.Set(r, value);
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

    // The instrument answered the cycle's last query: the cycle's line, with NaN where a value is
    // missing.
    if (!last || !m_recording)
        return;
    // Times are the steady clock's elapsed time added to the origin, not readings of m_now.
    const TDateTime t = m_timeOrigin + (m_steady() - m_recordStartSteady);
    m_chart.AddCycle(t, m_cycle.Rows(), m_cycle.Values());
    m_record.Append(RecordDataLine(t, m_chartMonthStart, m_cycle.Values()));
    m_modified = true;
    m_cycle.Clear();
}
