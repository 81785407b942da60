#pragma once
// How translation keys compare: by UTF-16 code unit with only the ASCII letters a..z folded to upper
// case, so "ids_2" equals "IDS_2" while Cyrillic letters keep their case; a prefix sorts first. Texts
// compare by code unit with case.

#include <QString>

namespace i18n {

QChar AsciiUpper(QChar c);
QString AsciiUpperCase(QStringView text);
// Negative, zero or positive.
int CompareKeys(QStringView a, QStringView b);
bool SameKey(QStringView a, QStringView b);
// How texts compare: by UTF-16 code unit, with case; negative, zero or positive.
int CompareValues(QStringView a, QStringView b);

} // namespace i18n
