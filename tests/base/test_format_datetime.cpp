/*
 * Tests TDateTime as a day count from 1899-12-30, with the time of day held as the fraction. It
 * covers encoding and decoding, StartOfTheMonth, FormatDateTime patterns and TryStrToTime. Decode
 * collects both decoders' outputs into one struct with a defaulted equality, so each expectation
 * is a single comparison.
 */
#include "base/DateTime.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

struct Decoded {
    int year, month, day, hour, minute, second, msec;
    bool operator==(const Decoded&) const = default;
};

Decoded Decode(TDateTime t)
{
    Decoded d{};
    DecodeDate(t, d.year, d.month, d.day);
    DecodeTime(t, d.hour, d.minute, d.second, d.msec);
    return d;
}

TEST(DateTime, DaysCountFrom1899December30)
{
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    // 1899-12-31 is day 1, so 1900-01-01 is day 2, and noon is half a day.
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    EXPECT_EQ(Decode(45356.75), (Decoded{2024, 3, 5, 18, 0, 0, 0}));
    // Before day 0 the time of day is the fraction's absolute value, as Windows reads it.
    EXPECT_EQ(Decode(-0.25), (Decoded{1899, 12, 30, 6, 0, 0, 0}));
    // The day part -1 gives 1899-12-29, and the fraction 0.5 gives 12:00.
    EXPECT_EQ(Decode(-1.5), (Decoded{1899, 12, 29, 12, 0, 0, 0}));
    // A fraction that rounds up to a whole day moves to the next day instead of hour 24.
    EXPECT_EQ(Decode(2 - 1e-10), (Decoded{1900, 1, 1, 0, 0, 0, 0}));
    // 23:59:59.999 stays on its own day and is not rounded up to midnight.
    EXPECT_EQ(Decode(EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 999)), (Decoded{2024, 3, 5, 23, 59, 59, 999}));
    // StartOfTheMonth drops both the time and the day within the month.
    EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 2, 29) + 0.75), EncodeDate(2024, 2, 1));
    EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 3, 1)), EncodeDate(2024, 3, 1));
    // 2023 is no leap year, and 24 hours or 60 minutes are out of range, so each throws.
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), std::invalid_argument);
}

TEST(DateTime, ValuesThatAreNoDateDoNotCrash)
{
    // Values far outside any date, NaN and infinity must still format to some text without
    // throwing.
    const double odd[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double t : odd)
        EXPECT_FALSE(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", t, TFormatSettings()).isEmpty());
}

TEST(FormatDateTime, PatternsOfRecordsLogAndChart)
{
    const TDateTime march5 = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 5);
    const TDateTime origin = EncodeDate(2024, 3, 1);
    // d and m have no leading zero, while dd, mm and hh have one. zzz pads milliseconds to three
    // digits, and 999 ms still shows 03 seconds. Upper-case letters work like lower-case ones, and
    // quoted text is copied as is.
    const struct {
        const char* pattern;
        TDateTime value;
        const char* expected;
    } cases[] = {
        {"dd/mm/yyyy hh:nn:ss", march5, "05/03/2024 14:03:22"},
        {"d;hh:nn:ss", origin + 5 / SecsPerDay, "1;00:00:05"},
        // Two seconds after the origin stay two seconds, not 1.999...
        {"d;hh:nn:ss", origin + 2 / SecsPerDay, "1;00:00:02"},
        {"d;hh:nn:ss", origin + 2 + 0.5, "3;12:00:00"},
        {"hhnnss", EncodeTime(9, 8, 7, 0), "090807"},
        {"h:nn:ss", EncodeTime(1, 2, 3, 999), "1:02:03"},
        {" d h:nn:ss", EncodeDate(2024, 3, 25) + EncodeTime(9, 8, 7, 0), " 25 9:08:07"},
        {"d/m/yy", march5, "5/3/24"},
        {"zzz|z", march5, "005|5"},
        {"HH:NN:SS", march5, "14:03:22"},
        {"'at' hh\"h\"", march5, "at 14h"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(c.pattern), c.value, TFormatSettings()).toStdString(), c.expected)
            << c.pattern;

    // The '/' and ':' in a pattern are replaced by the settings' date and time separators.
    TFormatSettings dots;
    dots.DateSeparator = u'.';
    dots.TimeSeparator = u'.';
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", march5, dots), QStringLiteral("05.03.2024 14.03.22"));
}

TEST(TryStrToTime, TimeOfDayWithTheFormatsSeparator)
{
    // Hours must be 0 to 23, and minutes and seconds 0 to 59. Seconds are optional, and
    // milliseconds after '.' may have at most three digits. Blanks are allowed only around the
    // whole text.
    const struct {
        const char* text;
        std::optional<TDateTime> expected;
    } cases[] = {
        {"00:00:02", 2 / SecsPerDay},
        {"12:00:00", 0.5},
        {"1:2:3", EncodeTime(1, 2, 3, 0)},
        {" 23:59:59 ", EncodeTime(23, 59, 59, 0)},
        {"23:59", EncodeTime(23, 59, 0, 0)},
        {"12:00:00.250", EncodeTime(12, 0, 0, 250)},
        {"24:00:00", std::nullopt},
        {"12:60:00", std::nullopt},
        {"12:00:60", std::nullopt},
        {"12", std::nullopt},
        {"12:00:", std::nullopt},
        {":00:00", std::nullopt},
        {"12:00:00x", std::nullopt},
        {"12:00:00.", std::nullopt},
        {"12:00:00.1000", std::nullopt},
        {"12.00.00", std::nullopt},
        {"-1:00:00", std::nullopt},
        {"1 2:00", std::nullopt},
        {"99999999999999:00", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        // Starting from -1 shows that a failed parse leaves the value untouched, which is why the
        // expectation falls back to -1.
        TDateTime value = -1;
        EXPECT_EQ(TryStrToTime(QString::fromUtf8(c.text), value, TFormatSettings()), c.expected.has_value())
            << "'" << c.text << "'";
        EXPECT_EQ(value, c.expected.value_or(-1)) << "'" << c.text << "'";
    }

    TFormatSettings dots;
    dots.TimeSeparator = u'.';
    TDateTime value = 0;
    EXPECT_TRUE(TryStrToTime(u"12.30", value, dots));
    EXPECT_EQ(value, EncodeTime(12, 30, 0, 0));
    // Only the settings' separator is accepted, so ':' fails once it is '.'.
    EXPECT_FALSE(TryStrToTime(u"12:30", value, dots));
}

} // namespace
