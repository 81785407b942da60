#pragma once
// Text to number as the Windows run-time library reads it, independent of the process locale.

#include "base/FormatSettings.h"

#include <QString>

// A 32-bit integer: leading blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x", "X", "0x" or "0X" (up to $FFFFFFFF, taken as the 32-bit pattern: "$FFFFFFFF" is -1).
// Nothing may follow the digits. False for an empty text, a decimal value out of range or any other text.
bool TryStrToInt(QStringView text, int& value);
int StrToIntDef(QStringView text, int defaultValue);
// The same in decimal alone: the hexadecimal forms are refused.
bool TryStrToDecimalInt(QStringView text, int& value);

// A floating-point number: optional blanks, an optional sign, decimal digits with at most one of the
// format's decimal separators among them, an optional exponent ("e" or "E", an optional sign, digits),
// optional blanks, and nothing else; no thousands separators. The value is correctly rounded; a value
// too large for a double is refused, one too small reads as zero.
bool TryStrToFloat(QStringView text, double& value, const TFormatSettings& format);
