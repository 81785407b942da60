// The commands a measuring module answers (routed to it by "pass{m} '...'").

#include "instrument/Calculations.h"
#include "instrument/CalibrationLog.h"
#include "instrument/CoefficientDump.h"
#include "instrument/CommandText.h"
#include "instrument/Instrument.h"
#include "instrument/NumberText.h"
#include "instrument/SensorTypes.h"

namespace vrxsim {

namespace {

// Indexed by mode number 0 to 2, for both the func query and the func setting.
constexpr const char* kModeNames[] = {"V", "R1", "R2"};

bool IsKvlu(const ModuleConfig& config)
{
    return config.kind == ModuleKind::Kvlu;
}

// How many coefficients coef{n} may address, which depends on the module kind.
int CoefCount(const ModuleConfig& config)
{
    return IsKvlu(config) ? kCoefficients : kKvliCoefficients;
}

} // namespace

// number is a 1-based index into m_modules that must already be valid. Commands are matched by
// prefix, channel numbers must lie in 1 to 3, and anything unmatched gets kUnknownCommand.
std::string Instrument::ModuleCommand(int number, std::string_view command)
{
    ModuleState& module = *m_modules[static_cast<size_t>(number - 1)];
    std::string_view rest = command;
    if (command == "*idn?")
        return std::string("NORVAD,") + (IsKvlu(module.config) ? "KVLU," : "KVLI,") + module.config.serial + ',' +
               module.config.version;
    if (TakePrefix(rest, "meas")) {
        const auto channel = TakeDigits(rest);
        // For "meas2? 37" the channel is 2 and " 37" goes on to MeasReply, which needs the leading
        // blank.
        if (!channel || *channel < 1 || *channel > 3 || !TakePrefix(rest, "?"))
            return std::string(kUnknownCommand);
        return MeasReply(number, *channel, rest);
    }
    if (TakePrefix(rest, "sens")) {
        const auto channel = TakeDigits(rest);
        if (!channel || *channel < 1 || *channel > 3 || !TakePrefix(rest, ":"))
            return std::string(kUnknownCommand);
        const std::string path = "sens" + std::to_string(*channel) + ':';
        // Each sub-setting is tried in turn: exactly "?" queries it, a blank sets it, and anything
        // else falls through to the next candidate and finally to kUnknownCommand; func exists
        // only on kvlu.
        for (std::string_view what : {"func", "filter:level", "filter:size"}) {
            std::string_view tail = rest;
            if (!TakePrefix(tail, what))
                continue;
            if (what == "func" && !IsKvlu(module.config))
                return std::string(kUnknownCommand);
            if (tail == "?")
                return ChannelQuery(module, *channel, path + std::string(what), what);
            if (TakePrefix(tail, " "))
                return ChannelSetting(module, *channel, what, tail);
        }
        return std::string(kUnknownCommand);
    }
    if (TakePrefix(rest, "mem:sens")) {
        const auto channel = TakeDigits(rest);
        if (!channel || *channel < 1 || *channel > 3 || !TakePrefix(rest, ":"))
            return std::string(kUnknownCommand);
        const std::string path = "mem:sens" + std::to_string(*channel) + ':';
        std::string_view tail = rest;
        if (TakePrefix(tail, "type")) {
            if (tail == "?")
                return ChannelQuery(module, *channel, path + "type", "type");
            if (TakePrefix(tail, " "))
                return ChannelSetting(module, *channel, "type", tail);
            return std::string(kUnknownCommand);
        }
        if (TakePrefix(tail, "coef")) {
            const auto index = TakeDigits(tail);
            if (!index)
                return std::string(kUnknownCommand);
            // A coefficient index that is out of range is a bad argument, not an unknown command.
            if (*index < 1 || *index > CoefCount(module.config))
                return std::string(kBadArgument);
            // ChannelQuery and ChannelSetting read the index back from this "coef{n}" text after
            // its first four characters.
            const std::string what = "coef" + std::to_string(*index);
            if (tail == "?")
                return ChannelQuery(module, *channel, path + what, what);
            if (TakePrefix(tail, " "))
                return ChannelSetting(module, *channel, what, tail);
        }
        return std::string(kUnknownCommand);
    }
    if (TakePrefix(rest, "mem:store")) {
        const auto slot = TakeDigits(rest);
        // Only digits may follow "mem:store"; Store checks the slot range.
        if (!slot || !rest.empty())
            return std::string(kUnknownCommand);
        return Store(module, *slot);
    }
    if (TakePrefix(rest, "mem:log:"))
        return LogCommand(module, rest);
    if (TakePrefix(rest, "mem:allcoef"))
        return AllCoef(module, rest);
    // The calculation commands exist only on kvlu; on kvli they fall through to kUnknownCommand.
    if (TakePrefix(rest, "tc:calctemp ") && IsKvlu(module.config))
        return CalcTempReply(rest);
    if (TakePrefix(rest, "tc:calcemf ") && IsKvlu(module.config))
        return CalcEmfReply(rest);
    // The text before the first blank and the text after it are passed on separately.
    if (TakePrefix(rest, "rtd:") && IsKvlu(module.config)) {
        const size_t blank = rest.find(' ');
        if (blank == std::string_view::npos)
            return std::string(kUnknownCommand);
        return CalcRtdReply(rest.substr(0, blank), rest.substr(blank + 1));
    }
    return std::string(kUnknownCommand);
}

std::string Instrument::ChannelQuery(const ModuleState& module, int channel, std::string_view path,
                                     std::string_view what) const
{
    const ChannelSettings& s = module.channels[static_cast<size_t>(channel - 1)].working;
    std::string value;
    if (what == "func")
        value = s.mode >= 0 && s.mode <= 2 ? kModeNames[s.mode] : "???";
    else if (what == "type")
        value = std::to_string(s.type);
    else if (what == "filter:level")
        value = FormatFixed(s.filterLevel, 3);
    else if (what == "filter:size")
        value = std::to_string(s.filterSize);
    else
        value = FormatExact(s.coef[static_cast<size_t>(std::stoi(std::string(what.substr(4))) - 1)]);
    // With path echo the reply is e.g. "sens2:filter:size 10", otherwise "2,10".
    if (m_config.echo == EchoStyle::Path)
        return std::string(path) + ' ' + value;
    return std::to_string(channel) + ',' + value;
}

// Changes only the working settings; Store makes them the stored ones. Type ranges depend on the
// module kind, and the filter size must lie in 1 to 100.
std::string Instrument::ChannelSetting(ModuleState& module, int channel, std::string_view what, std::string_view arg)
{
    ChannelState& target = module.channels[static_cast<size_t>(channel - 1)];
    ChannelSettings& s = target.working;
    if (what == "func") {
        for (int mode = 0; mode < 3; ++mode) {
            if (arg == kModeNames[mode]) {
                s.mode = mode;
                // The filter is reset so that samples taken in the old mode are not averaged with
                // new ones.
                target.filter = ChannelFilter{};
                return std::string(kOk);
            }
        }
        return std::string(kBadArgument);
    }
    if (what == "type") {
        const auto type = Integer(arg);
        const int types = IsKvlu(module.config) ? kKvluSensorTypes : kKvliConvFunctions;
        if (!type || *type < 0 || *type >= types)
            return std::string(kBadArgument);
        s.type = static_cast<int>(*type);
        return std::string(kOk);
    }
    if (what == "filter:size") {
        const auto size = Integer(arg);
        if (!size || *size < 1 || *size > 100)
            return std::string(kBadArgument);
        s.filterSize = static_cast<int>(*size);
        return std::string(kOk);
    }
    const auto value = Number(arg);
    if (!value)
        return std::string(kBadArgument);
    if (what == "filter:level") {
        // The negated test rejects NaN as well as negative levels.
        if (!(*value >= 0.0))
            return std::string(kBadArgument);
        s.filterLevel = *value;
        return std::string(kOk);
    }
    // The only case left is coef{n}, whose index ModuleCommand has already range-checked.
    s.coef[static_cast<size_t>(std::stoi(std::string(what.substr(4))) - 1)] = *value;
    return std::string(kOk);
}

// Copies working to stored for every channel, logging only channels whose type or coefficients
// changed; the log keeps at most kLogCapacity entries by dropping the oldest.
std::string Instrument::Store(ModuleState& module, int slot)
{
    if (slot < 1 || slot > 7)
        return std::string(kBadArgument);
    for (size_t c = 0; c < module.channels.size(); ++c) {
        ChannelState& channel = module.channels[c];
        const bool calibrationChanged =
            channel.working.type != channel.stored.type || channel.working.coef != channel.stored.coef;
        if (calibrationChanged) {
            module.log.push_back(
                LogEntryText(NowText(), static_cast<int>(c + 1), channel.working, IsKvlu(module.config)));
            while (module.log.size() > kLogCapacity)
                module.log.pop_front();
        }
        channel.stored = channel.working;
        channel.tcoldStored = channel.tcold;
    }
    return std::string(kOk);
}

// "at N" indexes the log from 0, oldest first; "clr" answers with the new count, "0".
std::string Instrument::LogCommand(ModuleState& module, std::string_view rest)
{
    if (rest == "cnt?")
        return std::to_string(module.log.size());
    if (rest == "clr") {
        module.log.clear();
        return "0";
    }
    if (TakePrefix(rest, "at ")) {
        const auto index = ParseInteger(rest);
        if (!index || *index < 0 || static_cast<size_t>(*index) >= module.log.size())
            return std::string(kBadArgument);
        return module.log[static_cast<size_t>(*index)];
    }
    return std::string(kUnknownCommand);
}

// The query dumps the stored settings, not the working ones, with gain and offset. A dump that
// fails to parse answers "1" and changes nothing; otherwise working and stored settings, gain and
// offset are replaced, filters reset, and the answer is "0".
std::string Instrument::AllCoef(ModuleState& module, std::string_view rest)
{
    const bool kvlu = IsKvlu(module.config);
    if (rest == "?") {
        ModuleCoefficients dump;
        for (size_t c = 0; c < 3; ++c)
            dump.channels[c] = module.channels[c].stored;
        dump.gain = module.config.gain;
        dump.offset = module.config.offset;
        return FormatDump(dump);
    }
    if (!TakePrefix(rest, " "))
        return std::string(kUnknownCommand);
    const auto dump = ParseDump(rest, kvlu);
    if (!dump)
        return "1";
    for (size_t c = 0; c < 3; ++c) {
        module.channels[c].working = module.channels[c].stored = dump->channels[c];
        module.channels[c].filter = ChannelFilter{};
    }
    module.config.gain = dump->gain;
    module.config.offset = dump->offset;
    return "0";
}

// The time comes from the simulation clock, so it follows hand-moved time in tests.
std::string Instrument::NowText() const
{
    return WallClockText(m_clock.NowMs());
}

} // namespace vrxsim
