#pragma once
// The stored byte format of a translation component's lists ("TranslationData"): UTF-16LE without a
// byte-order mark; per list, in category order, a header line "<category>_Unicode" and one line per
// entry with its line breaks escaped; every line ended by CR LF. Reading also accepts UTF-8 (when the
// component stores UTF-8) and 8-bit text, headers without "_Unicode", and CR, LF or CR LF line ends.

#include "i18n/StringsType.h"

#include <QByteArray>
#include <QStringList>

#include <array>
#include <optional>

class TStrings;

namespace i18n {

// One list per category; null where the component has none (nothing is written for it).
using CategoryLists = std::array<const TStrings*, StringsTypeCount>;

QByteArray WriteTranslationData(const CategoryLists& lists);

// The stored bytes as text: UTF-16LE when the second byte is 0 (an odd last byte is ignored), else
// UTF-8 when storeAsUtf8, else the system ANSI code page; the ANSI code page also when the first
// decoding gives nothing. Fewer than 2 bytes give an empty text.
QString DecodeTranslationData(const QByteArray& bytes, bool storeAsUtf8);
// Split at CR LF, a lone CR or a lone LF, as a string list's text assignment splits.
QStringList SplitTranslationLines(const QString& text);

struct SectionHeader {
    TStringsType type;
    bool unicode; // written with "_Unicode"
};
// The category a line heads, compared without regard to case.
std::optional<SectionHeader> ParseSectionHeader(const QString& line);

} // namespace i18n
