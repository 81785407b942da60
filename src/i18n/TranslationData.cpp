/*
 * Converts translation lists to and from their stored bytes. WriteTranslationData takes each
 * category that has a list and writes a header line of the category name plus "_Unicode", then the
 * entries with their line breaks escaped. Every line ends in CRLF, and all of it is UTF-16LE with
 * no byte-order mark. Reading runs the other way: DecodeTranslationData turns the bytes into text,
 * SplitTranslationLines breaks that into lines, and ParseSectionHeader tells which lines start a
 * section and whether it is the Unicode form.
 */
#include "i18n/TranslationData.h"

#include "base/Charsets.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/KeyCompare.h"

#include <QStringDecoder>

namespace i18n {
namespace {

const QString UnicodeSuffix = QStringLiteral("_Unicode");
const QString LineEnd = QStringLiteral("\r\n");

// Each UTF-16 code unit is written low byte first, so 'A' (0x0041) becomes 0x41 0x00.
void appendUtf16le(QByteArray& out, const QString& text)
{
    out.reserve(out.size() + text.size() * 2);
    for (QChar c : text) {
        out.append(static_cast<char>(c.unicode() & 0xFF));
        out.append(static_cast<char>(c.unicode() >> 8));
    }
}

} // namespace

QByteArray WriteTranslationData(const CategoryLists& lists)
{
    QByteArray out;
    for (TStringsType type : AllStringsTypes) {
        const TStrings* list = lists[static_cast<size_t>(type)];
        if (!list)
            continue;
        QString section = StringsTypeName(type) + UnicodeSuffix + LineEnd;
        for (int i = 0; i < list->Count(); ++i)
            section += EscapeLineBreaks(list->Get(i)) + LineEnd;
        appendUtf16le(out, section);
    }
    return out;
}

QString DecodeTranslationData(const QByteArray& bytes, bool storeAsUtf8)
{
    if (bytes.size() < 2)
        return {};
    QString text;
    // A zero second byte is read as UTF-16LE, as WriteTranslationData produces, whose first
    // character is below 0x100. Integer division drops an odd trailing byte.
    if (bytes[1] == '\0') {
        const qsizetype units = bytes.size() / 2;
        text.resize(units);
        for (qsizetype i = 0; i < units; ++i) {
            const auto lo = static_cast<unsigned char>(bytes[2 * i]);
            const auto hi = static_cast<unsigned char>(bytes[2 * i + 1]);
            text[i] = QChar(static_cast<char16_t>(lo | (hi << 8)));
        }
    } else if (storeAsUtf8) {
        QStringDecoder utf8(QStringDecoder::Utf8);
        text = utf8.decode(bytes);
    } else {
        return AnsiToWide(bytes);
    }
    // If decoding gives empty text, the ANSI conversion is used instead.
    return text.isEmpty() ? AnsiToWide(bytes) : text;
}

QStringList SplitTranslationLines(const QString& text)
{
    TStringList lines;
    lines.SetText(text);
    return lines.ToStringList();
}

std::optional<SectionHeader> ParseSectionHeader(const QString& line)
{
    // Every line of the data is tested: the header names are made once.
    static const std::array<std::array<QString, StringsTypeCount>, 2> headers = [] {
        std::array<std::array<QString, StringsTypeCount>, 2> names;
        for (TStringsType type : AllStringsTypes) {
            names[0][static_cast<size_t>(type)] = StringsTypeName(type);
            names[1][static_cast<size_t>(type)] = StringsTypeName(type) + UnicodeSuffix;
        }
        return names;
    }();
    // Plain names are tried before the _Unicode forms, and SameKey decides each match.
    for (size_t unicode = 0; unicode < 2; ++unicode)
        for (TStringsType type : AllStringsTypes)
            if (SameKey(line, headers[unicode][static_cast<size_t>(type)]))
                return SectionHeader{type, unicode == 1};
    return std::nullopt;
}

} // namespace i18n
