#pragma once
// Rounded decimal digits laid out in plain positional notation, the common ground of the picture
// formats ("#,##0.####") and the printf-style fixed fields ("%8.5f").

#include "base/FloatFormat.h"

#include <QChar>
#include <QString>

// The sign ("-" only when the rounded value is not zero), at least minIntDigits integer digits (zeros in
// front), thousands separated by groupSeparator unless it is the null character, then the decimal digits:
// at least minDecimals, and the further ones up to maxDecimals only while they are not trailing zeros.
// The decimal separator is written only when at least one decimal digit is. `digits` must already be
// rounded to maxDecimals.
QString LayOutDecimal(const TDecimalDigits& digits, int minIntDigits, int minDecimals, int maxDecimals,
                      QChar decimalSeparator, QChar groupSeparator = QChar());
