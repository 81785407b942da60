/*
 * Builds a SimulationSetup from setup text one line at a time. Apply dispatches on a line's first
 * word. It fills the instrument's identity, module slots, channel settings and profiles, or the
 * endpoint's timing, terminator, report shape and faults. Statements apply in file order onto the
 * default passed in, so a later line overrides an earlier one. A channel statement needs its
 * module to be declared first. The first failure stops reading, and its message is prefixed with
 * the line number. LoadSimulationSetup takes the path from VRX_SIM_CONFIG and reads it only when
 * it names a regular file of bounded size.
 */
#include "instrument/SimulationSetup.h"

#include "instrument/FaultStatement.h"
#include "instrument/SensorTypes.h"

#include <cerrno>
#include <cstdlib>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrxsim {

namespace {

using Statement = SetupStatement;

ModuleConfig& ModuleAt(InstrumentConfig& config, int module)
{
    // module must be 1 .. 4, which every caller ensures through Integer or ChannelAt; an empty
    // slot throws.
    auto& slot = config.moduleSlots[static_cast<size_t>(module - 1)];
    if (!slot)
        throw "no module in slot " + std::to_string(module);
    return *slot;
}

// "2.3" -> module 2, channel 3 of a fitted module.
ChannelConfig& ChannelAt(InstrumentConfig& config, std::string_view name, int* module = nullptr, int* channel = nullptr)
{
    // Exactly three characters: module 1 .. 4 and channel 1 .. 3. Channel 3 is stored at index 2,
    // and "12.1" or "2.4" are refused.
    if (name.size() != 3 || name[1] != '.' || name[0] < '1' || name[0] > '4' || name[2] < '1' || name[2] > '3')
        throw "not a channel (m.c): " + std::string(name);
    if (module)
        *module = name[0] - '0';
    if (channel)
        *channel = name[2] - '0';
    return ModuleAt(config, name[0] - '0').channels[static_cast<size_t>(name[2] - '1')];
}

TemperatureProfile ReadProfile(const Statement& s, size_t i)
{
    const std::string_view shape = s.At(i);
    if (shape == "constant") {
        // Surplus words are checked before the numbers are read; a missing number throws "missing
        // value" from At.
        s.End(i + 2);
        return TemperatureProfile::Constant(s.Number(i + 1));
    }
    if (shape == "ramp") {
        s.End(i + 3);
        return TemperatureProfile::Ramp(s.Number(i + 1), s.Number(i + 2));
    }
    if (shape == "sine") {
        s.End(i + 4);
        const double period = s.Number(i + 3);
        // The negated test also refuses NaN; the sine divides by the period.
        if (!(period > 0))
            throw std::string("the period must be positive");
        return TemperatureProfile::Sine(s.Number(i + 1), s.Number(i + 2), period);
    }
    if (shape == "step") {
        s.End(i + 4);
        return TemperatureProfile::Step(s.Number(i + 1), s.Number(i + 2), s.Number(i + 3));
    }
    throw "unknown profile: " + std::string(shape);
}

// "type N [mode M] [size N] [level X] [coef v...]" from word i on.
ChannelSettings ReadSettings(const Statement& s, size_t i, bool kvlu)
{
    ChannelSettings settings;
    bool modeGiven = false;
    while (i < s.Size()) {
        const std::string_view key = s.At(i);
        if (key == "type") {
            // kvlu types run 0 .. 22 and kvli conversion functions 0 .. 3.
            settings.type = s.Integer(i + 1, 0, (kvlu ? kKvluSensorTypes : kKvliConvFunctions) - 1);
            i += 2;
        } else if (key == "mode") {
            const std::string_view mode = s.At(i + 1);
            // The names map to MeasMode's numbers: V 0, R1 1, R2 2.
            settings.mode = mode == "V" ? 0 : mode == "R1" ? 1 : mode == "R2" ? 2 : -1;
            if (settings.mode < 0)
                throw "unknown mode: " + std::string(mode);
            modeGiven = true;
            i += 2;
        } else if (key == "size") {
            settings.filterSize = s.Integer(i + 1, 1, 100);
            i += 2;
        } else if (key == "level") {
            settings.filterLevel = s.Number(i + 1);
            if (!(settings.filterLevel >= 0))
                throw std::string("the filter level must not be negative");
            i += 2;
        } else if (key == "coef") {
            size_t k = 0;
            // coef takes every remaining word, so it must be the last setting. Coefficients not
            // given keep ChannelSettings' own values.
            for (++i; i < s.Size(); ++i, ++k) {
                if (k >= settings.coef.size())
                    throw std::string("more than 14 coefficients");
                settings.coef[k] = s.Number(i);
            }
        } else {
            throw "unknown setting: " + std::string(key);
        }
    }
    if (kvlu && !modeGiven)
        settings.mode = static_cast<int>(ModeOfSensorType(settings.type).value_or(MeasMode::V));
    return settings;
}

void Apply(SimulationSetup& setup, const Statement& s)
{
    InstrumentConfig& c = setup.instrument;
    const std::string_view key = s.Keyword(0);
    if (key == "serial" || key == "version" || key == "build") {
        s.End(2);
        std::string value(s.At(1));
        // A value containing ',', ':' or a single quote is refused; a lone "-" stores an empty
        // text.
        if (value.find_first_of(",:'") != std::string::npos)
            throw std::string("identity texts hold no ',', ':' or quote");
        (key == "serial" ? c.serial : key == "version" ? c.version : c.buildDate) = value == "-" ? "" : value;
    } else if (key == "boot") {
        s.End(2);
        c.bootMs = s.Integer(1, 0, 3600000);
    } else if (key == "noise") {
        s.End(2);
        c.noiseScale = s.Number(1);
        if (!(c.noiseScale >= 0))
            throw std::string("the noise scale must not be negative");
    } else if (key == "seed") {
        s.End(2);
        // The seed goes to the endpoint as well, so a later seed line updates both.
        c.seed = static_cast<uint64_t>(s.Integer(1, 0, 2147483647));
        setup.endpoint.seed = c.seed;
    } else if (key == "echo") {
        s.End(2);
        if (s.At(1) != "path" && s.At(1) != "channel")
            throw "expected path or channel: " + std::string(s.At(1));
        c.echo = s.At(1) == "path" ? EchoStyle::Path : EchoStyle::Channel;
    } else if (key == "lenient") {
        s.End(2);
        c.lenientNumbers = s.Switch(1);
    } else if (key == "meas37") {
        s.End(2);
        c.measNeeds37 = s.Switch(1);
    } else if (key == "timing") {
        s.End(2);
        const std::string_view t = s.At(1);
        if (t == "instant")
            setup.endpoint.timing = TimingProfile::Instant();
        else if (t == "realistic")
            setup.endpoint.timing = TimingProfile::Realistic();
        else if (t == "slow")
            setup.endpoint.timing = TimingProfile::Slow();
        else
            throw "unknown timing: " + std::string(t);
    } else if (key == "terminator") {
        s.End(2);
        const std::string_view t = s.At(1);
        if (t == "crlf")
            setup.endpoint.terminator = "\r\n";
        else if (t == "lf")
            setup.endpoint.terminator = "\n";
        else if (t == "cr")
            setup.endpoint.terminator = "\r";
        else if (t == "none")
            setup.endpoint.terminator.clear();
        else
            throw "unknown terminator: " + std::string(t);
    } else if (key == "report") {
        s.End(2);
        // A length of 2 .. 4096 leaves at least one payload byte after the identifier.
        setup.endpoint.shape.inputReportLength = static_cast<uint16_t>(s.Integer(1, 2, 4096));
    } else if (key == "output") {
        s.End(2);
        // The output report length may be 0, unlike the input length, whose minimum is 2.
        setup.identity.outputReportLength = static_cast<uint16_t>(s.Integer(1, 0, 4096));
    } else if (key == "fault") {
        // ReadFaultStatement reads the whole statement; each fault line appends one entry.
        setup.endpoint.faults.push_back(ReadFaultStatement(s));
    } else if (key == "numbered") {
        s.End(2);
        setup.endpoint.shape.numbered = s.Switch(1);
    } else if (key == "module") {
        // module SLOT KIND SERIAL [VERSION]: the serial is required and at most five words are
        // allowed.
        const int slot = s.Integer(1, 1, 4);
        const std::string_view kind = s.At(2);
        if (kind != "kvlu" && kind != "kvli")
            throw "expected kvlu or kvli: " + std::string(kind);
        ModuleConfig module;
        module.kind = kind == "kvlu" ? ModuleKind::Kvlu : ModuleKind::Kvli;
        module.serial = s.At(3);
        if (s.Size() > 4)
            module.version = s.At(4);
        s.End(5);
        if ((module.serial + module.version).find_first_of(",:'") != std::string::npos)
            throw std::string("identity texts hold no ',', ':' or quote");
        // A fresh ModuleConfig replaces the slot, discarding any channel settings, profiles and
        // terminal given earlier for it.
        c.moduleSlots[static_cast<size_t>(slot - 1)] = module;
    } else if (key == "empty") {
        s.End(2);
        // Later statements naming this slot's channels fail in ModuleAt.
        c.moduleSlots[static_cast<size_t>(s.Integer(1, 1, 4) - 1)].reset();
    } else if (key == "terminal") {
        ModuleAt(c, s.Integer(1, 1, 4)).terminal = ReadProfile(s, 2);
    } else if (key == "channel" || key == "sensor") {
        int module = 0;
        ChannelConfig& channel = ChannelAt(c, s.At(1), &module);
        const bool kvlu = ModuleAt(c, module).kind == ModuleKind::Kvlu;
        // "sensor … none" removes the simulated sensor. Otherwise channel overwrites the settings
        // and sensor installs fresh ones, both built from ChannelSettings defaults.
        if (key == "sensor" && s.At(2) == "none") {
            s.End(3);
            channel.sensor.reset();
        } else {
            (key == "channel" ? channel.settings : channel.sensor.emplace()) = ReadSettings(s, 2, kvlu);
        }
    } else if (key == "truth") {
        ChannelAt(c, s.At(1)).truth = ReadProfile(s, 2);
    } else if (key == "junction") {
        ChannelAt(c, s.At(1)).junction = ReadProfile(s, 2);
    } else if (key == "tcold") {
        s.End(3);
        int module = 0;
        int channel = 0;
        // The target must be a fitted channel. none stores 0 for both fields; otherwise the source
        // channel's 1-based module and channel numbers are stored.
        ChannelConfig& target = ChannelAt(c, s.At(1));
        if (s.At(2) == "none") {
            target.tcoldModule = target.tcoldChannel = 0;
        } else {
            ChannelAt(c, s.At(2), &module, &channel);
            target.tcoldModule = module;
            target.tcoldChannel = channel;
        }
    } else {
        throw "unknown statement: " + std::string(key);
    }
}

// Why a path that names no regular file is refused, in words.
std::string KindOf(mode_t mode)
{
    if (S_ISDIR(mode))
        return ": it is a folder, not a file";
    if (S_ISFIFO(mode))
        return ": it is a pipe, not a file";
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return ": it is a device, not a file";
    return ": it is not a file";
}

// A setup is a few lines; a longer file is not one, and is not read.
constexpr off_t MaxSetupBytes = 1 << 20;

// The whole text of a regular file of at most MaxSetupBytes; none when it cannot be read, with what the
// path names when it is no regular file, or its length, in `refusal`. Anything else is refused before it
// is opened: opening a pipe waits for a writer (the program would hang before its window appears), and
// reading a device may never end.
std::optional<std::string> ReadRegularFile(const char* path, std::string& refusal)
{
    const std::string tooLong = ": it is longer than " + std::to_string(MaxSetupBytes) + " bytes";
    struct stat info {};
    // When stat fails, refusal stays empty and the message only says the file cannot be read.
    if (::stat(path, &info) != 0)
        return std::nullopt;
    if (!S_ISREG(info.st_mode)) {
        refusal = KindOf(info.st_mode);
        return std::nullopt;
    }
    // The limit is 1 << 20 = 1048576 bytes.
    if (info.st_size > MaxSetupBytes) {
        refusal = tooLong;
        return std::nullopt;
    }
    // Should the path have become something else meanwhile, opening it neither waits nor takes a terminal.
    const int fd = ::open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    // The opened descriptor is what gets read, so its own kind settles the matter.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (!S_ISREG(info.st_mode))
            refusal = KindOf(info.st_mode);
        ::close(fd);
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    ssize_t got = 0;
    // An interrupted read is retried; any other error leaves got negative, which discards the
    // text.
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            break;
        text.append(buffer, static_cast<size_t>(got));
        // One that grew meanwhile.
        if (text.size() > static_cast<size_t>(MaxSetupBytes)) {
            refusal = tooLong;
            got = -1;
            break;
        }
    }
    ::close(fd);
    // got is 0 at a clean end of file, and negative after an error or the length refusal.
    if (got < 0)
        return std::nullopt;
    return text;
}

} // namespace

std::optional<SimulationSetup> ReadSimulationSetup(std::string_view text, std::string& error, SimulationSetup setup)
{
    int number = 0;
    size_t start = 0;
    // "<=" lets text after the last newline, or an empty text, still make a line; a final empty
    // line has no words and is skipped.
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        try {
            // A trailing '\r' from CRLF line ends counts as a blank, so such files read the same.
            std::vector<SetupWord> words = SplitSetupWords(line);
            if (!words.empty())
                Apply(setup, Statement(std::move(words)));
        } catch (const std::string& message) {
            error = "line " + std::to_string(number) + ": " + message;
            return std::nullopt;
        }
    }
    return setup;
}

std::optional<SimulationSetup> LoadSimulationSetup(std::string& error)
{
    // With no path set, the defaults with realistic timing are used. A setup file starts from them
    // too, so its timing stays realistic unless a timing line changes it.
    SimulationSetup demonstration;
    demonstration.endpoint.timing = TimingProfile::Realistic();
    const char* path = std::getenv("VRX_SIM_CONFIG");
    if (path == nullptr || *path == '\0')
        return demonstration;
    std::string refusal;
    const std::optional<std::string> text = ReadRegularFile(path, refusal);
    if (!text) {
        // refusal is empty unless the path names something other than a regular file or one that
        // is too long.
        error = std::string(path) + ": cannot be read" + refusal;
        return std::nullopt;
    }
    auto setup = ReadSimulationSetup(*text, error, demonstration);
    if (!setup)
        error = std::string(path) + ": " + error;
    return setup;
}

} // namespace vrxsim
