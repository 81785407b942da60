#pragma once
// Recording: the record's header at every start, one poll cycle of "meas" queries per tick of the poll
// timer, the replies into the channel table, and one data line (and one chart point per recorded
// quantity) when the cycle's last reply arrives; the watchdog that stops a recording the instrument
// cannot keep up with, and the count of measurement time-outs.
//
// Each reply goes to the cycle that asked for it, however late it comes (PollCycles.h); a query that timed
// out, or that the engine dropped after another one failed, leaves its value missing (NaN), and the
// cycle's line is written once each of its queries has its outcome.
//
// A recording started while the modules of a new connection are still being discovered begins its
// section (the time base, the header and the polled channels) once the discovery has ended, or stops
// when it ended without a module, as a recording with no module stops at its next tick.

#include "base/DateTime.h"
#include "session/Connection.h"
#include "session/PollCycles.h"
#include "session/RecordModel.h"
#include "session/RecordingState.h"

#include <QByteArray>
#include <QObject>

#include <functional>
#include <vector>

class ChannelTable;
class RecordChart;
class Reporter;
class Vrx;
class WindowsTimer;

class Recorder : public QObject, public RecordingState {
    Q_OBJECT

public:
    // One polled channel: module 1-4, channel 1-3, grid row of its V row (the T row follows it).
    struct Tuple {
        unsigned module = 0;
        unsigned channel = 0;
        int row = 0;
    };

    // The tag bit of the last query of a poll cycle.
    static constexpr int LastOfCycle = static_cast<int>(0x80000000u);

    // `now` is the wall clock (the start written in the header); `steady` counts days on a clock that
    // never steps (the times of the data lines): a daylight-saving change or a clock set back never
    // makes the record's times go backwards.
    // The poll timer (the window's DataTimer) runs exactly while recording, unless polling is held; the
    // recorder takes its ticks.
    Recorder(Vrx& protocol, const ModuleMap& modules, ChannelTable& channels, RecordChart& chart,
             WindowsTimer& pollTimer, Reporter& reporter, std::function<TDateTime()> now,
             std::function<double()> steady, QObject* parent = nullptr);
    ~Recorder() override;

    bool Recording() const override { return m_recording; }
    void Start();
    void Stop();
    void Toggle() { m_recording ? Stop() : Start(); }

    // The record: its header lines and data lines.
    RecordModel& Record() { return m_record; }
    const RecordModel& Record() const { return m_record; }
    void InitTimeBase() override;
    void StartRecordTable() override;
    // The poll period in ms.
    void SetPollPeriod(int ms);
    // No poll cycle starts until ResumePolling, which starts the period anew while recording (the
    // settings dialog is open meanwhile); a recording started meanwhile (resumed on its instrument's
    // return) begins its section and waits for it. Holds nest: polling resumes with the last release.
    void HoldPolling();
    void ResumePolling();
    // Polling held, and the replies of the cycles already asked for not recorded either.
    void HoldRecord() override;
    void ReleaseRecord() override;
    // The poll timer's tick: a poll cycle while the timer runs.
    void DataTimerTimer();
    // One poll cycle.
    void Tick();
    // A measurement reply of the oldest cycle still waiting (the engine answers queries in the order
    // asked).
    void OnMeas(int status, QByteArray& reply, int tag);
    // While a connection's modules are being discovered, a start waits for them (ModulesPending(false)).
    void ModulesPending(bool pending);
    // True while a started recording waits for the modules.
    bool SectionPending() const { return m_sectionPending; }
    // A new connection or recording starts with fresh time-out and watchdog counts.
    void ResetCounters();

    const std::vector<Tuple>& PolledChannels() const { return m_polledChannels; }
    const PollCycles& Cycles() const { return m_cycles; }
    TDateTime TimeOrigin() const override { return m_timeOrigin; }
    int MeasTimeouts() const { return m_measTimeouts; }
    int WatchdogCount() const { return m_watchdogCount; }
    size_t WatchdogPrevious() const { return m_watchdogPrevious; }

signals:
    void RecordingChanged(bool recording);
    // A data line was added to the record.
    void LineRecorded();

private:
    void BeginSection();
    // Stops with message 12: there is nothing to poll.
    void StopWithoutModules();
    void Reply(uint64_t cycle, int status, QByteArray& reply, int tag);
    void Dropped(uint64_t cycle);
    void WriteLines(const std::vector<PollCycles::Ended>& cycles);

    Vrx& m_protocol;
    const ModuleMap& m_modules;
    ChannelTable& m_channels;
    RecordChart& m_chart;
    WindowsTimer& m_pollTimer;
    Reporter& m_reporter;
    std::function<TDateTime()> m_now;
    std::function<double()> m_steady;

    RecordModel m_record;
    bool m_recording = false;
    int m_pollingHolds = 0;
    bool m_recordHeld = false;
    bool m_modulesPending = false;
    bool m_sectionPending = false;
    TDateTime m_recordStart = 0;
    double m_recordStartSteady = 0;
    TDateTime m_timeOrigin = 0;
    // Day 1 of the month the chart's time base started in: the data lines count their days from it.
    TDateTime m_chartMonthStart = 0;
    std::vector<Tuple> m_polledChannels;
    PollCycles m_cycles;
    int m_measTimeouts = 0;
    int m_watchdogCount = 0;
    size_t m_watchdogPrevious = 0;
};
