#pragma once
// The instrument model: one command line in, one reply text out (without its terminator). It keeps
// the modules' settings (a working copy that takes effect at once and a stored copy that survives a
// power cycle), the cold-junction map, the calibration logs, and measures the scene.

#include "instrument/ChannelSettings.h"
#include "instrument/InstrumentConfig.h"
#include "instrument/SimClock.h"

#include <array>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace vrxsim {

// Replies the program reads as errors (status 2) start with "!".
inline constexpr std::string_view kUnknownCommand = "!E1 unknown command";
inline constexpr std::string_view kBadArgument = "!E2 bad argument";
inline constexpr std::string_view kOutOfRange = "!E2 out of range";
inline constexpr std::string_view kNoModule = "!E3 no module";
inline constexpr std::string_view kModuleStarting = "!E3 module not ready";
inline constexpr std::string_view kCommandTooLong = "!E4 command too long";
inline constexpr std::string_view kNotSupported = "!E5 not supported";
inline constexpr std::string_view kOk = "ok";

// What the instrument keeps per channel and per module.
struct ChannelFilter {
    std::deque<double> window;
    int64_t lastSample = -1; // index of the last sample taken
    double Mean() const;
};

struct ChannelState {
    ChannelSettings working;
    ChannelSettings stored;
    std::array<int, 2> tcold{};       // as set by tcold (module, channel)
    std::array<int, 2> tcoldActive{}; // as used by measurements; updc copies tcold here
    std::array<int, 2> tcoldStored{};
    ChannelFilter filter;
};

struct ModuleState {
    ModuleConfig config;
    std::array<ChannelState, 3> channels;
    std::deque<std::string> log;
    int64_t readyAt = 0;
    bool fault = false;
};

class Instrument {
public:
    static constexpr size_t kLogCapacity = 32;

    Instrument(InstrumentConfig config, const SimClock& clock);

    std::string Execute(std::string_view command);

    // Unsaved settings revert to the stored copy; the modules start up again.
    void PowerCycle();

    bool HasModule(int module) const;
    const ChannelSettings& Working(int module, int channel) const;
    const ChannelSettings& Stored(int module, int channel) const;

    // The scene, for tests and the demonstration.
    ChannelConfig& Scene(int module, int channel);
    // A module that reports state 3 (fault) to msta?.
    void SetModuleFault(int module, bool fault);

private:
    struct Measurement {
        double temperature;
        double reading;
        int status;
    };

    std::string ModuleCommand(int module, std::string_view command);
    std::string ChannelQuery(const ModuleState& module, int channel, std::string_view path,
                             std::string_view what) const;
    std::string ChannelSetting(ModuleState& module, int channel, std::string_view what, std::string_view arg);
    std::string Tcold(int module, int channel, std::string_view rest);
    std::string Store(ModuleState& module, int slot);
    std::string LogCommand(ModuleState& module, std::string_view rest);
    std::string AllCoef(ModuleState& module, std::string_view rest);

    std::optional<double> Number(std::string_view text) const;
    std::optional<long> Integer(std::string_view text) const;

    std::string MeasReply(int module, int channel, std::string_view rest);
    Measurement Measure(int module, int channel, int depth);
    double Sample(const ModuleState& module, int channel, int64_t atMs);
    double NoiseSigma(const ModuleState& module, int channel) const;
    std::string NowText() const;

    InstrumentConfig m_config;
    const SimClock& m_clock;
    std::array<std::optional<ModuleState>, 4> m_modules;
    std::mt19937_64 m_random;
};

} // namespace vrxsim
