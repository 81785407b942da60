/*
 * Parses the comma-separated argument text of the calculation commands into numbers, checks them,
 * and passes them to the thermocouple and resistance-thermometer conversions, turning each outcome
 * into reply text. A wrong field count or an unreadable number gives kBadArgument, a thermocouple
 * type that is not modelled gives kNotSupported, and a conversion that yields nothing gives
 * kOutOfRange. Every result is formatted with four decimals.
 */
#include "instrument/Calculations.h"

#include "instrument/Instrument.h"
#include "instrument/NumberText.h"
#include "instrument/ResistanceThermometer.h"
#include "instrument/SensorConversion.h"
#include "instrument/SensorTypes.h"

#include <optional>
#include <vector>

namespace vrxsim {

namespace {

// All fields as numbers, none when the count differs or one does not read.
std::optional<std::vector<double>> Numbers(std::string_view args, size_t count)
{
    // The count must match exactly, so "7,20" fails where three fields are expected, and so do
    // extra fields.
    const auto fields = SplitFields(args, ',');
    if (fields.size() != count)
        return std::nullopt;
    std::vector<double> values;
    for (const auto field : fields) {
        const auto value = ParseNumber(field);
        if (!value)
            return std::nullopt;
        values.push_back(*value);
    }
    return values;
}

// The thermocouple type field, 1 .. 15.
std::optional<ChannelSettings> ThermocoupleOf(double type)
{
    // Fractional types are rejected: 7.5 casts to 7 and so compares unequal to itself.
    if (type < 1 || type > 15 || type != static_cast<int>(type))
        return std::nullopt;
    // Only the type is set; the conversions see default settings and zero coefficients otherwise.
    ChannelSettings channel;
    channel.type = static_cast<int>(type);
    return channel;
}

std::string Result(std::optional<double> t)
{
    return t ? FormatFixed(*t, 4) : std::string(kOutOfRange);
}

} // namespace

std::string CalcTempReply(std::string_view args)
{
    const auto values = Numbers(args, 3);
    if (!values)
        return std::string(kBadArgument);
    const auto channel = ThermocoupleOf((*values)[0]);
    if (!channel)
        return std::string(kBadArgument);
    if (!ModelledThermocouple(channel->type))
        return std::string(kNotSupported);
    // Reference-junction compensation: the EMF the type gives at tcold is added to the measured
    // EMF, and that sum is converted back to a temperature.
    const auto junction = ThermocoupleEmfOfType(*channel, (*values)[1]);
    // A junction temperature the type cannot convert ends the calculation with out-of-range, not
    // with a bad argument.
    if (!junction)
        return std::string(kOutOfRange);
    return Result(ThermocoupleTemperatureOfType(*channel, (*values)[2] + *junction));
}

std::string CalcEmfReply(std::string_view args)
{
    const auto values = Numbers(args, 2);
    if (!values)
        return std::string(kBadArgument);
    const auto channel = ThermocoupleOf((*values)[0]);
    if (!channel)
        return std::string(kBadArgument);
    const auto letter = ModelledThermocouple(channel->type);
    if (!letter)
        return std::string(kNotSupported);
    const double t = (*values)[1];
    const TcRange range = ThermocoupleRange(*letter);
    // Both ends of the type's range are allowed; only temperatures strictly outside it are refused
    // before converting.
    if (t < range.low || t > range.high)
        return std::string(kOutOfRange);
    return Result(ThermocoupleEmfOfType(*channel, t));
}

std::string CalcRtdReply(std::string_view equation, std::string_view args)
{
    // Each equation has its own argument count, and in every one the last value is the measured
    // resistance.
    if (equation == "kvd") {
        const auto v = Numbers(args, 5);
        if (!v)
            return std::string(kBadArgument);
        // The first four values are the equation's coefficients, the fifth the resistance.
        return Result(CvdTemperature({(*v)[0], (*v)[1], (*v)[2], (*v)[3]}, (*v)[4]));
    }
    if (equation == "its") {
        const auto v = Numbers(args, 8);
        if (!v)
            return std::string(kBadArgument);
        // The seventh value (M) takes no part in the deviation functions modelled here.
        return Result(SprtTemperature({(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4], (*v)[5]}, (*v)[7]));
    }
    if (equation == "poly") {
        const auto v = Numbers(args, 6);
        if (!v)
            return std::string(kBadArgument);
        // Five polynomial coefficients, then the resistance.
        return Result(PolynomialTemperature({(*v)[0], (*v)[1], (*v)[2], (*v)[3], (*v)[4]}, (*v)[5]));
    }
    // An equation name not listed here is reported as an unknown command, not as a bad argument.
    return std::string(kUnknownCommand);
}

} // namespace vrxsim
