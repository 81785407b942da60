#pragma once
// Talks to the simulated instrument as the program does, on a clock the test moves: commands cut into
// output reports (identifier 0, then a chunk; the buffer zeroed once per command, so the last report
// carries stale bytes after the LF), replies assembled from input reports up to the first byte of value
// 13 or less, the rest of that report dropped; a report that begins with a line feed after a reply ended
// by a carriage return with nothing but zero padding behind it is that reply's tail, dropped as well.

#include "instrument/InstrumentEndpoint.h"

#include <string>
#include <string_view>
#include <vector>

namespace vrxsim::test {

// The demonstration instrument without start-up time and without noise.
InstrumentConfig QuietConfig();

class WireHarness {
public:
    explicit WireHarness(InstrumentConfig config = QuietConfig(), EndpointOptions options = {});

    // Writes the command and its LF as the program does.
    void Write(std::string_view command, uint16_t outputReportLength = 65);
    // Moves the clock by ms and takes what became due: input reports are assembled into replies, bus
    // events are kept.
    void Advance(int64_t ms);
    // Moves the clock from due event to due event until nothing is scheduled (at most `limit` steps).
    void Drain(int limit = 1000);
    // Writes the command, drains, and returns the first reply completed since (empty when none).
    std::string Ask(std::string_view command);

    SimClock clock;
    Instrument instrument;
    InstrumentEndpoint endpoint;

    std::vector<std::string> replies;     // completed replies, in order
    std::vector<Report> inputReports;     // every input report delivered
    std::vector<EndpointEvent> busEvents; // every event that is not an input report

private:
    void Take();
    std::string m_partial;
    bool m_lineFeedMayFollow = false;
};

// The program's reading of a reply: stripped, then cut with its own SplitDelimited.
std::vector<std::string> Fields(const std::string& reply, char delimiter, bool strict);

} // namespace vrxsim::test
