// Measurements: each channel is sampled every sampleMs (lazily, when a reading is asked for), the
// samples pass the module's filter, and the reply carries the temperature the module computes from
// the filtered reading with the channel's coefficients.

#include "instrument/Instrument.h"
#include "instrument/MeasurementStatus.h"
#include "instrument/NumberText.h"
#include "instrument/SensorConversion.h"
#include "instrument/SensorTypes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vrxsim {

namespace {

// Sample returns kInf for a channel with no sensor or no modelled reading, and Measure turns an
// infinite filter mean into the input-open status; kNaN is the temperature of every reply that has
// none.
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Input ranges: mV, Ω (R1), Ω (R2), mA.
constexpr double kMaxMillivolts = 100.0;
constexpr double kMaxR1 = 400.0;
constexpr double kMaxR2 = 2.0e6;
constexpr double kMaxMilliamps = 24.0;
// A kvli reading below 3.6 mA is reported as under range, above 24 mA as over range.
constexpr double kMinMilliamps = 3.6;

// What a kvlu input in one mode reads from a sensor made for another: a thermocouple's loop resistance,
// or no voltage across a resistor.
constexpr double kThermocoupleLoopOhms = 4.2;

} // namespace

// The window's average; NaN for an empty window, and infinite as soon as the window holds an
// infinite sample.
double ChannelFilter::Mean() const
{
    double sum = 0;
    for (double x : window)
        sum += x;
    return window.empty() ? kNaN : sum / static_cast<double>(window.size());
}

// The noise per sample in the reading's own unit: 0.0001 for kvli, and for kvlu 0.0003 in mode 0,
// 0.0005 in mode 1, 0.05 in any other mode; Sample scales it by noiseScale.
double Instrument::NoiseSigma(const ModuleState& module, int channel) const
{
    if (module.config.kind == ModuleKind::Kvli)
        return 0.0001;
    const ChannelSettings& s = module.channels[static_cast<size_t>(channel - 1)].working;
    switch (s.mode) {
    case 0:
        return 0.0003;
    case 1:
        return 0.0005;
    default:
        return 0.05;
    }
}

// A sensor of the wrong kind for the kvlu mode reads 0 in mode 0 and the loop resistance
// otherwise; noise is added before gain and offset, so those act on the noisy value.
double Instrument::Sample(const ModuleState& module, int channel, int64_t atMs)
{
    const ChannelConfig& scene = module.config.channels[static_cast<size_t>(channel - 1)];
    if (!scene.sensor)
        return kInf;
    const double seconds = static_cast<double>(atMs) / 1000.0;
    const double t = scene.truth.At(seconds);
    double x = 0;
    if (module.config.kind == ModuleKind::Kvli) {
        x = KvliSensorReading(*scene.sensor, t);
    } else {
        const int mode = module.channels[static_cast<size_t>(channel - 1)].working.mode;
        const auto sensorMode = ModeOfSensorType(scene.sensor->type);
        if (!sensorMode) {
            return kInf;
        } else if (static_cast<int>(*sensorMode) != mode) {
            x = mode == 0 ? 0.0 : kThermocoupleLoopOhms;
        } else {
            // The channel's own junction profile wins over the module's terminal profile.
            const double junction = (scene.junction ? *scene.junction : module.config.terminal).At(seconds);
            const auto reading = KvluSensorReading(*scene.sensor, t, junction);
            if (!reading)
                return kInf;
            x = *reading;
        }
    }
    const double sigma = NoiseSigma(module, channel) * m_config.noiseScale;
    if (sigma > 0)
        x += std::normal_distribution<double>(0.0, sigma)(m_random);
    return x * module.config.gain + module.config.offset;
}

Instrument::Measurement Instrument::Measure(int moduleNumber, int channelNumber, int depth)
{
    ModuleState& module = *m_modules[static_cast<size_t>(moduleNumber - 1)];
    ChannelState& channel = module.channels[static_cast<size_t>(channelNumber - 1)];
    const ChannelSettings& s = channel.working;

    // Take the samples due since the last reading; after a long pause only the last filterSize of them
    // matter.
    ChannelFilter& filter = channel.filter;
    // Samples are numbered by time over step: with sampleMs 100, lastSample 5, filterSize 4 and
    // the clock at 1234 ms, now is 12 and first is max(6, 9) = 9, so samples 6 to 8 are skipped
    // and the window restarts.
    const int64_t step = std::max<int64_t>(m_config.sampleMs, 1);
    const int64_t now = m_clock.NowMs() / step;
    int64_t first = std::max(filter.lastSample + 1, now - s.filterSize + 1);
    if (filter.lastSample >= 0 && first > filter.lastSample + 1)
        filter.window.clear();
    for (int64_t k = first; k <= now; ++k) {
        const double x = Sample(module, channelNumber, k * step);
        // A sample further than filterLevel from the current mean restarts the window; the negated
        // test also restarts it when the difference is NaN, as for two infinite samples.
        if (!filter.window.empty() && !(std::fabs(x - filter.Mean()) <= s.filterLevel))
            filter.window.clear();
        filter.window.push_back(x);
        while (static_cast<int>(filter.window.size()) > s.filterSize)
            filter.window.pop_front();
    }
    // max keeps lastSample from moving back if the clock reads earlier than before; the loop above
    // then takes nothing.
    filter.lastSample = std::max(filter.lastSample, now);
    const double x = filter.Mean();

    if (std::isinf(x))
        return {kNaN, kInf, kStatusInputOpen};
    if (module.config.kind == ModuleKind::Kvli) {
        if (x > kMaxMilliamps)
            return {kNaN, x, kStatusOverRange};
        if (x < kMinMilliamps)
            return {kNaN, x, kStatusUnderRange};
        const Conversion c = KvliTemperature(s, x);
        return {c.temperature, x, c.status};
    }
    // Mode 0 allows ±100 mV; the resistance modes allow 0 up to their limit.
    const double limit = s.mode == 0 ? kMaxMillivolts : s.mode == 1 ? kMaxR1 : kMaxR2;
    if (x > limit)
        return {kNaN, x, kStatusOverRange};
    if (x < (s.mode == 0 ? -kMaxMillivolts : 0.0))
        return {kNaN, x, kStatusUnderRange};

    std::optional<double> coldJunction;
    if (IsThermocouple(s.type)) {
        // (0, 0) means a fixed cold junction held in coef[0]; otherwise the reference channel is
        // measured, only one level deep and never the channel itself, and a reference that is not
        // valid leaves coldJunction empty.
        const auto [rm, rc] = channel.tcoldActive;
        if (rm == 0 && rc == 0) {
            coldJunction = s.coef[0];
        } else if (depth == 0 && HasModule(rm) && rc >= 1 && rc <= 3 && !(rm == moduleNumber && rc == channelNumber)) {
            // Measuring the reference advances that channel's own filter too.
            const Measurement reference = Measure(rm, rc, depth + 1);
            if (reference.status == kStatusValid && std::isfinite(reference.temperature))
                coldJunction = reference.temperature;
        }
    }
    const Conversion c = KvluTemperature(s, x, coldJunction);
    return {c.temperature, x, c.status};
}

// Replies as "temperature reading status", e.g. "nan inf 1" for an open input; the reading has 5
// decimals in a kvlu resistance mode and 6 otherwise.
std::string Instrument::MeasReply(int module, int channel, std::string_view rest)
{
    // "meas{c}? 37": the number's meaning is open; any number is accepted unless the instrument is set
    // to insist on 37.
    if (rest.empty() || rest[0] != ' ')
        return std::string(kUnknownCommand);
    const auto number = ParseInteger(rest);
    if (!number || (m_config.measNeeds37 && *number != 37))
        return std::string(kBadArgument);
    const Measurement m = Measure(module, channel, 0);
    const ModuleState& target = *m_modules[static_cast<size_t>(module - 1)];
    int decimals = 6;
    if (target.config.kind == ModuleKind::Kvlu && target.channels[static_cast<size_t>(channel - 1)].working.mode != 0)
        decimals = 5;
    return FormatFixed(m.temperature, 4) + ' ' + FormatFixed(m.reading, decimals) + ' ' + std::to_string(m.status);
}

} // namespace vrxsim
