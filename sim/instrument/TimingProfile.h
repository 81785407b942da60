#pragma once
// How long the instrument takes to answer, by kind of command.

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

namespace vrxsim {

enum class CommandClass { Instrument, Module, Meas, Store, Updc, AllCoef };

CommandClass ClassifyCommand(std::string_view command);

struct TimingProfile {
    struct Latency {
        int64_t minMs = 0;
        int64_t maxMs = 0;
    };

    std::array<Latency, 6> latency{}; // by CommandClass
    double jitter = 0.0;              // ± this fraction, uniform

    int64_t Draw(CommandClass kind, std::mt19937_64& random) const;

    // Every reply at once: for tests.
    static TimingProfile Instant();
    // Latencies of a real instrument: for the demonstration.
    static TimingProfile Realistic();
    // Measurements take 200 ms: twelve channels no longer fit a 2000 ms poll period.
    static TimingProfile Slow();
};

} // namespace vrxsim
