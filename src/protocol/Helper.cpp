/*
 * Text helpers built on the shared number-reading and field-splitting routines. StrToDouble spots
 * infinity with a case-blind scan before handing the text to TryStrToFloat. SplitDelimited fixes
 * the double quote as the quoting character. The channel-name functions build on one another:
 * ChannelLabels on ChannelName on IntToRoman, and ParseChannelName on SplitDelimited, RomanToInt
 * and the decimal integer reader. No function keeps state between calls.
 */
#include "protocol/Helper.h"

#include "base/DelimitedFields.h"
#include "base/FormatSettings.h"
#include "base/NumberParse.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <limits>
#include <string_view>

namespace {

constexpr double Infinity = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

char16_t AsciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Whether `text` holds `word` (lower-case ASCII) at `position`, comparing ASCII letters in any case.
bool HasWordAt(QStringView text, qsizetype position, std::u16string_view word)
{
    // Also false when the word would run past the end of the text, so the loop below never indexes
    // out of range.
    if (position < 0 || text.size() - position < qsizetype(word.size()))
        return false;
    for (size_t i = 0; i < word.size(); ++i)
        if (AsciiLower(text[position + qsizetype(i)].unicode()) != word[i])
            return false;
    return true;
}

qsizetype SkipBlanks(QStringView text, qsizetype i)
{
    while (i < text.size() && text[i] == u' ')
        ++i;
    return i;
}

} // namespace

bool IsFiniteValue(double value)
{
    return std::isfinite(value);
}

double StrToDouble(const QString& text, const TFormatSettings& format)
{
    // An "inf" anywhere counts, so "1e5inf" and "Infinity" give plus infinity. Only spaces, not
    // tabs, are skipped before the "-inf" check, so "- inf" is plus infinity too.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (HasWordAt(text, i, u"inf"))
            return HasWordAt(text, SkipBlanks(text, 0), u"-inf") ? -Infinity : Infinity;
    }
    double value = NaN;
    return TryStrToFloat(text, value, format) ? value : NaN;
}

QString CommaToPoint(const QString& text)
{
    QString result = text;
    result.replace(u',', u'.');
    return result;
}

void SplitDelimited(QChar delimiter, const QString& text, QStringList& list, bool strict)
{
    // The assignment drops whatever `list` held before.
    list = SplitDelimitedFields(text, delimiter, u'"', strict);
}

int RomanDigit(QChar c)
{
    switch (c.unicode()) {
    case u'I':
        return 1;
    case u'V':
        return 5;
    case u'X':
        return 10;
    case u'L':
        return 50;
    case u'C':
        return 100;
    case u'D':
        return 500;
    case u'M':
        return 1000;
    default:
        return 0;
    }
}

int RomanToInt(const QString& text)
{
    if (text.isEmpty())
        return 0;
    auto digitAt = [&](qsizetype i) {
        const char16_t c = text[i].unicode();
        return RomanDigit(QChar(c >= u'a' && c <= u'z' ? char16_t(c - u'a' + u'A') : c));
    };
    // A long enough text of Roman digits exceeds an int: the sum saturates instead of overflowing.
    long long sum = 0;
    // Each digit is added, or subtracted when a larger one follows, and the last digit is added
    // after the loop. For "MCM", 1000 is added, then 100 is subtracted before the final M: 900 +
    // 1000 = 1900. A first character that is no Roman digit counts as 0, and reading goes on.
    long long previous = digitAt(0);
    for (qsizetype i = 1; i < text.size(); ++i) {
        const int digit = digitAt(i);
        if (digit == 0)
            break;
        sum += previous >= digit ? previous : -previous;
        previous = digit;
    }
    return int(std::clamp<long long>(sum + previous, INT_MIN, INT_MAX));
}

QString IntToRoman(unsigned value)
{
    static const char* const numerals[] = {"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    // Only 1 to 10 have a numeral, so ChannelName gives ".3" for module 0 or 11.
    if (value < 1 || value > 10)
        return {};
    return QString::fromLatin1(numerals[value - 1]);
}

QString ChannelName(unsigned module, unsigned channel)
{
    return IntToRoman(module) + u'.' + QString::number(channel);
}

bool ParseChannelName(const QString& text, unsigned& module, unsigned& channel)
{
    QStringList fields;
    SplitDelimited(u'.', text, fields, false);
    if (fields.size() < 2)
        return false;
    // A negative sum or channel wraps to a large unsigned value, which the range check rejects.
    // Lower case and non-standard forms pass: "iiii.2" is module 4.
    const auto parsedModule = static_cast<unsigned>(RomanToInt(fields[0]));
    // The channel is written in decimal: "I.$3" and "I.0x3" name no channel.
    int channelNumber = 0;
    if (!TryStrToDecimalInt(fields[1], channelNumber))
        return false;
    const auto parsedChannel = static_cast<unsigned>(channelNumber);
    if (parsedModule < 1 || parsedModule > 4 || parsedChannel < 1 || parsedChannel > 3)
        return false;
    module = parsedModule;
    channel = parsedChannel;
    return true;
}

QStringList ChannelLabels()
{
    QStringList labels;
    // Module is the outer loop, and each channel gives its V label before its T label. This order
    // is what the label index formula depends on.
    for (unsigned module = 1; module <= 4; ++module) {
        for (unsigned channel = 1; channel <= 3; ++channel) {
            const QString name = ChannelName(module, channel);
            labels << name + QStringLiteral(".V") << name + QStringLiteral(".T");
        }
    }
    return labels;
}
