// The simulation setup file is typed by hand: any bytes must be read or refused with the line named,
// and whatever is read must give an instrument that answers the program's commands through its fault
// knobs without failing.

#include "instrument/SimulationSetup.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Commands as the program writes them: identifier 0, then the text and its LF in chunks.
void Write(vrxsim::InstrumentEndpoint& endpoint, std::string_view command)
{
    const std::string text = std::string(command) + '\n';
    std::vector<uint8_t> report(65, 0);
    for (size_t start = 0; start < text.size(); start += 64) {
        const size_t n = std::min<size_t>(64, text.size() - start);
        std::copy_n(text.begin() + static_cast<std::ptrdiff_t>(start), n, report.begin() + 1);
        endpoint.OnOutputReport(report.data(), report.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto setup = vrxsim::ReadSimulationSetup(text, error);
    if (!setup) {
        Check(error.starts_with("line "));
        return 0;
    }
    vrxsim::SimClock clock;
    vrxsim::Instrument instrument(setup->instrument, clock);
    vrxsim::InstrumentEndpoint endpoint(instrument, clock, setup->endpoint);
    for (const char* command : {"msta?", "cfg?", "*idn?", "pass1 'meas1? 37'", "pass2 'mem:allcoef?'", "msta?"}) {
        Write(endpoint, command);
        for (int step = 0; step < 100; ++step) {
            const auto next = endpoint.NextDueMs();
            if (!next)
                break;
            clock.Set(std::max(clock.NowMs(), *next));
            for (const vrxsim::EndpointEvent& event : endpoint.TakeDue()) {
                if (event.kind == vrxsim::EndpointEvent::Kind::Unplug)
                    endpoint.Detached();
                else if (event.kind == vrxsim::EndpointEvent::Kind::Replug)
                    endpoint.Attached();
            }
        }
    }
    return 0;
}
