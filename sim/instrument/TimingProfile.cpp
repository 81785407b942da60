/*
 * Sorts commands into the kinds that index the latency table, and draws a reply delay for each
 * kind. A delay is a uniform value between the kind's minimum and maximum, scaled by a uniform
 * jitter factor and rounded to whole milliseconds. Instant, Realistic and Slow build the preset
 * tables, and Slow starts from Realistic.
 */
#include "instrument/TimingProfile.h"

#include <cmath>

namespace vrxsim {

CommandClass ClassifyCommand(std::string_view command)
{
    // Only "pass" commands are routed to a module. The checks below run in order, so a module
    // command holding both "'meas" and "'mem:store" counts as Meas.
    if (!command.starts_with("pass"))
        return command == "updc" ? CommandClass::Updc : CommandClass::Instrument;
    if (command.find("'meas") != std::string_view::npos)
        return CommandClass::Meas;
    if (command.find("'mem:store") != std::string_view::npos)
        return CommandClass::Store;
    if (command.find("'mem:allcoef") != std::string_view::npos)
        return CommandClass::AllCoef;
    return CommandClass::Module;
}

int64_t TimingProfile::Draw(CommandClass kind, std::mt19937_64& random) const
{
    const Latency& l = latency[static_cast<size_t>(kind)];
    double ms = static_cast<double>(l.minMs);
    // No number is drawn when the range is empty, as in Instant. For example, Realistic Meas {20,
    // 60} might draw 40, then a jitter factor of 1.1 gives 44 ms.
    if (l.maxMs > l.minMs)
        ms = std::uniform_real_distribution<double>(static_cast<double>(l.minMs), static_cast<double>(l.maxMs))(random);
    if (jitter > 0)
        ms *= std::uniform_real_distribution<double>(1.0 - jitter, 1.0 + jitter)(random);
    return static_cast<int64_t>(std::llround(ms));
}

TimingProfile TimingProfile::Instant()
{
    return {};
}

TimingProfile TimingProfile::Realistic()
{
    TimingProfile p;
    // The pairs follow CommandClass order: Instrument, Module, Meas, Store, Updc, AllCoef.
    p.latency = {{{5, 20}, {20, 60}, {20, 60}, {200, 500}, {100, 300}, {100, 300}}};
    p.jitter = 0.2;
    return p;
}

TimingProfile TimingProfile::Slow()
{
    TimingProfile p = Realistic();
    p.latency[static_cast<size_t>(CommandClass::Meas)] = {200, 200};
    p.jitter = 0.0;
    return p;
}

} // namespace vrxsim
