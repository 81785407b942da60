/*
 * Turns a double into text in the fixed, exponent or general style, with its own decimal rounding.
 * FloatToDecimal takes the leading digits of the value's exact decimal expansion from
 * TruncatedDigits, which reads them out of std::to_chars, and rounds them half away from zero into
 * a TDecimalDigits record. FixedText, ExponentText and GeneralText each lay that record out with
 * the given separator and share AppendExponent for the "E" part. FloatToStrF answers non-finite
 * values through NonFiniteText, clamps its counts and picks the layout.
 */
#include "base/FloatFormat.h"

#include "base/FormatSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// The longest exact decimal expansion of a double has 767 significant digits; asking for more gives the
// exact expansion followed by zeros.
constexpr int ExactDigitCount = 800;
// Extra digits asked for beyond the ones kept: a rounding carry in them cannot reach the kept digits
// unless all of them come out as zeros, which sends us to the exact expansion.
constexpr int GuardDigitCount = 9;

// The first `count` digits of the exact decimal expansion of `magnitude` (finite, above zero), cut off
// without rounding, and the decimal exponent e with magnitude = d.ddd x 10^e.
void TruncatedDigits(double magnitude, int count, char* out, int& exponent10)
{
    std::array<char, ExactDigitCount + 16> buffer;
    auto scientific = [&](int fractionDigits) {
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude,
                                          std::chars_format::scientific, fractionDigits);
        // Layout: d '.' fraction 'e' sign exponent.
        out[0] = buffer[0];
        std::copy_n(buffer.data() + 2, count - 1, out + 1);
        const char* sign = std::find(buffer.data(), result.ptr, 'e') + 1;
        std::from_chars(sign + 1, result.ptr, exponent10);
        if (*sign == '-')
            exponent10 = -exponent10;
        return buffer.data() + 2; // the fraction digits
    };
    const char* fraction = scientific(count - 1 + GuardDigitCount);
    const char* guard = fraction + count - 1;
    // Guard digits that are all zeros may come from a carry out of a run of nines, so the digits
    // are read again from the exact expansion, which overwrites out and exponent10.
    if (std::all_of(guard, guard + GuardDigitCount, [](char c) { return c == '0'; }))
        scientific(ExactDigitCount);
}

// Positions 0 to Exponent-1 are the integer digits and exactly `decimals` follow, with '0' outside
// the held digits: Digits "5" with Exponent -1 and 3 decimals gives "0.050".
QString FixedText(const TDecimalDigits& d, int decimals, QChar separator)
{
    QString text;
    if (d.Negative)
        text += u'-';
    const int digitCount = int(d.Digits.size());
    auto digitAt = [&](int position) { // position 0 is the first digit after "0."
        return position >= 0 && position < digitCount ? QLatin1Char(d.Digits[position]) : QLatin1Char('0');
    };
    if (d.Exponent <= 0)
        text += u'0';
    for (int i = 0; i < d.Exponent; ++i)
        text += digitAt(i);
    if (decimals > 0) {
        text += separator;
        for (int i = 0; i < decimals; ++i)
            text += digitAt(d.Exponent + i);
    }
    return text;
}

// -3 with 3 digits and plusSign gives "E-003"; 12 with 0 digits and no plusSign gives "E12".
void AppendExponent(QString& text, int exponent, int minDigits, bool plusSign)
{
    text += u'E';
    if (exponent < 0)
        text += u'-';
    else if (plusSign)
        text += u'+';
    const QString number = QString::number(std::abs(exponent));
    text += QString(std::max<qsizetype>(0, minDigits - number.size()), u'0') + number;
}

QString ExponentText(const TDecimalDigits& d, int precision, int exponentDigits, QChar separator)
{
    QString text;
    if (d.Negative)
        text += u'-';
    // Digits never has more than precision characters, so zeros fill the mantissa to exactly
    // precision digits; a zero value has no digits and writes zeros with exponent 0.
    const std::string mantissa = d.Digits + std::string(precision - d.Digits.size(), '0');
    text += QLatin1Char(mantissa[0]);
    if (precision > 1) {
        text += separator;
        text += QString::fromLatin1(mantissa.data() + 1, precision - 1);
    }
    AppendExponent(text, d.Digits.empty() ? 0 : d.Exponent - 1, exponentDigits, true);
    return text;
}

QString GeneralText(const TDecimalDigits& d, int precision, int exponentDigits, QChar separator)
{
    if (d.Digits.empty())
        return QStringLiteral("0");
    QString text;
    if (d.Negative)
        text += u'-';
    const QString digits = QString::fromLatin1(d.Digits.data(), qsizetype(d.Digits.size()));
    // Scientific when the integer part needs more than precision digits or the value is below
    // 0.0001: Digits "1234" with Exponent -4 (0.00001234) gives "1.234E-5" when no exponent width
    // is asked.
    if (d.Exponent > precision || d.Exponent < -3) {
        text += digits[0];
        if (digits.size() > 1)
            text += separator + digits.mid(1);
        AppendExponent(text, d.Exponent - 1, exponentDigits, false);
    } else if (d.Exponent <= 0) {
        text += QLatin1Char('0') + QString(separator) + QString(-d.Exponent, u'0') + digits;
    } else {
        text += digits.left(d.Exponent) + QString(std::max<qsizetype>(0, d.Exponent - digits.size()), u'0');
        if (digits.size() > d.Exponent)
            text += separator + digits.mid(d.Exponent);
    }
    return text;
}

} // namespace

TDecimalDigits FloatToDecimal(double value, int precision, int decimals)
{
    TDecimalDigits result;
    if (!std::isfinite(value) || value == 0)
        return result;
    precision = std::clamp(precision, 1, MaxFloatPrecision);

    std::array<char, MaxFloatPrecision + 1> exact;
    int exponent10 = 0;
    // One digit past the precision is fetched, so exact[keep] is always there as the rounding
    // digit, keep never being above precision.
    TruncatedDigits(std::fabs(value), precision + 1, exact.data(), exponent10);
    int exponent = exponent10 + 1;

    // Long long because decimals defaults to INT_MAX. A negative limit rounds to zero (0.0004 with
    // 2 decimals), while a limit of 0 can still round up one unit: 0.006 with 2 decimals keeps no
    // digits, sees '6' and becomes 0.01.
    const long long keepLimit = std::min<long long>(precision, static_cast<long long>(exponent) + decimals);
    if (keepLimit < 0)
        return result;
    const int keep = int(keepLimit);
    std::string digits(exact.data(), keep);
    // The digits are an exact truncation, so a rounding digit of 5 or more means at least half a
    // unit: 0.125, exact in binary, with 2 decimals keeps "12", sees '5' and gives 0.13.
    if (exact[keep] >= '5') {
        int i = keep - 1;
        while (i >= 0 && digits[i] == '9')
            digits[i--] = '0';
        if (i >= 0) {
            ++digits[i];
        } else {
            // A carry out of all nines adds a leading 1 and an integer place: 9.96 at precision 2
            // becomes "00", then "100" with Exponent 2, which the strip below turns into "1", that
            // is 10.
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    if (digits.empty())
        return result;
    result.Digits = std::move(digits);
    result.Exponent = exponent;
    result.Negative = value < 0;
    return result;
}

QString NonFiniteText(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    return {};
}

QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    precision = std::clamp(precision, 1, MaxFloatPrecision);
    const QChar separator = settings.DecimalSeparator;
    switch (format) {
    case TFloatFormat::Fixed: {
        digits = std::clamp(digits, 0, 18);
        const TDecimalDigits d = FloatToDecimal(value, precision, digits);
        // 1e20 at precision 15 rounds to Digits "1" with Exponent 21, more integer digits than
        // precision, so it is written "1E20".
        if (d.Exponent > precision)
            return GeneralText(d, precision, 0, separator);
        return FixedText(d, digits, separator);
    }
    case TFloatFormat::Exponent:
        return ExponentText(FloatToDecimal(value, precision), precision, std::clamp(digits, 0, 4), separator);
    case TFloatFormat::General:
        break;
    }
    return GeneralText(FloatToDecimal(value, precision), precision, std::clamp(digits, 0, 4), separator);
}
