#pragma once
// The one place where the bytes of a translation file or an INI text become text: by byte-order mark
// UTF-8, UTF-16 little- or big-endian; without a mark UTF-8 when the file says so, else 8-bit text in
// the system ANSI code page, whose fields may then be read again in the code page of their language.
//
// 8-bit text is decoded without loss: a byte the system ANSI code page does not define becomes the
// control character of the same value (as Windows decodes it), so that the bytes of a field written in
// another language's code page can always be recovered and decoded in that code page.

#include "base/Charsets.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <map>
#include <memory>

namespace i18n {

enum class TextEncoding { Ansi, Utf8, Utf16LE, Utf16BE };

struct DecodedText {
    QString Text; // without the byte-order mark
    TextEncoding Encoding = TextEncoding::Ansi;
    bool ByteOrderMark = false;
};

// withoutMark: what bytes without a byte-order mark hold, Ansi or else UTF-8. Malformed UTF-8 or UTF-16
// (a cut-off unit, a lone surrogate) reads as U+FFFD.
DecodedText DecodeText(QByteArrayView bytes, TextEncoding withoutMark = TextEncoding::Ansi);

// The system ANSI code page, without loss in both directions for every byte.
QString AnsiBytesToText(QByteArrayView bytes);
// A character the code page cannot carry becomes "?" and clears *complete.
QByteArray TextToAnsiBytes(QStringView text, bool* complete = nullptr);
bool FitsAnsi(QStringView text);

// UTF-8 with its byte-order mark.
QByteArray TextToUtf8WithMark(QStringView text);

// Fields of 8-bit text (as DecodeText gave them) read in, and written to, the code page of a language's charset. Each
// charset's converters are opened on first use and kept for the life of the object.
class LanguageCodePages {
public:
    LanguageCodePages();
    ~LanguageCodePages();
    LanguageCodePages(const LanguageCodePages&) = delete;
    LanguageCodePages& operator=(const LanguageCodePages&) = delete;

    QString Decode(QStringView ansiText, int charset);
    // The text in the code page of the charset, as 8-bit text of the system ANSI code page (the bytes
    // TextToAnsiBytes writes back); a character the code page cannot carry becomes "?".
    QString Encode(const QString& text, int charset);

private:
    CodePageConverter& Converter(int charset);
    // For a single-byte code page: each character of 8-bit text above ASCII to the character its byte
    // is in that code page; null for a code page of several bytes per character.
    const QHash<char16_t, char16_t>* SingleByteTable(int charset);

    std::map<int, std::unique_ptr<CodePageConverter>> m_converters;
    std::map<int, std::unique_ptr<QHash<char16_t, char16_t>>> m_singleByte;
};

} // namespace i18n
