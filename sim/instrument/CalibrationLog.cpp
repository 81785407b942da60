/*
 * Builds the texts of the calibration log: a timestamp derived from simulated milliseconds added
 * to a fixed start time, and an entry naming a channel, its type or function and each of its named
 * coefficients.
 */
#include "instrument/CalibrationLog.h"

#include "instrument/NumberText.h"
#include "instrument/SensorTypes.h"

#include <cstdio>

namespace vrxsim {

namespace {

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void CivilFromDays(int64_t z, int& year, int& month, int& day)
{
    z += 719468;
    // Negative day counts are shifted before dividing, so the era rounds toward minus infinity
    // instead of toward zero.
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // Months are counted from March within the computation (mp 0 is March, mp 10 and 11 are
    // January and February), which is why the year goes up by one for months 1 and 2.
    month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
}

constexpr int64_t kStartEpochS = 1709647402; // 2024-03-05 14:03:22 UTC

} // namespace

std::string WallClockText(int64_t ms)
{
    // Negative times stamp the start itself; milliseconds are truncated to whole seconds, so 1999
    // ms adds 1 s.
    const int64_t seconds = kStartEpochS + (ms >= 0 ? ms / 1000 : 0);
    int year = 0;
    int month = 0;
    int day = 0;
    CivilFromDays(seconds / 86400, year, month, day);
    // seconds is never negative here, so the remainder is the time of day.
    const int64_t s = seconds % 86400;
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", year, month, day, static_cast<int>(s / 3600),
                  static_cast<int>(s / 60 % 60), static_cast<int>(s % 60));
    return text;
}

std::string LogEntryText(const std::string& when, int channel, const ChannelSettings& settings, bool kvlu)
{
    std::string entry = when + " ch" + std::to_string(channel);
    entry += kvlu ? " type=" : " func=";
    entry += std::to_string(settings.type);
    // kvlu names depend on the sensor type; kvli channels share one set of names.
    const auto names = kvlu ? KvluCoefNames(settings.type) : KvliCoefNames();
    // The entry stops at the shorter list, so a type with four names writes only the first four
    // coefficients.
    for (size_t i = 0; i < names.size() && i < settings.coef.size(); ++i) {
        entry += ' ';
        entry += names[i];
        entry += '=';
        entry += FormatExact(settings.coef[i]);
    }
    return entry;
}

} // namespace vrxsim
