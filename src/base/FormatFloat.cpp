/*
 * Writes a number through a picture pattern. PictureSpan finds the stretch of picture characters
 * outside quotes, and the integer and fraction parts of that stretch give the digit counts.
 * FloatToDecimal rounds the value to those counts, and LayOutDecimal writes the digits between the
 * text before and after the stretch, which Literal copies without its quotes. A value with too
 * many integer digits for the picture goes to the general format instead.
 */
#include "base/FormatFloat.h"

#include "base/DecimalLayout.h"
#include "base/FloatFormat.h"

#include <cmath>

namespace {

constexpr int FormatFloatPrecision = 15;
// Beyond this many integer digits the picture cannot show the value and general format is used.
constexpr int MaxPictureIntegerDigits = 18;

bool IsPictureChar(QChar c)
{
    return c == u'0' || c == u'#' || c == u'.' || c == u',';
}

// Copies literal text, dropping the quotes around quoted parts.
QString Literal(QStringView text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            // An unclosed quote runs to the end of the text; the loop's increment then steps past
            // the closing quote.
            const qsizetype close = text.indexOf(c, i + 1);
            const qsizetype end = close < 0 ? text.size() : close;
            out += text.mid(i + 1, end - i - 1);
            i = end;
        } else {
            out += c;
        }
    }
    return out;
}

// Index of the first picture character outside quotes, or -1; `last` gets the index of the last one.
qsizetype PictureSpan(QStringView pattern, qsizetype& last)
{
    qsizetype first = -1;
    last = -1;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == u'"' || c == u'\'') {
            const qsizetype close = pattern.indexOf(c, i + 1);
            i = close < 0 ? pattern.size() : close;
        } else if (IsPictureChar(c)) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    return first;
}

} // namespace

QString FormatFloat(QStringView pattern, double value, const TFormatSettings& format)
{
    if (!std::isfinite(value))
        return NonFiniteText(value);
    if (pattern.isEmpty())
        return FloatToStrF(value, TFloatFormat::General, FormatFloatPrecision, 0, format);
    qsizetype last = -1;
    const qsizetype first = PictureSpan(pattern, last);
    if (first < 0)
        return Literal(pattern);

    const QStringView picture = pattern.mid(first, last - first + 1);
    const qsizetype point = picture.indexOf(u'.');
    const QStringView integerPart = point < 0 ? picture : picture.left(point);
    const QStringView fractionPart = point < 0 ? QStringView() : picture.mid(point + 1);

    // Every digit place from the first "0" on is always written.
    const qsizetype firstZero = integerPart.indexOf(u'0');
    // In "#,##0.00" the forced part is "0", one integer digit; in "#0#" it is "0#", two.
    const QStringView forced = firstZero < 0 ? QStringView() : integerPart.mid(firstZero);
    const int minIntDigits = int(forced.count(u'0') + forced.count(u'#'));
    // The fraction always writes up to its last '0' and writes at most up to its last '0' or '#':
    // "0.0#0#" gives 3 and 4.
    const int minDecimals = int(fractionPart.lastIndexOf(u'0') + 1);
    int maxDecimals = 0;
    for (qsizetype i = 0; i < fractionPart.size(); ++i) {
        if (fractionPart[i] == u'0' || fractionPart[i] == u'#')
            maxDecimals = int(i + 1);
    }
    const bool grouped = integerPart.contains(u',');

    const TDecimalDigits digits = FloatToDecimal(value, FormatFloatPrecision, maxDecimals);
    // A value with more than 18 integer digits after rounding is written in general format with 15
    // significant digits.
    if (digits.Exponent > MaxPictureIntegerDigits)
        return FloatToStrF(value, TFloatFormat::General, FormatFloatPrecision, 0, format);
    return Literal(pattern.left(first)) +
           LayOutDecimal(digits, minIntDigits, minDecimals, maxDecimals, format.DecimalSeparator,
                         grouped ? format.ThousandSeparator : QChar()) +
           Literal(pattern.mid(last + 1));
}
