/*
 * Implements TDateTime, a double counting days from 1899-12-30, through QDate Julian day numbers
 * and whole milliseconds. Split is where a value becomes a day and a time of day; DecodeDate,
 * DecodeTime and the weekday in FormatDateTime all go through it. FormatDateTime and ScanDate walk
 * a pattern the same way: quoted text through QuoteEnd, then a field of FieldLength characters
 * chosen by its lower-cased letter. TryStrToTime is a hand scanner with an optional AM/PM marker.
 * TryStrToDate wraps ScanDate, and TryStrToDateTime tries a date, then a time.
 */
#include "base/DateTime.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <span>
#include <stdexcept>

namespace {

// Julian day of 1899-12-30, day 0 of TDateTime.
constexpr qint64 DayZeroJulian = 2415019;
// Clamping to a billion days keeps the whole part within qint64 and the Julian day within what
// QDate handles.
constexpr double DayLimit = 1e9;
// The integer form, for the rounding carry in Split.
constexpr qint64 MSecsPerDayInt = 86'400'000;

// The whole day and the milliseconds into it, by the Windows rule: the fraction's absolute value is the
// time of day, whatever the sign of the value.
struct DayAndTime {
    qint64 day;
    qint64 msec;
};

// A non-finite value reads as day 0 at 00:00. For example, -0.25 truncates to day 0 with 0.25 day
// of time, 06:00. 1.9999999999 rounds to a full day of milliseconds, which carries to day 2 at
// 00:00; the negative value carries to day -2.
DayAndTime Split(TDateTime value)
{
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -DayLimit, DayLimit);
    const double whole = std::trunc(value);
    // llround rounds half away from zero.
    DayAndTime result{qint64(whole), qint64(std::llround(std::fabs(value - whole) * MSecsPerDay))};
    if (result.msec >= MSecsPerDayInt) {
        result.msec -= MSecsPerDayInt;
        result.day += value < 0 ? -1 : 1;
    }
    return result;
}

// Pads with zeros up to width; a wider number is not cut.
QString Padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

// Where the quoted text that opens at `at` closes (the pattern's end when it does not).
qsizetype QuoteEnd(QStringView pattern, qsizetype at)
{
    // Only the same quote character closes the text, so the other kind inside it is literal.
    const qsizetype close = pattern.indexOf(pattern[at], at + 1);
    return close < 0 ? pattern.size() : close;
}

bool IsQuote(QChar c)
{
    return c == u'"' || c == u'\'';
}

bool IsAmPmAt(QStringView pattern, qsizetype at)
{
    // Near the pattern's end, mid gives fewer than 4 characters and the comparison fails.
    return pattern.mid(at, 4).compare(QLatin1String("ampm"), Qt::CaseInsensitive) == 0;
}

// An "ampm" field outside quoted text: the pattern's hours then count 1 to 12.
bool HasAmPmField(QStringView pattern)
{
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        // i lands on the closing quote, and the loop's ++i moves past it, so "'ampm'" does not
        // switch to 12-hour time.
        if (IsQuote(pattern[i]))
            i = QuoteEnd(pattern, i);
        else if (IsAmPmAt(pattern, i))
            return true;
    }
    return false;
}

// The length of the field at `at`: the run of its letter, cut to the letter's longest field.
qsizetype FieldLength(QStringView pattern, qsizetype at)
{
    // Only y and z take their whole run. For example, "ddddd" gives 4, then 1 for the next call;
    // "hhh" gives 2, then 1. Any other character, separators included, is cut to runs of 2.
    const QChar letter = pattern[at].toLower();
    qsizetype run = 1;
    while (at + run < pattern.size() && pattern[at + run].toLower() == letter)
        ++run;
    if (letter == u'y' || letter == u'z')
        return run;
    return std::min<qsizetype>(run, letter == u'd' || letter == u'm' ? 4 : 2);
}

// The text at pos, when it begins with one of the names (letter case aside; the longest when several
// do): its index, pos moved past it. -1 otherwise.
int ScanName(QStringView text, qsizetype& pos, std::span<const QString> names)
{
    int found = -1;
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        const QString& name = names[i];
        // Empty names are skipped, since they would match at any position. On equal lengths the
        // earlier index is kept.
        if (!name.isEmpty() && text.mid(pos).startsWith(name, Qt::CaseInsensitive) &&
            (found < 0 || name.size() > names[found].size()))
            found = i;
    }
    if (found >= 0)
        pos += names[found].size();
    return found;
}

// One to maxDigits decimal digits at pos.
bool ScanDigits(QStringView text, qsizetype& pos, int maxDigits, int& number, int& digits)
{
    number = 0;
    digits = 0;
    // Stops after maxDigits even if more digits follow, leaving them for the next field. For
    // example, "20240" with 4 reads 2024, with pos on the final '0'.
    while (digits < maxDigits && pos < text.size() && text[pos] >= u'0' && text[pos] <= u'9') {
        number = number * 10 + (text[pos++].unicode() - u'0');
        ++digits;
    }
    return digits > 0;
}

bool ScanText(QStringView text, qsizetype& pos, QStringView expected)
{
    // The comparison is case-sensitive.
    if (!text.mid(pos).startsWith(expected))
        return false;
    pos += expected.size();
    return true;
}

// A year of one or two digits lies within 50 years of the current one, as Windows reads it.
int FullYear(int year, int digits)
{
    if (digits > 2)
        return year;
    // Reads the current date on every call. For example, in 2025 base is 1975 and the century is
    // 1900: "80" gives 1980, and "30" gives 1930, which lies before 1975 and becomes 2030. Three
    // or more digits are taken as they are.
    const int base = QDate::currentDate().year() - 50;
    year += base / 100 * 100;
    return year < base ? year + 100 : year;
}

// The date at pos laid out as the format's short date; pos moved past it.
bool ScanDate(QStringView text, qsizetype& pos, const TFormatSettings& format, TDateTime& value)
{
    // Each quoted part must appear literally. Each blank in the pattern accepts any number of
    // blanks, including none.
    const QStringView pattern = format.ShortDateFormat;
    int year = 0, month = 0, day = 0, digits = 0;
    for (qsizetype i = 0; i < pattern.size();) {
        if (IsQuote(pattern[i])) {
            const qsizetype end = QuoteEnd(pattern, i);
            if (!ScanText(text, pos, pattern.mid(i + 1, end - i - 1)))
                return false;
            i = end + 1;
            continue;
        }
        if (pattern[i] == u' ') {
            while (pos < text.size() && text[pos] == u' ')
                ++pos;
            ++i;
            continue;
        }
        const qsizetype field = FieldLength(pattern, i);
        bool scanned = true;
        switch (pattern[i].toLower().unicode()) {
        case u'd':
            if (field >= 3)
                scanned = ScanName(text, pos, field == 3 ? format.ShortDayNames : format.LongDayNames) >= 0;
            else
                scanned = ScanDigits(text, pos, 2, day, digits);
            break;
        case u'm':
            if (field >= 3) {
                // ScanName gives -1 when no name matches, so month becomes 0 and the scan fails.
                month = ScanName(text, pos, field == 3 ? format.ShortMonthNames : format.LongMonthNames) + 1;
                scanned = month > 0;
            } else {
                scanned = ScanDigits(text, pos, 2, month, digits);
            }
            break;
        case u'y':
            scanned = ScanDigits(text, pos, 4, year, digits);
            year = FullYear(year, digits);
            break;
        case u'/':
            // A run of "/" must be matched by as many date separators.
            scanned = ScanText(text, pos, QString(field, format.DateSeparator));
            break;
        default:
            // Any other character must match as it is, for example the "." or "-" of the pattern.
            scanned = ScanText(text, pos, pattern.mid(i, field));
        }
        if (!scanned)
            return false;
        i += field;
    }
    // A pattern without a year, month and day field leaves 0 there, so the date is rejected.
    if (year < 1 || year > 9999 || !QDate::isValid(year, month, day))
        return false;
    value = EncodeDate(year, month, day);
    return true;
}

} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        throw std::invalid_argument("date does not exist");
    // For example, 1900-01-01 is 2 days after day zero.
    return double(date.toJulianDay() - DayZeroJulian);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw std::invalid_argument("time does not exist");
    // For example, 12:00 is 43,200,000 ms over 86,400,000, which is 0.5. The largest sum,
    // 86,399,999, fits an int.
    return (((hour * 60 + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    // A negative value keeps its whole part as the date. For example, -1.5 is 1899-12-29.
    QDate::fromJulianDay(Split(value).day + DayZeroJulian).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    // Split keeps msec below a full day, so hour is at most 23.
    const qint64 ms = Split(value).msec;
    hour = int(ms / 3'600'000);
    minute = int(ms / 60'000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

TDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    // Local date and time, with milliseconds since local midnight as the fraction.
    return double(now.date().toJulianDay() - DayZeroJulian) + now.time().msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime StartOfTheMonth(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    // EncodeDate gives the whole day, so the time of day is dropped.
    return EncodeDate(year, month, 1);
}

QString FormatDateTime(QStringView pattern, TDateTime value, const TFormatSettings& format)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);
    const bool twelveHours = HasAmPmField(pattern);
    // The 12-hour mode is decided once for the whole pattern. For example, 0 shows 12, 13 shows 1,
    // and 12 stays 12.
    const int shownHour = twelveHours && hour % 12 == 0 ? 12 : twelveHours ? hour % 12 : hour;

    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        if (IsQuote(pattern[i])) {
            const qsizetype end = QuoteEnd(pattern, i);
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        if (IsAmPmAt(pattern, i)) {
            out += hour < 12 ? format.TimeAMString : format.TimePMString;
            i += 4;
            continue;
        }
        const qsizetype field = FieldLength(pattern, i);
        const bool two = field >= 2;
        switch (pattern[i].toLower().unicode()) {
        case u'd':
            if (field >= 3) {
                // Sunday first, as the format's names are.
                const int weekday = QDate::fromJulianDay(Split(value).day + DayZeroJulian).dayOfWeek() % 7;
                out += (field == 3 ? format.ShortDayNames : format.LongDayNames).value(weekday);
            } else {
                out += two ? Padded(day, 2) : QString::number(day);
            }
            break;
        case u'm':
            if (field >= 3)
                out += (field == 3 ? format.ShortMonthNames : format.LongMonthNames).value(month - 1);
            else
                out += two ? Padded(month, 2) : QString::number(month);
            break;
        case u'y':
            // One or two y give the year's last two digits; three or more give four digits.
            out += field <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            break;
        case u'h':
            out += two ? Padded(shownHour, 2) : QString::number(shownHour);
            break;
        case u'n':
            out += two ? Padded(minute, 2) : QString::number(minute);
            break;
        case u's':
            out += two ? Padded(second, 2) : QString::number(second);
            break;
        case u'z':
            // One or two z give the milliseconds unpadded; three or more give three digits.
            out += field >= 3 ? Padded(msec, 3) : QString::number(msec);
            break;
        case u'/':
            out += QString(field, format.DateSeparator);
            break;
        case u':':
            out += QString(field, format.TimeSeparator);
            break;
        default:
            // A run of any other character is copied as it is.
            out += pattern.mid(i, field);
        }
        i += field;
    }
    return out;
}

bool TryStrToTime(QStringView text, TDateTime& value, const TFormatSettings& format)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    auto number = [&](int& result) {
        const qsizetype first = pos;
        result = 0;
        while (pos < t.size() && t[pos] >= u'0' && t[pos] <= u'9' && pos - first < 9)
            result = result * 10 + (t[pos++].unicode() - u'0');
        return pos > first && (pos >= t.size() || t[pos] < u'0' || t[pos] > u'9');
    };
    auto skip = [&](QChar c) {
        if (pos < t.size() && t[pos] == c) {
            ++pos;
            return true;
        }
        return false;
    };
    int half = -1; // 0 AM, 1 PM, -1 no marker
    // Held by the stack, not a list: a record file reads one time a line.
    const QString markers[] = {format.TimeAMString, QStringLiteral("AM"), format.TimePMString, QStringLiteral("PM")};
    auto marker = [&] {
        while (half < 0 && pos < t.size() && t[pos] == u' ')
            ++pos;
        if (half < 0 && (half = ScanName(t, pos, markers)) >= 0) {
            half /= 2;
            while (pos < t.size() && t[pos] == u' ')
                ++pos;
        }
    };
    marker();
    int hour = 0, minute = 0, second = 0, msec = 0;
    // Seconds are optional, and milliseconds come only after seconds.
    if (!number(hour) || !skip(format.TimeSeparator) || !number(minute))
        return false;
    if (skip(format.TimeSeparator)) {
        if (!number(second))
            return false;
        // The digits after the separator are taken as a whole number of milliseconds: "10:30:15.5"
        // gives 5 ms.
        if (skip(format.DecimalSeparator) && !number(msec))
            return false;
    }
    marker();
    if (half >= 0) {
        if (hour < 1 || hour > 12)
            return false;
        // For example, 12 AM gives 0, 12 PM gives 12, and 1 PM gives 13.
        hour = hour % 12 + 12 * half;
    }
    // The whole trimmed text must be used up.
    if (pos != t.size() || hour > 23 || minute > 59 || second > 59 || msec > 999)
        return false;
    value = EncodeTime(hour, minute, second, msec);
    return true;
}

bool TryStrToDate(QStringView text, TDateTime& value, const TFormatSettings& format)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    TDateTime date = 0;
    if (!ScanDate(t, pos, format, date) || pos != t.size())
        return false;
    value = date;
    return true;
}

bool TryStrToDateTime(QStringView text, TDateTime& value, const TFormatSettings& format)
{
    const QStringView t = text.trimmed();
    qsizetype pos = 0;
    TDateTime date = 0;
    // Text that does not start with a date is read as a time of day alone.
    if (!ScanDate(t, pos, format, date))
        return TryStrToTime(t, value, format);
    TDateTime time = 0;
    // After the date, only a blank and a time may follow; TryStrToTime trims further blanks.
    if (pos < t.size() && (t[pos] != u' ' || !TryStrToTime(t.mid(pos), time, format)))
        return false;
    // Before day 0 the time of day counts away from zero, as DecodeTime reads it.
    value = date < 0 ? date - time : date + time;
    return true;
}
