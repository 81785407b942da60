/*
 * Parses integers and floating-point numbers character by character, so the result depends only on
 * the text and the format passed in. ParseInt accumulates the magnitude in 64 bits and checks the
 * 32-bit range after each digit. Floating-point text is rewritten as plain ASCII for
 * std::from_chars, while the parser tracks the exponent of the leading digit to tell an overflow
 * from an underflow.
 */
#include "base/NumberParse.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <string>

namespace {

bool IsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

int HexDigit(QChar c)
{
    if (IsDigit(c))
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

qsizetype SkipBlanks(QStringView text, qsizetype pos)
{
    // Only the space character counts as a blank; a leading tab makes the text fail.
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    return pos;
}

bool ParseInt(QStringView text, int& value, bool hexAllowed)
{
    qsizetype pos = SkipBlanks(text, 0);
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-'))
        negative = text[pos++] == u'-';

    bool hex = false;
    // A lone "$", "x" or "X" also marks hexadecimal, after the sign: "-$10" is -16 and "x1F" is
    // 31.
    if (hexAllowed && pos < text.size() && (text[pos] == u'$' || text[pos] == u'x' || text[pos] == u'X')) {
        hex = true;
        ++pos;
    } else if (hexAllowed && pos + 1 < text.size() && text[pos] == u'0' &&
               (text[pos + 1] == u'x' || text[pos + 1] == u'X')) {
        hex = true;
        pos += 2;
    }
    // An empty text, or a sign or prefix with no digits after it, is refused here.
    if (pos >= text.size())
        return false;

    std::uint64_t magnitude = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = hex ? HexDigit(text[pos]) : (IsDigit(text[pos]) ? text[pos].unicode() - u'0' : -1);
        if (digit < 0)
            return false;
        magnitude = magnitude * (hex ? 16 : 10) + std::uint64_t(digit);
        // Checked after every digit, so the 64-bit magnitude cannot overflow. Decimal allows
        // 2147483648 so that "-2147483648" reads; its positive form is refused below.
        if (magnitude > (hex ? 0xFFFFFFFFull : 0x80000000ull))
            return false;
    }
    if (hex) {
        // Hexadecimal is a bit pattern: "$FFFFFFFF" gives -1, and "-$1" becomes 0xFFFFFFFF, also
        // -1.
        const auto bits = std::uint32_t(negative ? 0u - std::uint32_t(magnitude) : std::uint32_t(magnitude));
        value = std::int32_t(bits);
        return true;
    }
    if (!negative && magnitude > 0x7FFFFFFFull)
        return false;
    // The negation is done in 64 bits, where 2147483648 fits.
    value = negative ? int(-std::int64_t(magnitude)) : int(magnitude);
    return true;
}

} // namespace

bool TryStrToInt(QStringView text, int& value)
{
    return ParseInt(text, value, true);
}

bool TryStrToDecimalInt(QStringView text, int& value)
{
    return ParseInt(text, value, false);
}

int StrToIntDef(QStringView text, int defaultValue)
{
    int value = 0;
    return TryStrToInt(text, value) ? value : defaultValue;
}

bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& format)
{
    // Rewritten as a plain ASCII number so that std::from_chars (locale-independent, correctly
    // rounded) does the conversion.
    std::string number;
    qsizetype pos = SkipBlanks(text, 0);
    if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
        if (text[pos] == u'-')
            number += '-';
        ++pos;
    }
    // Decimal exponent of the first significant digit, to tell overflow from underflow.
    long long leadExponent = 0;
    bool significant = false;
    bool digits = false;
    bool separator = false;
    for (; pos < text.size(); ++pos) {
        if (IsDigit(text[pos])) {
            number += char(text[pos].unicode());
            digits = true;
            if (!significant && text[pos] != u'0')
                significant = true;
            // "123.4" gives leadExponent 3; "0.005" gives -2, one step for each zero after the
            // separator before the 5.
            if (significant && !separator)
                ++leadExponent;
            else if (!significant && separator)
                --leadExponent;
        } else if (text[pos] == format.DecimalSeparator && !separator) {
            number += '.';
            separator = true;
        } else {
            break;
        }
    }
    if (!digits)
        return false;
    long long exponent = 0;
    if (pos < text.size() && (text[pos] == u'e' || text[pos] == u'E')) {
        number += 'e';
        ++pos;
        bool negative = false;
        if (pos < text.size() && (text[pos] == u'+' || text[pos] == u'-')) {
            negative = text[pos] == u'-';
            number += char(text[pos++].unicode());
        }
        const qsizetype first = pos;
        for (; pos < text.size() && IsDigit(text[pos]); ++pos) {
            number += char(text[pos].unicode());
            // Capped at one billion so that a long run of exponent digits cannot overflow the sum;
            // from_chars still gets every digit.
            exponent = std::min(exponent * 10 + (text[pos].unicode() - u'0'), 1'000'000'000LL);
        }
        if (pos == first)
            return false;
        if (negative)
            exponent = -exponent;
    }
    // Only blanks may follow the number.
    if (SkipBlanks(text, pos) != text.size())
        return false;

    double result = 0;
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), result);
    if (error == std::errc::result_out_of_range) {
        // On out of range, the sign of the decimal exponent estimate decides: "1e400" has 1 + 400
        // > 0 and is refused, while "1e-400" has 1 - 400 and reads as a zero of the text's sign.
        if (leadExponent + exponent > 0)
            return false;
        result = number.front() == '-' ? -0.0 : 0.0;
    } else if (error != std::errc() || end != number.data() + number.size()) {
        return false;
    }
    value = result;
    return true;
}
