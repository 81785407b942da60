/*
 * Checks the date-time helpers against worked numbers. A value counts days from 30 December 1899,
 * and its fraction is the time of day. FormatDateTime turns a value into text under a pattern and
 * a TFormatSettings. TryStrToTime, TryStrToDate and TryStrToDateTime read text back; they return
 * whether they accepted it and leave the output untouched when they refuse. Decode splits a value
 * into all its fields so one comparison checks them together. ExpectReads runs table rows through
 * any of the readers, seeding the output with a sentinel so a refusal can be seen.
 */
#include "base/DateTime.h"
#include "base/LocaleFormats.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <stdexcept>

namespace {

// Holds the seven fields of a decoded value. The defaulted operator== compares them member by
// member, which lets EXPECT_EQ take whole Decoded values.
struct Decoded {
    int year, month, day, hour, minute, second, msec;
    bool operator==(const Decoded&) const = default;
};

// Combines the date and time decoders into one result. Starting from a value-initialized Decoded
// means a field left unset reads 0 rather than indeterminate.
Decoded Decode(TDateTime t)
{
    Decoded d{};
    DecodeDate(t, d.year, d.month, d.day);
    DecodeTime(t, d.hour, d.minute, d.second, d.msec);
    return d;
}

TEST(DateTime, DaysCountFrom1899December30)
{
    // Day 0 is 1899-12-30, so 1 January 1900 comes two days later and 2024-03-05 comes 45356 days
    // later. Half a day is noon.
    EXPECT_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_EQ(EncodeDate(2024, 3, 5), 45356.0);
    EXPECT_EQ(EncodeTime(12, 0, 0, 0), 0.5);
    // 45356.75 is day 45356 plus three quarters of a day, which is 18:00.
    EXPECT_EQ(Decode(45356.75), (Decoded{2024, 3, 5, 18, 0, 0, 0}));
    // Before day 0 the time of day is the fraction's absolute value, as Windows reads it.
    EXPECT_EQ(Decode(-0.25), (Decoded{1899, 12, 30, 6, 0, 0, 0}));
    // -1.5 has integer part -1, so the date is 29 December. The fraction 0.5 is read as noon
    // instead of counting back from midnight.
    EXPECT_EQ(Decode(-1.5), (Decoded{1899, 12, 29, 12, 0, 0, 0}));
    // A fraction that rounds up to a whole day moves to the next day instead of hour 24.
    EXPECT_EQ(Decode(2 - 1e-10), (Decoded{1900, 1, 1, 0, 0, 0, 0}));
    // The last millisecond of a day must come back as 999 rather than rounding into the next day.
    EXPECT_EQ(Decode(EncodeDate(2024, 3, 5) + EncodeTime(23, 59, 59, 999)), (Decoded{2024, 3, 5, 23, 59, 59, 999}));
    // StartOfTheMonth drops both the day and the time of day: 29 February at 18:00 gives 1
    // February at midnight, and the first of a month maps to itself.
    EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 2, 29) + 0.75), EncodeDate(2024, 2, 1));
    EXPECT_EQ(StartOfTheMonth(EncodeDate(2024, 3, 1)), EncodeDate(2024, 3, 1));
    // 2023 is not a leap year, and hour 24 and minute 60 lie outside their ranges, so the encoders
    // throw instead of rolling over.
    EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), std::invalid_argument);
    EXPECT_THROW(EncodeTime(0, 60, 0, 0), std::invalid_argument);
}

// Values far outside any calendar, NaN and infinity must still give some non-empty text rather
// than crashing or returning nothing.
TEST(DateTime, ValuesThatAreNoDateDoNotCrash)
{
    const double odd[] = {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                          std::numeric_limits<double>::infinity()};
    for (double t : odd)
        EXPECT_FALSE(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", t, TFormatSettings()).isEmpty());
}

TEST(FormatDateTime, PatternsOfRecordsLogChartAndLocales)
{
    // The 5 milliseconds make zzz and z differ, 005 against 5. The 14 o'clock hour shows the
    // 12-hour conversion under AM/PM.
    const TDateTime march5 = EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 5); // a Tuesday
    // The d field shows the day of the month, so offsets under a day from this origin show day 1.
    // Adding 2.5 days gives day 3 at 12:00.
    const TDateTime origin = EncodeDate(2024, 3, 1);
    // The C locale's settings supply the English day and month names and the AM and PM texts that
    // the rows below expect.
    const TFormatSettings c = LocaleFormatSettings(QLocale::c());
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
        // Names of days and months, as the format has them.
        {"ddd d mmm yyyy", march5, "Tue 5 Mar 2024"},
        {"dddd, d mmmm yyyy", march5, "Tuesday, 5 March 2024"},
        // An AM/PM field makes the hours count 1 to 12, wherever it stands.
        {"h:nn:ss ampm", march5, "2:03:22 PM"},
        {"hh:nn AMPM", EncodeTime(0, 5, 0, 0), "12:05 AM"},
        {"h:nn ampm", EncodeTime(12, 0, 0, 0), "12:00 PM"},
        {"ampm h:nn", EncodeTime(11, 59, 0, 0), "AM 11:59"},
        {"'ampm' h:nn", march5, "ampm 14:03"},
    };
    // The pattern goes into the failure message to tell which row failed.
    for (const auto& row : cases)
        EXPECT_EQ(FormatDateTime(QString::fromUtf8(row.pattern), row.value, c).toStdString(), row.expected)
            << row.pattern;

    // In a pattern, '/' stands for DateSeparator and ':' for TimeSeparator. Changing only those
    // two settings turns every separator in the output into a dot.
    TFormatSettings dots;
    dots.DateSeparator = u'.';
    dots.TimeSeparator = u'.';
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", march5, dots), QStringLiteral("05.03.2024 14.03.22"));
}

// Hours and minutes are required; seconds and milliseconds up to 999 are optional. Surrounding
// blanks are allowed, but inner blanks, signs and trailing text are not. With AM or PM the hour
// must be 1 to 12 and 12 AM is midnight: "12:00 AM" gives 0, "12:00 pm" gives 0.5, and "0:30 AM"
// or "13:00 PM" are refused.
TEST(TryStrToTime, TimeOfDayWithTheFormatsSeparator)
{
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
        // AM and PM before or after the time, letter case aside.
        {"2:03:22 PM", EncodeTime(14, 3, 22, 0)},
        {"11:59:59am", EncodeTime(11, 59, 59, 0)},
        {"12:00 AM", 0},
        {"12:00 pm", 0.5},
        {"PM 1:00", EncodeTime(13, 0, 0, 0)},
        {"0:30 AM", std::nullopt},
        {"13:00 PM", std::nullopt},
        {"1:00 PM AM", std::nullopt},
        {"PM", std::nullopt},
    };
    for (const auto& c : cases) {
        // No accepted row gives -1, so the second check proves that a refused text leaves the
        // value unchanged.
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
    // Once '.' is the time separator, a colon is no longer one, so "12:30" is refused.
    EXPECT_FALSE(TryStrToTime(u"12:30", value, dots));
    // The PM text is matched without regard to case, even though it contains the separator: "1.30
    // P.M." reads as 13:30.
    dots.TimePMString = QStringLiteral("p.m.");
    EXPECT_TRUE(TryStrToTime(u"1.30 P.M.", value, dots));
    EXPECT_EQ(value, EncodeTime(13, 30, 0, 0));
}

// A text read by a date or time reader under a format: the value it gives, or none when refused.
struct TextCase {
    const char* name;
    // Held by reference, so the settings must outlive the case array; here they are locals of the
    // same test.
    const TFormatSettings& format;
    const char* text;
    std::optional<TDateTime> expected;
};

// The array is taken by reference so that N is deduced. Read is any of the readers with this
// signature: TryStrToDate, TryStrToTime or TryStrToDateTime.
template <size_t N>
void ExpectReads(const TextCase (&cases)[N], bool (*read)(QStringView, TDateTime&, const TFormatSettings&))
{
    for (const TextCase& row : cases) {
        // -7 is a sentinel that no accepted row expects, so a refusal must leave it in place.
        TDateTime value = -7;
        EXPECT_EQ(read(QString::fromUtf8(row.text), value, row.format), row.expected.has_value())
            << row.name << " '" << row.text << "'";
        EXPECT_EQ(value, row.expected.value_or(-7)) << row.name << " '" << row.text << "'";
    }
}

// Dates in the layout of the format's short date, as the locales give it; years of two digits lie within
// 50 years of now.
TEST(TryStrToDate, DatesInTheLayoutOfTheShortDate)
{
    const TFormatSettings c = LocaleFormatSettings(QLocale::c());                                      // d mmm yyyy
    const TFormatSettings us = LocaleFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates)); // m/d/yy
    const TFormatSettings ru = LocaleFormatSettings(QLocale(QLocale::Russian, QLocale::Russia));       // dd.mm.yyyy
    // These copies of the C settings change only ShortDateFormat. The reader then follows that
    // layout, with month names, quoted literals and day names matched without regard to case.
    TFormatSettings iso = c;
    iso.ShortDateFormat = QStringLiteral("yyyy-mm-dd");
    TFormatSettings named = c;
    named.ShortDateFormat = QStringLiteral("dddd, d mmmm 'of' yyyy");
    const TDateTime march5 = EncodeDate(2024, 3, 5);
    // 29.12.1899 lies one day before day 0, so it reads as -1. Years 1 and 9999 are accepted while
    // 0 and 10000 are refused. A three-digit day and a trailing time are also refused.
    const TextCase cases[] = {
        {"C", c, "5 Mar 2024", march5},
        {"C", c, " 05  mar 2024 ", march5},
        {"C", c, "5 March 2024", std::nullopt},
        {"C", c, "5 Mar", std::nullopt},
        {"C", c, "31 Feb 2024", std::nullopt},
        {"C", c, "5 3 2024", std::nullopt},
        {"US", us, "3/5/24", march5},
        {"US", us, "3/5/2024", march5},
        {"US", us, "12/31/90", EncodeDate(1990, 12, 31)},
        {"US", us, "3/5", std::nullopt},
        {"US", us, "5.3.24", std::nullopt},
        {"RU", ru, "05.03.2024", march5},
        {"RU", ru, "5.3.2024", march5},
        {"RU", ru, "29.02.2024", EncodeDate(2024, 2, 29)},
        {"RU", ru, "29.12.1899", -1},
        {"RU", ru, "01.01.0001", EncodeDate(1, 1, 1)},
        {"RU", ru, "31.12.9999", EncodeDate(9999, 12, 31)},
        {"RU", ru, "29.02.2023", std::nullopt},
        {"RU", ru, "05.13.2024", std::nullopt},
        {"RU", ru, "0.03.2024", std::nullopt},
        {"RU", ru, "05.03.0000", std::nullopt},
        {"RU", ru, "05.03.10000", std::nullopt},
        {"RU", ru, "005.03.2024", std::nullopt},
        {"RU", ru, "05/03/2024", std::nullopt},
        {"RU", ru, "05.03.2024 12:00", std::nullopt},
        {"RU", ru, "", std::nullopt},
        {"ISO", iso, "2024-03-05", march5},
        {"ISO", iso, "2024/03/05", std::nullopt},
        {"named", named, "TUESDAY, 5 march of 2024", march5},
        {"named", named, "Someday, 5 March of 2024", std::nullopt},
        {"named", named, "Tuesday, 5 March 2024", std::nullopt},
    };
    ExpectReads(cases, TryStrToDate);
}

// The reader takes a date, a time, or a date then blanks then a time. The time is added to the
// date, and a time alone gives a value below one day.
TEST(TryStrToDateTime, ADateATimeOrBoth)
{
    const TFormatSettings us = LocaleFormatSettings(QLocale(QLocale::English, QLocale::UnitedStates));
    const TFormatSettings ru = LocaleFormatSettings(QLocale(QLocale::Russian, QLocale::Russia));
    const TDateTime march5 = EncodeDate(2024, 3, 5);
    const TextCase cases[] = {
        {"RU", ru, "05.03.2024 14:03:22", march5 + EncodeTime(14, 3, 22, 0)},
        {"RU", ru, " 05.03.2024   14:03 ", march5 + EncodeTime(14, 3, 0, 0)},
        {"RU", ru, "05.03.2024", march5},
        {"RU", ru, "14:03:22", EncodeTime(14, 3, 22, 0)},
        // Before day 0 the time counts away from zero, as the date-time is decoded.
        {"RU", ru, "29.12.1899 12:00:00", -1.5},
        {"RU", ru, "05.03.2024 25:00", std::nullopt},
        {"RU", ru, "05.03.202414:03", std::nullopt},
        {"RU", ru, "05.03.2024 x", std::nullopt},
        {"US", us, "3/5/24 2:03:22 PM", march5 + EncodeTime(14, 3, 22, 0)},
        {"US", us, "3/5/24 12:00 AM", march5},
    };
    ExpectReads(cases, TryStrToDateTime);
}

} // namespace
