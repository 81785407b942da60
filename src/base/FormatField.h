#pragma once
// What Format and CFormat share in reading a "%" field.

#include <QString>

// Throws EConvertError naming the format.
[[noreturn]] void ThrowFormatError(QStringView format);

// Reads the decimal width or precision at pos (0 when there are no digits) and moves pos past it; a
// count above 10000 is refused as a format error rather than padding a field without bound.
int ReadFieldCount(QStringView format, qsizetype& pos);
