#pragma once
// Date-time values as the Windows run-time library keeps them: a double counting days since 1899-12-30
// 00:00, the fraction being the time of day. Chart X values, record times and time origins are such
// values, so that "origin + days + time of day" is plain arithmetic.

#include "base/FormatSettings.h"

#include <QString>

using TDateTime = double;

inline constexpr double HoursPerDay = 24;
inline constexpr double MinsPerDay = 24 * 60;
inline constexpr double SecsPerDay = 24 * 60 * 60;
inline constexpr double MSecsPerDay = SecsPerDay * 1000;

// Throws std::invalid_argument for a date that does not exist.
TDateTime EncodeDate(int year, int month, int day);
// Throws std::invalid_argument unless hour < 24, minute < 60, second < 60 and msec < 1000.
TDateTime EncodeTime(int hour, int minute, int second, int msec);

// The date is the whole part, the time of day the absolute fraction rounded to a millisecond (so -0.25
// is 1899-12-30 06:00, as Windows reads it). Values beyond about ±2.7 million years are clamped.
void DecodeDate(TDateTime value, int& year, int& month, int& day);
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec);

// The local date and time now.
TDateTime Now();
// Day 1 of the value's month at 00:00, the time origin of a recording.
TDateTime StartOfTheMonth(TDateTime value);

// Windows date-time patterns, letters in either case: "d" and "dd" day of month, "ddd" and "dddd" the
// format's short and long day name, "m" and "mm" month, "mmm" and "mmmm" the format's short and long
// month name, "yy" and "yyyy" year, "h" and "hh" hour (0 to 23, or 1 to 12 when the pattern has an
// "ampm" field), "n" and "nn" minutes, "s" and "ss" seconds, "z" and "zzz" milliseconds, "ampm" the
// format's AM or PM text; "/" and ":" give the format's date and time separators; text in single or
// double quotes is copied without them, and any other character as it is. A longer run of a letter is
// its longest field followed by the rest of the run.
QString FormatDateTime(QStringView pattern, TDateTime value, const TFormatSettings& format);

// A time of day "h:n", "h:n:s" or "h:n:s.z" (with the format's time and decimal separators), blanks
// around it allowed; hours 0 to 23, minutes and seconds 0 to 59, milliseconds 0 to 999. An AM or PM
// marker (the format's texts, or "AM" and "PM"; letter case aside) may stand before or after it, blanks
// between; the hours then count 1 to 12, 12 AM being midnight. The value is the fraction of a day.
bool TryStrToTime(QStringView text, TDateTime& value, const TFormatSettings& format);

// A date laid out as the format's ShortDateFormat, blanks around it allowed: day and month numbers of one
// or two digits, years of one to four (one or two digits: the year within 50 years of the current
// one), names of months and days as the format has them (letter case aside), the date separator where
// the pattern has "/", a run of blanks where it has one, its other characters as they are. The year
// lies between 1 and 9999.
bool TryStrToDate(QStringView text, TDateTime& value, const TFormatSettings& format);
// A date (TryStrToDate), a date and a time of day (TryStrToTime) after blanks, or a time of day alone.
bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& format);
