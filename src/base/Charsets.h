#pragma once
// Windows font charsets as the translation data name them ("RUSSIAN_CHARSET"), their code pages, and
// the conversions of 8-bit text. Linux has no system ANSI code page: windows-1252 stands in for it.
// Bytes a code page does not define become U+FFFD (except through SingleByteToWide); characters it cannot
// carry become '?'.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringConverter>

#include <array>
#include <memory>
#include <optional>

namespace i18n {

constexpr int ANSI_CHARSET = 0;
constexpr int DEFAULT_CHARSET = 1;
constexpr int RUSSIAN_CHARSET = 204;

// The code of a charset name, compared exactly; DEFAULT_CHARSET for any other name.
int CharsetFromName(const QString& name);
// The code of one of the 19 charset names; none for any other name.
std::optional<int> CharsetCode(const QString& name, Qt::CaseSensitivity cs);
// The name of one of the 19 charset codes ("RUSSIAN_CHARSET"); empty for any other code.
QString CharsetName(int code);
// The iconv name of the code page Windows gives a charset; the system ANSI code page when none.
QByteArray CodePageOfCharset(int charset);

QString AnsiToWideByCharset(const QByteArray& bytes, int charset);
QByteArray WideToAnsiByCharset(const QString& text, int charset);
// The system ANSI code page.
QString AnsiToWide(const QByteArray& bytes);
QByteArray WideToAnsi(const QString& text);

// The character of every byte of a single-byte code page; a byte the code page leaves undefined stands
// for the character of the same number (0x81 for U+0081), as Windows reads it, so that no byte is lost.
std::array<char16_t, 256> SingleByteTable(int charset);
// Text of a single-byte code page, one character per byte by that table: never U+FFFD.
QString SingleByteToWide(QByteArrayView bytes, int charset);

// UTF-8 or UTF-16 text as a file holds it after its byte-order mark: a mark after that one is a character
// of the text, and what is malformed (a cut-off sequence or unit, a surrogate without its partner) reads
// as U+FFFD, so that the text encodes and reads back as it is.
QString DecodeUnicode(QStringConverter::Encoding encoding, QByteArrayView bytes);

// One charset's conversions with the code-page converters opened once, for converting many texts in a
// row (the functions above open them for every call). The same results as AnsiToWideByCharset and
// WideToAnsiByCharset. One object is not for two threads at once.
class CodePageConverter {
public:
    explicit CodePageConverter(int charset);
    ~CodePageConverter();
    CodePageConverter(const CodePageConverter&) = delete;
    CodePageConverter& operator=(const CodePageConverter&) = delete;

    QString ToWide(const QByteArray& bytes);
    QByteArray FromWide(const QString& text);

private:
    struct Converters;
    std::unique_ptr<Converters> m_converters;
};

} // namespace i18n
