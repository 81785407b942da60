/*
 * Writes a module's three channels plus its gain and offset as the one-line dump, and reads such a
 * line back. FormatDump writes each channel as type, mode, filter size, filter level and every
 * coefficient, using FormatExact for the numbers; ParseDump accepts only that layout: five ';'
 * parts with "v1" first, a fixed field count per channel, and tagged gain and offset. Any wrong
 * count, out-of-range field or unreadable number gives nothing instead of a partly filled module.
 */
#include "instrument/CoefficientDump.h"

#include "instrument/NumberText.h"
#include "instrument/SensorTypes.h"

namespace vrxsim {

std::string FormatDump(const ModuleCoefficients& module)
{
    std::string dump = "v1";
    for (const ChannelSettings& c : module.channels) {
        dump += ';' + std::to_string(c.type) + ',' + std::to_string(c.mode) + ',' + std::to_string(c.filterSize) + ',' +
                FormatExact(c.filterLevel);
        for (double k : c.coef)
            dump += ',' + FormatExact(k);
    }
    dump += ";g=" + FormatExact(module.gain) + ",o=" + FormatExact(module.offset);
    return dump;
}

namespace {

std::optional<ChannelSettings> ParseChannel(std::string_view text, bool kvlu)
{
    const auto fields = SplitFields(text, ',');
    if (fields.size() != 4 + kCoefficients)
        return std::nullopt;
    ChannelSettings c;
    const auto type = ParseInteger(fields[0]);
    const auto mode = ParseInteger(fields[1]);
    const auto size = ParseInteger(fields[2]);
    const auto level = ParseNumber(fields[3]);
    // The type's range depends on the module's kind, while mode 0 .. 2 is checked for both kinds.
    const int types = kvlu ? kKvluSensorTypes : kKvliConvFunctions;
    // The negated comparison also refuses a NaN level, along with negative ones.
    if (!type || *type < 0 || *type >= types || !mode || *mode < 0 || *mode > 2 || !size || *size < 1 || *size > 100 ||
        !level || !(*level >= 0.0))
        return std::nullopt;
    c.type = static_cast<int>(*type);
    c.mode = static_cast<int>(*mode);
    c.filterSize = static_cast<int>(*size);
    c.filterLevel = *level;
    for (size_t i = 0; i < c.coef.size(); ++i) {
        const auto value = ParseNumber(fields[4 + i]);
        if (!value)
            return std::nullopt;
        c.coef[i] = *value;
    }
    return c;
}

std::optional<double> Tagged(std::string_view field, std::string_view tag)
{
    // The tag must open the field: "g=1.5" gives 1.5, while "gain=1.5" gives nothing.
    if (!field.starts_with(tag))
        return std::nullopt;
    return ParseNumber(field.substr(tag.size()));
}

} // namespace

std::optional<ModuleCoefficients> ParseDump(std::string_view text, bool kvlu)
{
    const auto parts = SplitFields(text, ';');
    if (parts.size() != 5 || parts[0] != "v1")
        return std::nullopt;
    ModuleCoefficients module;
    // Parts 1 to 3 are the channels in order; part 4 holds gain and offset.
    for (size_t i = 0; i < 3; ++i) {
        const auto channel = ParseChannel(parts[i + 1], kvlu);
        if (!channel)
            return std::nullopt;
        module.channels[i] = *channel;
    }
    const auto tail = SplitFields(parts[4], ',');
    if (tail.size() != 2)
        return std::nullopt;
    const auto gain = Tagged(tail[0], "g=");
    const auto offset = Tagged(tail[1], "o=");
    if (!gain || !offset)
        return std::nullopt;
    module.gain = *gain;
    module.offset = *offset;
    return module;
}

} // namespace vrxsim
