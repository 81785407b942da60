#pragma once
// The instrument as the HID node's far end sees it: output reports in, timed input reports and bus
// actions out. Everything runs on the given clock, so a test moves time by hand and takes what has
// become due; the bus driver does the same in real time.

#include "instrument/CommandAssembler.h"
#include "instrument/FaultPlan.h"
#include "instrument/Instrument.h"
#include "instrument/ReplyFramer.h"
#include "instrument/SimClock.h"
#include "instrument/TimingProfile.h"

#include <deque>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace vrxsim {

struct EndpointOptions {
    ReportShape shape;               // input reports
    std::string terminator = "\r\n"; // what ends every reply
    TimingProfile timing = TimingProfile::Instant();
    bool dropBacklog = false;        // a new command cancels a reply still in preparation
    int64_t partialTimeoutMs = 1000; // a half-received command is forgotten after this pause
    uint64_t seed = 1;               // of the noise of fault knobs and of triggers with a probability
    std::vector<FaultRule> faults;   // the rules the fault plan starts with
};

struct EndpointEvent {
    enum class Kind {
        Input,      // deliver `report` to the program
        Unplug,     // take the device off the bus
        Replug,     // put the same device (same serial) back on the bus
        FailWrites, // make the program's next `count` writes fail
        PlugSecond, // a second instrument arrives
    };
    Kind kind = Kind::Input;
    int64_t atMs = 0;
    Report report;
    int count = 0;
};

class InstrumentEndpoint {
public:
    // What one answer puts on the wire at most, its copies and unsolicited texts included: the longest
    // reply a few times over. Beyond it nothing more is sent, so that stacked knobs cannot flood the bus.
    static constexpr size_t kMaxAnswerBytes = 4 * kMaxFaultyReplyBytes;

    InstrumentEndpoint(Instrument& instrument, const SimClock& clock, EndpointOptions options = {});

    // One output report as the program wrote it (identifier byte first).
    void OnOutputReport(const uint8_t* report, size_t size);

    // A reply nobody asked for, delayMs from now.
    void SendUnsolicited(const std::string& text, int64_t delayMs = 0);

    // The events due by now, in time order, removed from the schedule.
    std::vector<EndpointEvent> TakeDue();
    std::optional<int64_t> NextDueMs() const;

    // The device left the bus: replies not yet delivered are lost, a half-received command is
    // forgotten. Bus events already scheduled (a re-plug) stay.
    void Detached();
    // The device is back (or first) on the bus: the instrument was without power and starts up.
    void Attached();

    FaultPlan& Faults() { return m_faults; }
    Instrument& Model() { return m_instrument; }
    const EndpointOptions& Options() const { return m_options; }
    // The last commands received, oldest first.
    const std::deque<std::string>& Received() const { return m_received; }

private:
    void Answer(const AssembledCommand& command);
    // The bytes framed into input reports due at atMs, when they fit into what is left of the budget,
    // which they use up; else nothing is sent.
    void ScheduleBytes(int64_t atMs, std::string_view bytes, const ReportShape& shape, size_t& budget);
    void Schedule(EndpointEvent event);

    Instrument& m_instrument;
    const SimClock& m_clock;
    EndpointOptions m_options;
    FaultPlan m_faults;
    CommandAssembler m_assembler;
    std::multimap<int64_t, EndpointEvent> m_pending;
    std::deque<std::string> m_received;
    std::mt19937_64 m_random;
    int64_t m_busyUntilMs = 0;
    int64_t m_lastReportMs = 0;
};

} // namespace vrxsim
