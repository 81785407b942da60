#pragma once
// printf-style formatting independent of the process locale: the decimal separator is always ".", and
// values round half away from zero as the Windows C library does. Subset: "%" [flags "-", "+", " ", "0"]
// [width] ["." precision] type, with the types d and i (integer), f (fixed, default 6 decimals), e and E
// (one digit, precision decimals, the exponent's sign and at least two digits: 3.90830E-03) and s (text;
// precision = most characters); "%%" is a percent sign. Length modifiers (l, ll, h) are accepted and
// ignored. Infinities and NaN are written "+INF", "-INF", "+NAN" and "-NAN" (after the sign bit) and
// padded with blanks to the width.

#include "base/FormatArg.h"

#include <QString>

#include <initializer_list>

// Throws EConvertError when the format is malformed or an argument is missing or of the wrong kind.
QString CFormat(QStringView format, std::initializer_list<TVarRec> args);
