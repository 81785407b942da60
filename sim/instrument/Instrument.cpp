/*
 * Builds the instrument state from its config and answers instrument-level commands. The
 * constructor fills each occupied slot from its ModuleConfig: working and stored settings start
 * equal, the cold-junction pair comes from the config, three log entries are seeded, and readyAt
 * is set bootMs after the current clock time. Execute matches msta?, cfg?, *idn? and updc exactly.
 * It routes tcold<m><c> to Tcold, and pass<n> '...' to ModuleCommand once that module has booted.
 * Anything else gets kUnknownCommand. PowerCycle reverts every channel to its stored state and
 * restarts the boot delay.
 */
#include "instrument/Instrument.h"

#include "instrument/CalibrationLog.h"
#include "instrument/CommandText.h"
#include "instrument/NumberText.h"

namespace vrxsim {

namespace {

// Entries a module's log holds when the simulation starts, written as by earlier stores.
void SeedLog(std::deque<std::string>& log, const ModuleConfig& config)
{
    static const char* const kWhen[] = {"2023-10-12 09:41:05", "2023-11-30 16:02:47", "2024-02-19 11:15:33"};
    // One entry per channel, using that channel's power-on settings; the last argument tells
    // LogEntryText whether the module is a Kvlu.
    for (int i = 0; i < 3; ++i) {
        const int channel = i + 1;
        log.push_back(LogEntryText(kWhen[i], channel, config.channels[static_cast<size_t>(i)].settings,
                                   config.kind == ModuleKind::Kvlu));
    }
}

} // namespace

// m_config is declared before m_random, so the generator is seeded from the moved-in config. The
// same seed gives the same readings on every run.
Instrument::Instrument(InstrumentConfig config, const SimClock& clock)
    : m_config(std::move(config)), m_clock(clock), m_random(m_config.seed)
{
    for (size_t m = 0; m < m_modules.size(); ++m) {
        // Empty slots stay nullopt; HasModule and msta? tell them apart from occupied ones.
        if (!m_config.moduleSlots[m])
            continue;
        ModuleState& module = m_modules[m].emplace();
        module.config = *m_config.moduleSlots[m];
        for (size_t c = 0; c < 3; ++c) {
            const ChannelConfig& cc = module.config.channels[c];
            ChannelState& channel = module.channels[c];
            channel.working = channel.stored = cc.settings;
            channel.tcold = channel.tcoldActive = channel.tcoldStored = {cc.tcoldModule, cc.tcoldChannel};
        }
        SeedLog(module.log, module.config);
        module.readyAt = m_clock.NowMs() + m_config.bootMs;
    }
}

bool Instrument::HasModule(int module) const
{
    // Module numbers are 1..4; any other number gives false rather than an exception.
    return module >= 1 && module <= 4 && m_modules[static_cast<size_t>(module - 1)].has_value();
}

const ChannelSettings& Instrument::Working(int module, int channel) const
{
    // at() and value() throw on a channel outside 1..3, a module outside 1..4 or an empty slot.
    return m_modules.at(static_cast<size_t>(module - 1)).value().channels.at(static_cast<size_t>(channel - 1)).working;
}

const ChannelSettings& Instrument::Stored(int module, int channel) const
{
    return m_modules.at(static_cast<size_t>(module - 1)).value().channels.at(static_cast<size_t>(channel - 1)).stored;
}

ChannelConfig& Instrument::Scene(int module, int channel)
{
    return m_modules.at(static_cast<size_t>(module - 1)).value().config.channels.at(static_cast<size_t>(channel - 1));
}

void Instrument::SetModuleFault(int module, bool fault)
{
    m_modules.at(static_cast<size_t>(module - 1)).value().fault = fault;
}

void Instrument::PowerCycle()
{
    for (auto& module : m_modules) {
        if (!module)
            continue;
        for (ChannelState& channel : module->channels) {
            channel.working = channel.stored;
            channel.tcold = channel.tcoldActive = channel.tcoldStored;
            // Averaging restarts, so readings after a power cycle do not carry samples from before
            // it.
            channel.filter = ChannelFilter{};
        }
        module->readyAt = m_clock.NowMs() + m_config.bootMs;
    }
}

std::optional<double> Instrument::Number(std::string_view text) const
{
    if (m_config.lenientNumbers)
        return ParseNumberLeniently(text);
    return ParseNumber(text);
}

std::optional<long> Instrument::Integer(std::string_view text) const
{
    // In lenient mode there is always a value, cut toward zero, so "12.9" gives 12.
    if (m_config.lenientNumbers)
        return static_cast<long>(ParseNumberLeniently(text));
    return ParseInteger(text);
}

std::string Instrument::Execute(std::string_view command)
{
    if (command == "msta?") {
        std::string reply;
        for (size_t m = 0; m < m_modules.size(); ++m) {
            if (m > 0)
                reply += ',';
            const auto& module = m_modules[m];
            if (!module)
                reply += '2';
            else if (m_clock.NowMs() < module->readyAt)
                reply += '0';
            else
                reply += module->fault ? '3' : '1';
        }
        return reply;
    }
    // Lists the occupied slot numbers counting from 1, such as "1,2,3", or "0" when no slot is
    // occupied.
    if (command == "cfg?") {
        std::string reply;
        for (size_t m = 0; m < m_modules.size(); ++m) {
            if (!m_modules[m])
                continue;
            if (!reply.empty())
                reply += ',';
            reply += std::to_string(m + 1);
        }
        return reply.empty() ? "0" : reply;
    }
    if (command == "*idn?") {
        std::string reply = "NORVAD VRX," + m_config.serial + ',' + m_config.version;
        if (!m_config.buildDate.empty())
            reply += ',' + m_config.buildDate;
        return reply;
    }
    if (command == "updc") {
        // Every channel's measurement reference switches to its last tcold setting at once.
        for (auto& module : m_modules)
            if (module)
                for (ChannelState& channel : module->channels)
                    channel.tcoldActive = channel.tcold;
        return std::string(kOk);
    }
    std::string_view rest = command;
    if (TakePrefix(rest, "tcold")) {
        // Any two digits 1..9 pass here; Tcold then rejects modules that are not fitted and
        // channels above 3. For example, "tcold12?" gives module 1, channel 2, rest "?".
        if (rest.size() < 2 || rest[0] < '1' || rest[0] > '9' || rest[1] < '1' || rest[1] > '9')
            return std::string(kBadArgument);
        const int module = rest[0] - '0';
        const int channel = rest[1] - '0';
        rest.remove_prefix(2);
        return Tcold(module, channel, rest);
    }
    if (TakePrefix(rest, "pass")) {
        const auto module = TakeDigits(rest);
        // Expected form: "pass2 'sens1:func?'", which gives module 2 and the inner command
        // "sens1:func?". A malformed pass command counts as an unknown command, not a bad
        // argument.
        if (!module || !TakePrefix(rest, " '") || !rest.ends_with('\''))
            return std::string(kUnknownCommand);
        rest.remove_suffix(1);
        if (!HasModule(*module))
            return std::string(kNoModule);
        // A module inside its boot delay answers kModuleStarting instead of running the command.
        if (m_clock.NowMs() < m_modules[static_cast<size_t>(*module - 1)]->readyAt)
            return std::string(kModuleStarting);
        return ModuleCommand(*module, rest);
    }
    return std::string(kUnknownCommand);
}

std::string Instrument::Tcold(int module, int channel, std::string_view rest)
{
    if (!HasModule(module))
        return std::string(kNoModule);
    if (channel > 3)
        return std::string(kBadArgument);
    ChannelState& target = m_modules[static_cast<size_t>(module - 1)]->channels[static_cast<size_t>(channel - 1)];
    const std::string name = "tcold" + std::to_string(module) + std::to_string(channel);
    if (rest == "?") {
        const std::string value = std::to_string(target.tcold[0]) + ',' + std::to_string(target.tcold[1]);
        // With module 1, channel 2 and reference 1,1, Path echo gives "tcold12 1,1" and Channel
        // echo gives "2,1,1".
        return m_config.echo == EchoStyle::Path ? name + ' ' + value : std::to_string(channel) + ',' + value;
    }
    if (!TakePrefix(rest, " "))
        return std::string(kUnknownCommand);
    const auto fields = SplitFields(rest, ',');
    if (fields.size() != 2)
        return std::string(kBadArgument);
    const auto rm = ParseInteger(fields[0]);
    const auto rc = ParseInteger(fields[1]);
    if (!rm || !rc)
        return std::string(kBadArgument);
    // 0,0 clears the reference. Otherwise the pair must name a fitted module and a channel 1..3,
    // and must not be the channel itself.
    const bool none = *rm == 0 && *rc == 0;
    const bool valid = HasModule(static_cast<int>(*rm)) && *rc >= 1 && *rc <= 3 && !(*rm == module && *rc == channel);
    if (!none && !valid)
        return std::string(kBadArgument);
    // Only tcold changes; measurements keep using tcoldActive until updc.
    target.tcold = {static_cast<int>(*rm), static_cast<int>(*rc)};
    return std::string(kOk);
}

} // namespace vrxsim
