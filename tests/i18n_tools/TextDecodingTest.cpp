/*
 * Tests the i18n decoding helpers. DecodeText picks UTF-8, UTF-16 LE or UTF-16 BE from a byte
 * order mark and otherwise uses the caller's fallback, reporting the encoding and whether a mark
 * was present. Malformed Unicode becomes U+FFFD, 8-bit text maps to and from bytes, and
 * LanguageCodePages re-reads 8-bit text in a language's code page.
 */
#include "i18n/TextDecoding.h"

#include <QByteArray>

#include <gtest/gtest.h>

namespace {

using i18n::DecodeText;
using i18n::TextEncoding;

// Includes ё and Ё besides the common Cyrillic letters.
const QString Russian = QStringLiteral("Настройки ёЁ");

struct EncodingCase {
    const char* name;
    QByteArray bytes;
    // Encoding to use when the bytes have no mark.
    TextEncoding withoutMark;
    TextEncoding encoding;
    bool mark;
};

TEST(TextDecoding, ReadsEveryEncodingByItsMark)
{
    // The same text in both UTF-16 byte orders, each after its own mark.
    QByteArray le("\xFF\xFE", 2), be("\xFE\xFF", 2);
    for (const QChar c : Russian) {
        le.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        be.append(char(c.unicode() >> 8)).append(char(c.unicode() & 0xFF));
    }
    // A mark wins over withoutMark: UTF-16 BE is found although Utf8 is passed.
    const EncodingCase cases[] = {
        {"UTF-8 with mark", "\xEF\xBB\xBF" + Russian.toUtf8(), TextEncoding::Ansi, TextEncoding::Utf8, true},
        {"UTF-8 said by the caller", Russian.toUtf8(), TextEncoding::Utf8, TextEncoding::Utf8, false},
        {"UTF-16 LE", le, TextEncoding::Ansi, TextEncoding::Utf16LE, true},
        {"UTF-16 BE", be, TextEncoding::Utf8, TextEncoding::Utf16BE, true},
    };
    for (const EncodingCase& c : cases) {
        const i18n::DecodedText decoded = DecodeText(c.bytes, c.withoutMark);
        EXPECT_EQ(decoded.Text, Russian) << c.name;
        EXPECT_EQ(decoded.Encoding, c.encoding) << c.name;
        EXPECT_EQ(decoded.ByteOrderMark, c.mark) << c.name;
    }
}

TEST(TextDecoding, MalformedUnicodeReadsAsReplacement)
{
    const struct {
        const char* name;
        QByteArray bytes;
        QString text;
    } cases[] = {
        {"cut-off UTF-8",
         QByteArray("\xEF\xBB\xBF"
                    "a\xD0",
                    5),
         QStringLiteral("a\uFFFD")},
        {"odd UTF-16 byte",
         QByteArray("\xFF\xFE"
                    "a\0b",
                    5),
         QStringLiteral("a\uFFFD")},
        {"lone high surrogate",
         QByteArray("\xFF\xFE\x00\xD8"
                    "a\0",
                    6),
         QStringLiteral("\uFFFDa")},
        {"lone low surrogate",
         QByteArray("\xFE\xFF\xDC\x00\x00"
                    "a",
                    6),
         QStringLiteral("\uFFFDa")},
        {"second mark is text",
         QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF"
                    "a"),
         QStringLiteral("\uFEFFa")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DecodeText(c.bytes).Text, c.text) << c.name;
    // A pair stays a pair.
    EXPECT_EQ(DecodeText(QByteArray("\xFF\xFE\x3D\xD8\x00\xDE", 6)).Text, QString::fromUtf8("\xF0\x9F\x98\x80"));
}

TEST(TextDecoding, EightBitTextKeepsEveryByte)
{
    QByteArray all;
    // All bytes from 1 to 255, each read as one character.
    for (int byte = 1; byte < 256; ++byte)
        all.append(char(byte));
    const i18n::DecodedText decoded = DecodeText(all);
    EXPECT_EQ(decoded.Encoding, TextEncoding::Ansi);
    ASSERT_EQ(decoded.Text.size(), all.size());
    EXPECT_EQ(decoded.Text[0x80 - 1], QChar(0x20AC)) << "windows-1252 stands in for the system code page";
    EXPECT_EQ(decoded.Text[0x81 - 1], QChar(0x81)) << "an undefined byte is kept";
    bool complete = false;
    // Converting back gives the exact bytes, and complete confirms that nothing was replaced.
    EXPECT_EQ(i18n::TextToAnsiBytes(decoded.Text, &complete), all);
    EXPECT_TRUE(complete);
    EXPECT_TRUE(i18n::FitsAnsi(decoded.Text));
    EXPECT_FALSE(i18n::FitsAnsi(Russian));
    // A character outside the code page becomes '?' and clears complete.
    EXPECT_EQ(i18n::TextToAnsiBytes(QStringLiteral("aЖb"), &complete), "a?b");
    EXPECT_FALSE(complete);
}

TEST(TextDecoding, FieldsReadInTheirLanguagesCodePage)
{
    i18n::LanguageCodePages codePages;
    // Each input is first decoded as 8-bit text, then re-read in the charset's code page.
    // DEFAULT_CHARSET leaves it as it is, and plain ASCII comes out the same in any charset.
    const struct {
        QByteArray bytes;
        int charset;
        QString text;
    } cases[] = {
        // Cyrillic letters whose windows-1251 bytes the stand-in system code page does not define.
        {QByteArray("\xC6\x81\x8D\x8F\x90\x9D"), i18n::RUSSIAN_CHARSET, QStringLiteral("ЖЃЌЏђќ")},
        {QByteArray("\xC1\xE2"), i18n::CharsetFromName(QStringLiteral("GREEK_CHARSET")), QStringLiteral("Αβ")},
        {QByteArray("\xC6\x81"), i18n::DEFAULT_CHARSET, QStringLiteral("Æ\u0081")},
        {QByteArray("plain"), i18n::RUSSIAN_CHARSET, QStringLiteral("plain")},
        // Code pages of two bytes a character, read whole rather than byte by byte.
        {QByteArray("\x82\xA0\x93\xFA"), i18n::CharsetFromName(QStringLiteral("SHIFTJIS_CHARSET")),
         QStringLiteral("あ日")},
        {QByteArray("\xC4\xE3"
                    "a"),
         i18n::CharsetFromName(QStringLiteral("GB2312_CHARSET")), QStringLiteral("你a")},
    };
    // Twice: converters kept from the first round give the same texts.
    for (int round = 0; round < 2; ++round)
        for (const auto& c : cases)
            EXPECT_EQ(codePages.Decode(DecodeText(c.bytes).Text, c.charset), c.text)
                << "charset " << c.charset << ", round " << round;
}

} // namespace
