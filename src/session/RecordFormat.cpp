/*
 * Reads record lines as std::string_view fields. A line is split on ';', classified by its first
 * field, and then its day, time of day and values are decoded. Each decoder first tries a
 * hand-written path for the exact forms the program writes. Anything else falls back to the shared
 * TryStrToInt, TryStrToTime and TryStrToFloat routines with PointFormat. Channel labels are
 * compared against a table built once from ChannelLabels().
 */
#include "session/RecordFormat.h"

#include "base/DateTime.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "protocol/Helper.h"

#include <QString>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace RecordFormat {
namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only the text side is lowered, so `word` must be given in lower case; the comparison is
// ASCII-only and does not depend on the locale.
bool HasWordAt(Field text, size_t at, std::string_view word)
{
    if (at + word.size() > text.size())
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (Lower(text[at + i]) != word[i])
            return false;
    return true;
}

// The text's characters up to the first and from the last that is not a blank or a control character.
Field Trimmed(Field text)
{
    size_t first = 0;
    size_t last = text.size();
    // The unsigned comparison keeps bytes of multi-byte UTF-8 characters (0x80 and above) from
    // being taken for control characters and trimmed.
    while (first < last && static_cast<unsigned char>(text[first]) <= ' ')
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= ' ')
        --last;
    return text.substr(first, last - first);
}

size_t SkipBlanks(Field text, size_t at)
{
    // Only spaces are skipped here, unlike Trimmed, which also drops tabs and control characters.
    while (at < text.size() && text[at] == ' ')
        ++at;
    return at;
}

// The digits after the decimal point of a number's text; 0 without a point.
size_t Decimals(Field text)
{
    const size_t point = text.find('.');
    if (point == Field::npos)
        return 0;
    size_t end = point + 1;
    // For example, "1.23400" gives 5, "7" gives 0 and "3." gives 0.
    while (end < text.size() && IsDigit(text[end]))
        ++end;
    return end - point - 1;
}

QString ToQString(Field field)
{
    return QString::fromUtf8(field.data(), static_cast<qsizetype>(field.size()));
}

const std::array<std::string, 24>& Labels()
{
    // Built on the first call only; initialisation of a function-local static is thread-safe, so
    // concurrent readers share one table.
    static const std::array<std::string, 24> labels = [] {
        std::array<std::string, 24> result;
        const QStringList names = ChannelLabels();
        for (size_t i = 0; i < result.size(); ++i)
            result[i] = names.value(static_cast<int>(i)).toStdString();
        return result;
    }();
    return labels;
}

} // namespace

void SplitFields(std::string_view line, std::vector<Field>& fields)
{
    fields.clear();
    // An empty line yields no fields, which KindOf reports as Empty.
    if (line.empty())
        return;
    size_t start = 0;
    for (;;) {
        // After a trailing ';', start equals the line's size, the search covers zero bytes, and a
        // final empty field is pushed; for example, ";" yields two empty fields.
        const auto* semicolon = static_cast<const char*>(std::memchr(line.data() + start, ';', line.size() - start));
        if (!semicolon) {
            fields.push_back(line.substr(start));
            return;
        }
        const auto end = static_cast<size_t>(semicolon - line.data());
        fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
}

LineKind KindOf(const std::vector<Field>& fields)
{
    if (fields.empty())
        return LineKind::Empty;
    // A single field is never a header or malformed, so a line holding just ">" is classified as
    // Data.
    if (fields.size() > 1) {
        if (fields[0].empty())
            return LineKind::Malformed;
        if (fields[0][0] == '>')
            return LineKind::Header;
    }
    return LineKind::Data;
}

int FindChannelLabel(Field label)
{
    const auto& labels = Labels();
    for (size_t i = 0; i < labels.size(); ++i)
        if (labels[i] == label)
            return static_cast<int>(i);
    return -1;
}

bool ParseHeaderLine(const std::vector<Field>& fields, std::vector<int>& rows)
{
    rows.clear();
    // Fields 0 and 1 (the '>' marker and the start time) are skipped unread, and each label is
    // trimmed before the exact match.
    for (size_t i = 2; i < fields.size(); ++i) {
        const int index = FindChannelLabel(Trimmed(fields[i]));
        if (index < 0)
            return false;
        rows.push_back(index + 1);
    }
    return true;
}

bool ParseDataLine(const std::vector<Field>& fields, double origin, double& x, std::vector<double>& values)
{
    values.clear();
    int day = 0;
    double time = 0;
    if (fields.size() < 3 || !ParseDay(fields[0], day) || !ParseTimeOfDay(fields[1], time))
        return false;
    // Day 1 is the origin itself; for example, day 3 at 12:00:00 gives origin + 2.5.
    x = origin + (day - 1.0) + time;
    for (size_t i = 2; i < fields.size(); ++i)
        values.push_back(ParseValue(fields[i]));
    return true;
}

bool LastValueCutShort(const std::vector<Field>& fields, const std::vector<Field>& above)
{
    if (fields.empty())
        return false;
    const Field last = fields.back();
    // A last value of nothing but blanks counts as cut, whatever the line above holds.
    if (Trimmed(last).empty())
        return true;
    // A word ("-NAN", "+INF") cut short reads as no number, as it did whole.
    if (!std::isfinite(ParseValue(last)))
        return false;
    Field reference;
    // With fewer than four fields there is no neighbouring value on the line, so the reference
    // stays a default Field; it holds no digit, reads as NaN, and the result is false.
    if (above.size() == fields.size())
        reference = above.back();
    else if (fields.size() > 3)
        reference = fields[fields.size() - 2];
    // For example, last "20.5" against reference "20.51234": 1 decimal is fewer than 5, so the
    // value counts as cut short.
    return std::isfinite(ParseValue(reference)) && Decimals(last) < Decimals(reference);
}

bool ParseDay(Field field, int& day)
{
    size_t at = SkipBlanks(field, 0);
    const bool negative = at < field.size() && field[at] == '-';
    if (at < field.size() && (field[at] == '-' || field[at] == '+'))
        ++at;
    const size_t digits = field.size() - at;
    // Nine digits cannot overflow int (999999999 is below 2^31). Trailing blanks or a tenth digit
    // send the field to TryStrToInt.
    if (digits >= 1 && digits <= 9) {
        int value = 0;
        bool plain = true;
        for (size_t i = at; i < field.size() && plain; ++i) {
            plain = IsDigit(field[i]);
            value = value * 10 + (field[i] - '0');
        }
        if (plain) {
            day = negative ? -value : value;
            return true;
        }
    }
    return TryStrToInt(ToQString(field), day);
}

bool ParseTimeOfDay(Field field, double& time)
{
    const auto two = [&](size_t at) { return (field[at] - '0') * 10 + (field[at + 1] - '0'); };
    // Only the exact eight-character form takes the fast path. For example, "14:03:22" gives
    // ((14*60+3)*60+22)*1000 = 50602000 milliseconds, divided by MSecsPerDay.
    if (field.size() == 8 && field[2] == ':' && field[5] == ':' && IsDigit(field[0]) && IsDigit(field[1]) &&
        IsDigit(field[3]) && IsDigit(field[4]) && IsDigit(field[6]) && IsDigit(field[7])) {
        const int hour = two(0);
        const int minute = two(3);
        const int second = two(6);
        // Out-of-range parts such as "24:00:00" are refused here and not handed to the fallback.
        if (hour > 23 || minute > 59 || second > 59)
            return false;
        time = (((hour * 60 + minute) * 60 + second) * 1000) / MSecsPerDay;
        return true;
    }
    return TryStrToTime(ToQString(field), time, PointFormat);
}

double ParseValue(Field field)
{
    // Any "inf" anywhere in the field, in any case, wins over number parsing. The result is
    // negative only when "-inf" starts right after the leading spaces.
    for (size_t i = 0; i + 3 <= field.size(); ++i) {
        if (HasWordAt(field, i, "inf"))
            return HasWordAt(field, SkipBlanks(field, 0), "-inf") ? -Infinity : Infinity;
    }
    // The written form: blanks, a sign, digits, a point and digits, blanks.
    size_t at = SkipBlanks(field, 0);
    size_t numberStart = at;
    if (at < field.size() && (field[at] == '-' || field[at] == '+')) {
        // numberStart includes a '-' so from_chars sees it, but skips a '+', which from_chars does
        // not accept.
        numberStart = field[at] == '-' ? at : at + 1;
        ++at;
    }
    const size_t digitsStart = at;
    while (at < field.size() && IsDigit(field[at]))
        ++at;
    bool plain = at > digitsStart;
    if (plain && at < field.size() && field[at] == '.') {
        ++at;
        while (at < field.size() && IsDigit(field[at]))
            ++at;
    }
    const size_t numberEnd = at;
    // The plain form needs at least one digit before any point, nothing but spaces after the
    // number, and at most 30 characters of digits and point; for example, ".5" and "1e5" are not
    // plain.
    plain = plain && SkipBlanks(field, at) == field.size() && numberEnd - digitsStart <= 30;
    // Up to 15 digits make a whole number a double holds exactly; divided by an exact power of ten it
    // is the correctly rounded value of the text, as from_chars gives it.
    if (plain && numberEnd - digitsStart <= 15) {
        static constexpr double PowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
        int64_t whole = 0;
        int fraction = -1;
        for (size_t i = digitsStart; i < numberEnd; ++i) {
            if (field[i] == '.') {
                fraction = 0;
            } else {
                whole = whole * 10 + (field[i] - '0');
                // fraction is -1 before the point, 0 at it, and then counts the digits after it.
                // For example, "20.51234" gives whole 2051234 and fraction 5, so 2051234 / 1e5.
                fraction += fraction >= 0;
            }
        }
        const double value = double(whole) / PowersOfTen[std::max(fraction, 0)];
        // A '-' sign on a zero value gives -0.0.
        return field[numberStart] == '-' ? -value : value;
    }
    if (plain) {
        double value = 0;
        // Plain numbers of 16 to 30 characters go to from_chars, which rounds correctly.
        const auto [end, error] = std::from_chars(field.data() + numberStart, field.data() + numberEnd, value);
        if (error == std::errc() && end == field.data() + numberEnd)
            return value;
    }
    // Without a digit nothing reads as a number ("+NAN", "-NAN", blanks).
    if (std::none_of(field.begin(), field.end(), IsDigit))
        return NaN;
    double value = NaN;
    return TryStrToFloat(ToQString(field), value, PointFormat) ? value : NaN;
}

} // namespace RecordFormat
