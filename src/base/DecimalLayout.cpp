/*
 * Writes rounded decimal digits in positional notation. Digit positions come from Exponent, the
 * count of integer digits, and positions outside the stored digits read as zeros. Integer digits
 * run from the highest power down, with a separator before every third. The decimals follow
 * Exponent.
 */
#include "base/DecimalLayout.h"

#include <algorithm>

QString LayOutDecimal(const TDecimalDigits& digits, int minIntDigits, int minDecimals, int maxDecimals,
                      QChar decimalSeparator, QChar groupSeparator)
{
    const int count = int(digits.Digits.size());
    // Position 0 is the first digit after "0.", so the digit of 10^k sits at Exponent - 1 - k.
    auto digitAt = [&](int position) {
        return position >= 0 && position < count ? QLatin1Char(digits.Digits[position]) : QLatin1Char('0');
    };

    const int intDigits = std::max(digits.Exponent, minIntDigits);
    QString integer;
    for (int k = intDigits - 1; k >= 0; --k) {
        integer += digitAt(digits.Exponent - 1 - k);
        if (!groupSeparator.isNull() && k > 0 && k % 3 == 0)
            integer += groupSeparator;
    }

    // For example, digits "125" with Exponent 1 (1.25), minimum 0 and maximum 4, give 2 decimals:
    // "1.25".
    int decimals = std::max(minDecimals, std::min(maxDecimals, count - digits.Exponent));
    QString fraction;
    for (int i = 0; i < decimals; ++i)
        fraction += digitAt(digits.Exponent + i);

    QString text = digits.Negative ? QStringLiteral("-") : QString();
    text += integer;
    if (!fraction.isEmpty())
        text += decimalSeparator + fraction;
    return text;
}
