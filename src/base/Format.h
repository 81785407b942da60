#pragma once
// The Windows run-time library's Format, in the subset the program uses: "%" ["-"] [width] ["." precision]
// type, with the types d (integer; precision = least digits), s (text; precision = most characters),
// f (fixed, precision decimals, default 2) and e (scientific, precision significant digits, default 15,
// "E", the exponent's sign and three digits: 1.2346E-003), letters in either case; "%%" is a percent
// sign. Numbers use the format's decimal separator and round half away from zero.

#include "base/FormatArg.h"
#include "base/FormatSettings.h"

#include <QString>

#include <initializer_list>

// Throws EConvertError when the format is malformed or an argument is missing or of the wrong kind.
QString Format(QStringView format, std::initializer_list<TVarRec> args, const TFormatSettings& settings);
