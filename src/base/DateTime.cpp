#include "base/DateTime.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

// Julian day of 1899-12-30, day 0 of TDateTime.
constexpr qint64 DayZeroJulian = 2415019;
constexpr double DayLimit = 1e9;
constexpr qint64 MSecsPerDayInt = 86'400'000;

// The whole day and the milliseconds into it, by the Windows rule: the fraction's absolute value is the
// time of day, whatever the sign of the value.
struct DayAndTime {
    qint64 day;
    qint64 msec;
};

DayAndTime Split(TDateTime value)
{
    if (!std::isfinite(value))
        value = 0;
    value = std::clamp(value, -DayLimit, DayLimit);
    const double whole = std::trunc(value);
    DayAndTime result{qint64(whole), qint64(std::llround(std::fabs(value - whole) * MSecsPerDay))};
    if (result.msec >= MSecsPerDayInt) {
        result.msec -= MSecsPerDayInt;
        result.day += value < 0 ? -1 : 1;
    }
    return result;
}

QString Padded(int number, int width)
{
    return QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
}

} // namespace

TDateTime EncodeDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    if (!date.isValid())
        throw std::invalid_argument("date does not exist");
    return double(date.toJulianDay() - DayZeroJulian);
}

TDateTime EncodeTime(int hour, int minute, int second, int msec)
{
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw std::invalid_argument("time does not exist");
    return (((hour * 60 + minute) * 60 + second) * 1000 + msec) / MSecsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day)
{
    QDate::fromJulianDay(Split(value).day + DayZeroJulian).getDate(&year, &month, &day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& msec)
{
    const qint64 ms = Split(value).msec;
    hour = int(ms / 3'600'000);
    minute = int(ms / 60'000 % 60);
    second = int(ms / 1000 % 60);
    msec = int(ms % 1000);
}

TDateTime Now()
{
    const QDateTime now = QDateTime::currentDateTime();
    return double(now.date().toJulianDay() - DayZeroJulian) + now.time().msecsSinceStartOfDay() / MSecsPerDay;
}

TDateTime StartOfTheMonth(TDateTime value)
{
    int year = 0, month = 0, day = 0;
    DecodeDate(value, year, month, day);
    return EncodeDate(year, month, 1);
}

QString FormatDateTime(QStringView pattern, TDateTime value, const TFormatSettings& format)
{
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, msec = 0;
    DecodeDate(value, year, month, day);
    DecodeTime(value, hour, minute, second, msec);

    QString out;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? pattern.size() : close;
            out += pattern.mid(i + 1, end - i - 1);
            i = end + 1;
            continue;
        }
        const QChar letter = c.toLower();
        qsizetype run = 1;
        while (i + run < pattern.size() && pattern[i + run].toLower() == letter)
            ++run;
        const qsizetype field = letter == u'y' || letter == u'z' ? run : std::min<qsizetype>(run, 2);
        const bool two = field >= 2;
        switch (letter.unicode()) {
        case u'd':
            out += two ? Padded(day, 2) : QString::number(day);
            break;
        case u'm':
            out += two ? Padded(month, 2) : QString::number(month);
            break;
        case u'y':
            out += field <= 2 ? Padded(year % 100, 2) : Padded(year, 4);
            break;
        case u'h':
            out += two ? Padded(hour, 2) : QString::number(hour);
            break;
        case u'n':
            out += two ? Padded(minute, 2) : QString::number(minute);
            break;
        case u's':
            out += two ? Padded(second, 2) : QString::number(second);
            break;
        case u'z':
            out += field >= 3 ? Padded(msec, 3) : QString::number(msec);
            break;
        case u'/':
            out += QString(field, format.DateSeparator);
            break;
        case u':':
            out += QString(field, format.TimeSeparator);
            break;
        default:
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
    int hour = 0, minute = 0, second = 0, msec = 0;
    if (!number(hour) || !skip(format.TimeSeparator) || !number(minute))
        return false;
    if (skip(format.TimeSeparator)) {
        if (!number(second))
            return false;
        if (skip(format.DecimalSeparator) && !number(msec))
            return false;
    }
    if (pos != t.size() || hour > 23 || minute > 59 || second > 59 || msec > 999)
        return false;
    value = EncodeTime(hour, minute, second, msec);
    return true;
}
