#pragma once
// Floating-point numbers written the way the Windows run-time library writes them. Instrument commands,
// stored files and the user's screen all expect exactly those texts, so every number the program writes
// goes through here: the value is rounded half away from zero on its exact binary value (never through
// printf, whose result depends on the C library and the process locale), then laid out in the fixed,
// exponent or general style.

#include <QString>

#include <climits>
#include <string>

struct TFormatSettings;

enum class TFloatFormat {
    General,  // shortest of fixed and scientific, P significant digits, no trailing zeros
    Exponent, // d.ddddE+dd: P significant digits, at least D exponent digits (0 to 4)
    Fixed,    // exactly D decimals (0 to 18); scientific (general) when more than P integer digits
};

// The most significant digits the formatter produces; a double needs 17 to be read back unchanged.
inline constexpr int MaxFloatPrecision = 18;
inline constexpr int NoDecimalLimit = INT_MAX;

// A finite value rounded to decimal digits: |value| = 0.Digits x 10^Exponent. Digits holds '0'..'9' with
// no trailing zeros; a value that rounds to zero has no digits, Exponent 0 and Negative false.
struct TDecimalDigits {
    std::string Digits;
    int Exponent = 0;
    bool Negative = false;
};

// Rounds `value` half away from zero to at most `precision` significant digits (clamped to 1 ..
// MaxFloatPrecision) and at most `decimals` digits after the decimal point (a negative count rounds to
// tens, hundreds...). A value that is not finite gives no digits: test it with NonFiniteText first.
TDecimalDigits FloatToDecimal(double value, int precision, int decimals = NoDecimalLimit);

// "INF", "-INF" or "NAN" (whatever the sign of the NaN) for a value that is not finite, else empty.
QString NonFiniteText(double value);

// `precision` is clamped to 1 .. MaxFloatPrecision. Only the decimal separator of `settings` is used.
QString FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
