// Charset names, their code pages and the 8-bit conversions.

#include "base/Charsets.h"

#include <gtest/gtest.h>

using namespace i18n;

// Names match case-sensitively: the lower-case, empty and unknown names all give 1, the same code
// as DEFAULT_CHARSET in this table.
TEST(CharsetFromName, ComparesNamesExactly)
{
    struct {
        const char* name;
        int code;
    } cases[] = {{"RUSSIAN_CHARSET", 204},
                 {"DEFAULT_CHARSET", 1},
                 {"ANSI_CHARSET", 0},
                 {"OEM_CHARSET", 255},
                 {"GREEK_CHARSET", 161},
                 {"russian_charset", 1},
                 {"", 1},
                 {"NO_SUCH", 1}};
    for (const auto& c : cases)
        EXPECT_EQ(CharsetFromName(QString::fromLatin1(c.name)), c.code) << c.name;
}

TEST(AnsiToWideByCharset, DecodesEachCharsetWithItsCodePage)
{
    EXPECT_EQ(AnsiToWideByCharset(QByteArray("\xCF\xF0\xE8\xE2\xE5\xF2"), RUSSIAN_CHARSET),
              QString::fromUtf16(u"Привет"));
    // The system code page stands in for DEFAULT_CHARSET.
    EXPECT_EQ(AnsiToWideByCharset(QByteArray("\x80 \xE9"), DEFAULT_CHARSET), QString::fromUtf16(u"€ é"));
    // 161 is passed as a plain number; the table above gives it for GREEK_CHARSET.
    EXPECT_EQ(AnsiToWideByCharset(QByteArray("\xE1"), 161), QString::fromUtf16(u"α"));
    EXPECT_TRUE(AnsiToWideByCharset(QByteArray(), RUSSIAN_CHARSET).isEmpty());
}

TEST(AnsiToWideByCharset, UndefinedBytesBecomeReplacementCharacters)
{
    // 0x98 is not defined in windows-1251, 0x81 not in windows-1252.
    EXPECT_EQ(AnsiToWideByCharset(QByteArray("a\x98"
                                             "b"),
                                  RUSSIAN_CHARSET),
              QString::fromUtf16(u"a\uFFFDb"));
    // AnsiToWide takes no charset; this case relies on its code page leaving the byte undefined.
    EXPECT_EQ(AnsiToWide(QByteArray("\x81z")), QString::fromUtf16(u"\uFFFDz"));
}

TEST(WideToAnsiByCharset, EncodesAndReplacesWhatTheCodePageCannotCarry)
{
    EXPECT_EQ(WideToAnsiByCharset(QString::fromUtf16(u"Ом"), RUSSIAN_CHARSET), QByteArray("\xCE\xEC"));
    // A character the target page cannot carry becomes a question mark instead of failing the
    // whole conversion.
    EXPECT_EQ(WideToAnsi(QString::fromUtf16(u"aЖb")), QByteArray("a?b"));
    // A round trip through charset 204, RUSSIAN_CHARSET in the table above, must give back the
    // same text.
    EXPECT_EQ(AnsiToWideByCharset(WideToAnsiByCharset(QString::fromUtf16(u"ТЭДС, мВ"), 204), 204),
              QString::fromUtf16(u"ТЭДС, мВ"));
}
