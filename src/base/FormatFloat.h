#pragma once
// Picture formats for numbers as the Windows run-time library's FormatFloat reads them, in the subset the
// program uses ("0", "0.000", "0.#", "#,##0.####"): "0" is a digit always written, "#" a digit written
// only when significant, the first "." places the decimal separator, a "," anywhere in front of it asks
// for thousands separators. Text before the first and after the last of these characters is copied (in
// quotes, without them); other text between them is not supported. Sections (";") and exponents ("E+00")
// are not used by the program and not supported. At most 15 significant digits are kept, rounded half
// away from zero; a value that rounds to zero is written without a minus sign.

#include "base/FormatSettings.h"

#include <QString>

// An empty pattern writes the value in general format with 15 significant digits; a value that is not
// finite is written "INF", "-INF" or "NAN".
QString FormatFloat(QStringView pattern, double value, const TFormatSettings& format);
