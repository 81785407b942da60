/*
 * Turns bytes into text and back. DecodeText picks the encoding from a byte-order mark, or else
 * from the caller's default. 8-bit text goes through one 256-entry table of the system ANSI code
 * page, built on first use, with a reverse hash for writing. LanguageCodePages reads such text
 * again in another charset's code page. Per charset it caches a converter and, for single-byte
 * code pages, a character-to-character table, and it falls back to converting the recovered bytes.
 */
#include "i18n/TextDecoding.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace i18n {
namespace {

// The system ANSI code page byte by byte, and back.
struct AnsiTable {
    AnsiTable() : toText(SingleByteTable(DEFAULT_CHARSET))
    {
        // Only bytes from 0x80 up are mapped back, since TextToAnsiBytes writes ASCII directly.
        // When two bytes decode to the same character, QHash::insert keeps the later byte.
        for (int byte = 0x80; byte < 256; ++byte)
            toByte.insert(toText[byte], char(byte));
    }

    std::array<char16_t, 256> toText{};
    QHash<char16_t, char> toByte; // above ASCII only
};

const AnsiTable& Ansi()
{
    static const AnsiTable table;
    return table;
}

} // namespace

DecodedText DecodeText(QByteArrayView bytes, TextEncoding withoutMark)
{
    // A mark overrides withoutMark and is cut from the text. UTF-8's three-byte mark is tested
    // first, then the two UTF-16 byte orders.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return {DecodeUnicode(QStringConverter::Utf8, bytes.sliced(3)), TextEncoding::Utf8, true};
    if (bytes.startsWith("\xFF\xFE"))
        return {DecodeUnicode(QStringConverter::Utf16LE, bytes.sliced(2)), TextEncoding::Utf16LE, true};
    if (bytes.startsWith("\xFE\xFF"))
        return {DecodeUnicode(QStringConverter::Utf16BE, bytes.sliced(2)), TextEncoding::Utf16BE, true};
    if (withoutMark == TextEncoding::Ansi)
        return {AnsiBytesToText(bytes), TextEncoding::Ansi, false};
    // Any withoutMark other than Ansi reads as UTF-8, including the UTF-16 values, which only a
    // mark selects.
    return {DecodeUnicode(QStringConverter::Utf8, bytes), TextEncoding::Utf8, false};
}

QString AnsiBytesToText(QByteArrayView bytes)
{
    const AnsiTable& table = Ansi();
    // Exactly one character per byte. The unsigned cast keeps bytes 0x80 to 0xFF from indexing
    // below zero.
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes)
        *out++ = QChar(table.toText[static_cast<unsigned char>(byte)]);
    return text;
}

QByteArray TextToAnsiBytes(QStringView text, bool* complete)
{
    const AnsiTable& table = Ansi();
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    bool all = true;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            *out++ = char(c.unicode());
            continue;
        }
        const auto found = table.toByte.constFind(c.unicode());
        // Once one character misses, all stays false. Every character still yields one byte, so
        // the output length equals the text length.
        all = all && found != table.toByte.cend();
        *out++ = found != table.toByte.cend() ? *found : '?';
    }
    if (complete)
        *complete = all;
    return bytes;
}

bool FitsAnsi(QStringView text)
{
    bool complete = true;
    TextToAnsiBytes(text, &complete);
    return complete;
}

QByteArray TextToUtf8WithMark(QStringView text)
{
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

LanguageCodePages::LanguageCodePages() = default;
LanguageCodePages::~LanguageCodePages() = default;

CodePageConverter& LanguageCodePages::Converter(int charset)
{
    // operator[] makes an empty slot on a charset's first use, and the next lines fill it.
    std::unique_ptr<CodePageConverter>& converter = m_converters[charset];
    if (!converter)
        converter = std::make_unique<CodePageConverter>(charset);
    return *converter;
}

const QHash<char16_t, char16_t>* LanguageCodePages::SingleByteTable(int charset)
{
    auto found = m_singleByte.find(charset);
    if (found != m_singleByte.end())
        return found->second.get();
    std::unique_ptr<QHash<char16_t, char16_t>> table;
    const QByteArray codePage = CodePageOfCharset(charset);
    // Only these code pages get a table. Any other charset stores a null entry, so later calls
    // skip this work and Decode goes straight to the converter.
    if (codePage.startsWith("CP125") || codePage == "MACINTOSH" || codePage == "IBM874") {
        table = std::make_unique<QHash<char16_t, char16_t>>();
        for (int byte = 0x80; byte < 0x100; ++byte) {
            // The key is what the system code page made of the byte, so 8-bit text maps straight
            // to the byte's meaning here. A decoding that is not exactly one character becomes
            // U+FFFD.
            const QString decoded = Converter(charset).ToWide(QByteArray(1, char(byte)));
            table->insert(Ansi().toText[byte], decoded.size() == 1 ? decoded[0].unicode() : u'\uFFFD');
        }
    }
    return m_singleByte.emplace(charset, std::move(table)).first->second.get();
}

QString LanguageCodePages::Decode(QStringView ansiText, int charset)
{
    // Text in the system code page is read already.
    if (CodePageOfCharset(charset) == CodePageOfCharset(DEFAULT_CHARSET))
        return ansiText.toString();
    // A single-byte code page character by character, without a conversion call per text.
    if (const QHash<char16_t, char16_t>* table = SingleByteTable(charset)) {
        QString text(ansiText.size(), Qt::Uninitialized);
        QChar* out = text.data();
        bool complete = true;
        for (const QChar c : ansiText) {
            if (c.unicode() < 0x80) {
                *out++ = c;
                continue;
            }
            const auto to = table->constFind(c.unicode());
            // A character missing from the table marks the result incomplete, so the whole text is
            // converted again below instead of being returned half-mapped.
            complete = complete && to != table->cend();
            *out++ = to != table->cend() ? QChar(*to) : c;
        }
        if (complete)
            return text;
    }
    // Multibyte code pages and incomplete tables end here: the text becomes its original bytes
    // again and is converted as a whole.
    return Converter(charset).ToWide(TextToAnsiBytes(ansiText));
}

QString LanguageCodePages::Encode(const QString& text, int charset)
{
    // The code-page bytes are stored as system-ANSI characters, so TextToAnsiBytes later gives
    // back the same bytes.
    return AnsiBytesToText(Converter(charset).FromWide(text));
}

} // namespace i18n
