/*
 * Tests the text helpers the protocol code uses: StrToDouble and the number forms it accepts,
 * IsFiniteValue, CommaToPoint, SplitDelimited, Roman numerals and channel names. The tables for
 * StrToDouble and SplitDelimited run through LocaleIndependent twice, once in the locale the
 * process starts with and once after DecimalCommaLocale has entered a decimal-comma locale, so
 * results that shift with the C library's locale fail the second run. ChannelLabels is checked
 * against ParseChannelName, so every label it gives must parse back to its own module and channel.
 */
#include "protocol/Helper.h"

#include "base/FormatSettings.h"

#include <QLocale>

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

// Expected values in the tables; NaN there stands for "does not convert", and the tests check it
// with std::isnan.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Runs a table of cases twice: as the process starts, and in a decimal-comma locale.
template <typename Case> class LocaleIndependent : public ::testing::TestWithParam<std::tuple<Case, bool>> {
protected:
    // The bool in the parameter selects the decimal-comma run; when that locale cannot be entered,
    // the run is skipped instead of failed.
    void SetUp() override
    {
        if (std::get<1>(this->GetParam()) && !m_locale.Enter())
            GTEST_SKIP() << "no decimal-comma locale (ru_RU.UTF-8) on this machine";
    }
    const Case& Param() const { return std::get<0>(this->GetParam()); }

private:
    DecimalCommaLocale m_locale;
};

// Combine pairs each case with false and with true, so each table row becomes two tests.
template <typename Cases> auto InBothLocales(const Cases& cases)
{
    return ::testing::Combine(::testing::ValuesIn(cases), ::testing::Bool());
}

// --- StrToDouble ---

struct ParseCase {
    const char16_t* text;
    QChar separator;
    double expected; // NaN: does not convert
};

// googletest finds PrintTo by argument-dependent lookup and uses it in test names and failure
// messages instead of printing raw bytes.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << '"' << QString::fromUtf16(c.text).toStdString() << "\" with '" << QString(c.separator).toStdString() << "'";
}

// Overflow and underflow are treated differently: 1e400 does not convert while 1e-400 reads as 0,
// and 0e99999999999999999999 is 0 because a zero mantissa cannot overflow. Only spaces are
// trimmed, so a leading tab fails, and "nan" is never accepted.
const ParseCase ParseCases[] = {
    {u"12.345", u'.', 12.345},
    {u"12,345", u'.', NaN},
    {u"  -1.5e-3 ", u'.', -0.0015},
    {u"+5", u'.', 5},
    {u"1.", u'.', 1},
    {u".5", u'.', 0.5},
    {u"1E+2", u'.', 100},
    {u"1e-2", u'.', 0.01},
    {u"0.1", u'.', 0.1},
    {u"-0", u'.', -0.0},
    {u"9007199254740993", u'.', 9007199254740992.0}, // a tie, rounded to even as the nearest double
    {u"1.7976931348623157e308", u'.', std::numeric_limits<double>::max()},
    {u"4.9406564584124654e-324", u'.', std::numeric_limits<double>::denorm_min()},
    {u"1e-400", u'.', 0},
    {u"1e400", u'.', NaN},
    {u"1e99999999999999999999", u'.', NaN},
    {u"0e99999999999999999999", u'.', 0},
    // Not numbers.
    {u"", u'.', NaN},
    {u"  ", u'.', NaN},
    {u".", u'.', NaN},
    {u"-", u'.', NaN},
    {u"1e", u'.', NaN},
    {u"e5", u'.', NaN},
    {u"--5", u'.', NaN},
    {u"1 2", u'.', NaN},
    {u"1.2.3", u'.', NaN},
    {u"1,000", u'.', NaN},
    {u"0x10", u'.', NaN},
    {u"nan", u'.', NaN},
    {u"\t1", u'.', NaN},
    {u"\uFF11", u'.', NaN}, // a full-width digit
    // The format chooses the decimal separator.
    {u"12,345", u',', 12.345},
    {u"12.345", u',', NaN},
    // Infinity: "inf" anywhere in any case is plus infinity, a leading "-inf" minus infinity.
    {u"Inf", u'.', Inf},
    {u"INF", u'.', Inf},
    {u"+inf", u'.', Inf},
    {u"infinity", u'.', Inf},
    {u"1inf", u'.', Inf},
    {u"x-inf", u'.', Inf},
    {u"-INF", u'.', -Inf},
    {u"-inf", u'.', -Inf},
    {u"  -Inf", u'.', -Inf},
    {u"-infinity", u'.', -Inf},
    {u"-1inf", u'.', Inf},
    // Only ASCII letters fold: a dotted capital I is no "i".
    {u"\u0130nf", u'.', NaN},
};

class StrToDoubleTest : public LocaleIndependent<ParseCase> {};

TEST_P(StrToDoubleTest, ReadsTheNumberForm)
{
    TFormatSettings format;
    format.DecimalSeparator = Param().separator;
    const double value = StrToDouble(QString::fromUtf16(Param().text), format);
    // NaN never compares equal to itself, so a NaN result is checked with std::isnan instead of
    // EXPECT_EQ.
    if (std::isnan(Param().expected)) {
        EXPECT_TRUE(std::isnan(value)) << value;
    } else {
        EXPECT_EQ(value, Param().expected);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign bit is compared on its own to tell
        // "-0" from "0".
        EXPECT_EQ(std::signbit(value), std::signbit(Param().expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, StrToDoubleTest, InBothLocales(ParseCases));

TEST(StrToDouble, ReadsLongMantissasCorrectlyRounded)
{
    // 0.1 followed by 800 zeros and a 1 is just above 0.1; the same with a 1 far beyond any digit a double
    // can tell apart still reads as the nearest double.
    const QString longText = QStringLiteral("0.1") + QString(800, u'0') + QStringLiteral("1");
    EXPECT_EQ(StrToDouble(longText, TFormatSettings()), 0.1);
    const QString manyDigits = QString(400, u'9') + QStringLiteral("e-400");
    // 400 nines times 10^-400 is 1 - 10^-400, which is nearer to 1.0 than to any smaller double,
    // so it must read as exactly 1.0.
    EXPECT_EQ(StrToDouble(manyDigits, TFormatSettings()), 1.0);
}

TEST(IsFiniteValue, RejectsInfinitiesAndNaN)
{
    EXPECT_FALSE(IsFiniteValue(NaN));
    EXPECT_FALSE(IsFiniteValue(Inf));
    EXPECT_FALSE(IsFiniteValue(-Inf));
    EXPECT_TRUE(IsFiniteValue(0));
    EXPECT_TRUE(IsFiniteValue(std::numeric_limits<double>::max()));
    EXPECT_TRUE(IsFiniteValue(-std::numeric_limits<double>::denorm_min()));
}

TEST(CommaToPoint, ReplacesEveryComma)
{
    // Every comma is replaced, not only the first one, and an empty string stays empty.
    EXPECT_EQ(CommaToPoint(QStringLiteral("1,5,7")), QStringLiteral("1.5.7"));
    EXPECT_EQ(CommaToPoint(QStringLiteral("1.5")), QStringLiteral("1.5"));
    EXPECT_EQ(CommaToPoint(QString()), QString());
}

// --- SplitDelimited ---

struct SplitCase {
    char16_t delimiter;
    QString text;
    bool strict;
    QStringList expected;
};

void PrintTo(const SplitCase& c, std::ostream* os)
{
    *os << "'" << QString(QChar(c.delimiter)).toStdString() << "' " << (c.strict ? "strict" : "loose") << " \""
        << c.text.toStdString() << '"';
}

// When not strict, blanks and control characters also separate, a run of them counts as one break,
// and leading blanks are dropped; when strict, only the delimiter separates and blanks stay inside
// fields. A quoted field may hold delimiters, and a doubled quote inside it gives one quote.
const SplitCase SplitCases[] = {
    // A measurement reply: blanks separate, runs of them count once.
    {u' ', QStringLiteral("  20.512  1.234 0"), false, {"20.512", "1.234", "0"}},
    // An identity reply.
    {u',', QStringLiteral("KVLU,123, v1.2"), true, {"KVLU", "123", " v1.2"}},
    {u',', QStringLiteral("KVLU,123, v1.2"), false, {"KVLU", "123", "v1.2"}},
    // Empty fields between and after delimiters.
    {u',', QStringLiteral("1,2,"), false, {"1", "2", ""}},
    {u',', QStringLiteral("1,2,"), true, {"1", "2", ""}},
    {u',', QStringLiteral("a,,b"), false, {"a", "", "b"}},
    {u',', QStringLiteral("a,,b"), true, {"a", "", "b"}},
    {u',', QStringLiteral(",a"), true, {"", "a"}},
    {u',', QStringLiteral(","), true, {"", ""}},
    {u',', QStringLiteral(",,"), true, {"", "", ""}},
    // Only a delimiter that is the very last character adds an empty field.
    {u',', QStringLiteral("1, "), false, {"1"}},
    {u',', QStringLiteral("1, "), true, {"1", " "}},
    {u',', QString(), false, {}},
    {u',', QString(), true, {}},
    {u',', QStringLiteral("   "), false, {}},
    {u',', QStringLiteral("   "), true, {"   "}},
    // Blanks and control characters separate only when not strict.
    {u',', QStringLiteral("a b,c"), false, {"a", "b", "c"}},
    {u',', QStringLiteral("a b,c"), true, {"a b", "c"}},
    {u',', QStringLiteral("a\tb\r\n"), false, {"a", "b"}},
    {u';', QStringLiteral("1;00:00:05;20.5"), true, {"1", "00:00:05", "20.5"}},
    // Quoted fields.
    {u',', QStringLiteral("\"a,b\",c"), false, {"a,b", "c"}},
    {u',', QStringLiteral("\" a b \",c"), false, {" a b ", "c"}},
    {u',', QStringLiteral("\"a\"\"b\""), true, {"a\"b"}},
    {u',', QStringLiteral("\"\""), false, {""}},
    {u',', QStringLiteral("\"abc"), false, {"abc"}},
    {u',', QStringLiteral("\"ab\"cd,e"), false, {"ab", "cd", "e"}},
    {u',', QStringLiteral("x,\"y\""), true, {"x", "y"}},
    // A NUL character ends the text.
    {u',', QStringLiteral("a") + QChar(0) + QStringLiteral("b,c"), false, {"a"}},
    {u',', QStringLiteral("a") + QChar(0) + QStringLiteral("b,c"), true, {"a"}},
    // Text beyond Latin-1 is kept as it is.
    {u',', QString::fromUtf16(u"\u0422\u041F,\u00B0C"), true, {QString::fromUtf16(u"\u0422\u041F"), "\u00B0C"}},
};

class SplitDelimitedTest : public LocaleIndependent<SplitCase> {};

TEST_P(SplitDelimitedTest, CutsTheTextIntoFields)
{
    // The list starts with a stale entry, so the test shows SplitDelimited clears the list before
    // filling it.
    QStringList list{QStringLiteral("stale")};
    SplitDelimited(Param().delimiter, Param().text, list, Param().strict);
    EXPECT_EQ(list, Param().expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SplitDelimitedTest, InBothLocales(SplitCases));

// --- Roman numbers and channel names ---

TEST(RomanDigit, KnowsTheUpperCaseDigitsOnly)
{
    // Only the seven upper-case Roman letters have a value; lower-case letters, other letters,
    // digits and punctuation give 0.
    const std::vector<std::pair<char16_t, int>> cases = {
        {u'I', 1},    {u'V', 5}, {u'X', 10}, {u'L', 50}, {u'C', 100}, {u'D', 500},
        {u'M', 1000}, {u'i', 0}, {u'A', 0},  {u'1', 0},  {u'.', 0},
    };
    for (const auto& [c, value] : cases)
        EXPECT_EQ(RomanDigit(QChar(c)), value) << char(c);
}

TEST(RomanToInt, ReadsTheNumberAtTheStart)
{
    // "iv" still gives 4, so RomanToInt folds case itself even though RomanDigit does not. A
    // smaller digit before a larger one subtracts: MCMXCIV is 1000 + 900 + 90 + 4 = 1994. Reading
    // stops at the first character after the numeral, so "II.3" gives 2.
    const std::vector<std::pair<QString, int>> cases = {
        {"", 0},   {"I", 1},   {"IV", 4},         {"XII", 12}, {"II.3", 2}, {"iv", 4},
        {"IX", 9}, {"XL", 40}, {"MCMXCIV", 1994}, {"A", 0},    {".II", 2}, // the first character is worth 0 when it is
                                                                           // no digit, and the rest still counts
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(RomanToInt(text), value) << text.toStdString();
}

TEST(RomanToInt, SaturatesInsteadOfOverflowing)
{
    // 3,000,000 Ms would be 3,000,000,000, above INT_MAX (2,147,483,647), so the result stops at
    // INT_MAX.
    EXPECT_EQ(RomanToInt(QString(3'000'000, u'M')), INT_MAX);
}

TEST(IntToRoman, WritesOneToTen)
{
    // Only 1 to 10 are written; 0, 11 and anything larger give an empty string.
    const QStringList numerals{"I", "II", "III", "IV", "V", "VI", "VII", "VIII", "IX", "X"};
    for (unsigned i = 1; i <= 10; ++i)
        EXPECT_EQ(IntToRoman(i), numerals[int(i) - 1]);
    EXPECT_EQ(IntToRoman(0), QString());
    EXPECT_EQ(IntToRoman(11), QString());
    EXPECT_EQ(IntToRoman(UINT_MAX), QString());
}

TEST(ChannelName, JoinsModuleNumeralAndChannel)
{
    // The module is written as a Roman numeral and the channel in decimal, joined by a dot.
    EXPECT_EQ(ChannelName(2, 3), QStringLiteral("II.3"));
    EXPECT_EQ(ChannelName(4, 1), QStringLiteral("IV.1"));
}

struct ChannelNameCase {
    QString text;
    bool valid;
    unsigned module;
    unsigned channel;
};

void PrintTo(const ChannelNameCase& c, std::ostream* os)
{
    *os << '"' << c.text.toStdString() << '"';
}

const ChannelNameCase ChannelNameCases[] = {
    {"IV.3", true, 4, 3},   {"I.1", true, 1, 1},           {"II.3.V", true, 2, 3},
    {"II.3.T", true, 2, 3}, {"iv.3", true, 4, 3},          {" III . 2 ", true, 3, 2},
    {"V.1", false, 0, 0},   {"I.4", false, 0, 0},          {"I.0", false, 0, 0},
    {"I.-1", false, 0, 0},  {"I.4294967297", false, 0, 0}, // not an integer of the instrument's size, not channel 1
    {"I", false, 0, 0},     {"I.x", false, 0, 0},          {"", false, 0, 0},
    {".", false, 0, 0},     {"0.1", false, 0, 0},          {"II.1", true, 2, 1},
    {"IV.03", true, 4, 3},  {"I.$3", false, 0, 0},         {"I.x3", false, 0, 0}, // decimal, never hexadecimal
    {"I.X3", false, 0, 0},  {"I.0x3", false, 0, 0},
};

class ParseChannelNameTest : public ::testing::TestWithParam<ChannelNameCase> {};

TEST_P(ParseChannelNameTest, AcceptsModulesOneToFourAndChannelsOneToThree)
{
    const ChannelNameCase& c = GetParam();
    // The outputs are seeded with 77 and 88, so a failed parse is shown to leave both unchanged.
    unsigned module = 77;
    unsigned channel = 88;
    ASSERT_EQ(ParseChannelName(c.text, module, channel), c.valid);
    EXPECT_EQ(module, c.valid ? c.module : 77u);
    EXPECT_EQ(channel, c.valid ? c.channel : 88u);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseChannelNameTest, ::testing::ValuesIn(ChannelNameCases));

TEST(ChannelLabels, NameEveryGridRow)
{
    // 24 = 4 modules × 3 channels × 2 rows, V then T. Index k maps to module k / 6 + 1 and channel
    // k % 6 / 2 + 1, with V on even k: k = 23 gives module 4, channel 3, T.
    const QStringList labels = ChannelLabels();
    ASSERT_EQ(labels.size(), 24);
    EXPECT_EQ(labels.mid(0, 4), QStringList({"I.1.V", "I.1.T", "I.2.V", "I.2.T"}));
    EXPECT_EQ(labels[6], QStringLiteral("II.1.V"));
    EXPECT_EQ(labels[23], QStringLiteral("IV.3.T"));
    for (int k = 0; k < labels.size(); ++k) {
        unsigned module = 0;
        unsigned channel = 0;
        ASSERT_TRUE(ParseChannelName(labels[k], module, channel)) << k;
        EXPECT_EQ(module, unsigned(k / 6 + 1)) << k;
        EXPECT_EQ(channel, unsigned(k % 6 / 2 + 1)) << k;
        EXPECT_TRUE(labels[k].endsWith(k % 2 == 0 ? QStringLiteral(".V") : QStringLiteral(".T"))) << k;
    }
}

} // namespace
