/*
 * Checks three number formatters: FormatFloat with picture patterns, Format with % fields and a
 * TFormatSettings, and CFormat with printf-style fields and no settings. All three round halves
 * away from zero and write INF or NAN for values that are not finite. Arguments pass as an
 * initializer list of TVarRec, so one row type serves both field formatters. The last test
 * requires each of them to throw EConvertError when a field and its argument do not match.
 */
#include "base/FormatFloat.h"
#include "base/CFormat.h"
#include "base/ConvertError.h"
#include "base/Format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Uses a decimal comma and a no-break space for thousands. The pattern still writes ',' and '.',
// which shows that the output separators come from the settings.
TFormatSettings CommaFormat()
{
    TFormatSettings f;
    f.DecimalSeparator = u',';
    f.ThousandSeparator = u'\u00A0';
    return f;
}

struct PictureCase {
    const char* pattern;
    double value;
    const char* expected;
};

TEST(FormatFloat, PicturesRoundHalfAwayFromZero)
{
    // '0' forces a digit, '#' shows a digit only when needed, ',' turns on grouping and quoted
    // text is copied as it stands. 999.99999 rounds up to 1,000 with its trailing zeros dropped,
    // while 1e20 under "0.0" comes out in exponent form.
    const PictureCase cases[] = {
        // Exact binary halves show the rounding rule.
        {"0.00", 0.125, "0.13"},
        {"0.00", -0.125, "-0.13"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.#", 12.25, "12.3"},
        // The binary value of 0.00005 lies above the half.
        {"#,##0.####", 0.00005, "0.0001"},
        {"0.000", 1.23456, "1.235"},
        {"0.0", 9.96, "10.0"},
        {"0", -0.4, "0"},
        {"0.#", 12, "12"},
        {"0.#", 0, "0"},
        {"0.#", 0.04, "0"},
        {"#,##0.####", 1234567.891234, "1,234,567.8912"},
        {"#,##0.####", -1234.5, "-1,234.5"},
        {"#,##0.####", 1000, "1,000"},
        {"#,##0.####", 999.99999, "1,000"},
        {"#,##0.####", 0.5, "0.5"},
        {"#,##0.####", 0.00001, "0"},
        {"#,##0.####", 0.015, "0.015"},
        {"00.0", 1.25, "01.3"},
        {"#.#", 0.5, ".5"},
        {"0.00 'mV'", 1.5, "1.50 mV"},
        {"0.0", 1e20, "1E20"},
        {"", 0.1, "0.1"},
        {"0.000", Inf, "INF"},
        {"0.000", -Inf, "-INF"},
        {"0.000", NaN, "NAN"},
    };
    for (const PictureCase& c : cases) {
        EXPECT_EQ(FormatFloat(QString::fromUtf8(c.pattern), c.value, TFormatSettings()).toStdString(), c.expected)
            << c.pattern << " " << c.value;
    }
}

TEST(FormatFloat, UsesTheFormatsSeparators)
{
    EXPECT_EQ(FormatFloat(u"#,##0.####", -1234567.25, CommaFormat()), QStringLiteral("-1\u00A0234\u00A0567,25"));
    EXPECT_EQ(FormatFloat(u"0.000", 0.5, CommaFormat()), QStringLiteral("0,500"));
}

// Expected is left empty in the error table, where only the throw is checked.
struct FormatCase {
    const char* format;
    std::initializer_list<TVarRec> args;
    const char* expected;
};

// Here %E gives three exponent digits, as in E-003. %e without a precision gives 15 significant
// digits, and %f without one gives two decimals: 2.5 becomes "2.50".
TEST(Format, WindowsFieldsWithTheFormatsSeparator)
{
    const FormatCase cases[] = {
        {"M = %1.5f    RMS = %1.5E    [%s, %s]",
         {20.0123456, 0.0012345678, "1:02:03", "1:03:04"},
         "M = 20.01235    RMS = 1.2346E-003    [1:02:03, 1:03:04]"},
        {"%e", {-1234.5}, "-1.23450000000000E+003"},
        {"%.2e", {0.0}, "0.0E+000"},
        {"%f", {2.5}, "2.50"},
        {"%.0f", {0.5}, "1"},
        {"%s: %d - is not a valid property value!", {"TMainFrm", 5}, "TMainFrm: 5 - is not a valid property value!"},
        {"%2s: ", {"1"}, " 1: "},
        {"%-5d|%5d|%.3d|%d", {42, 42, 7, -7}, "42   |   42|007|-7"},
        {"%.2s|%S", {"abc", "x"}, "ab|x"},
        {"100%%", {}, "100%"},
        {"%8.3f|%f", {Inf, NaN}, "     INF|NAN"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(Format(QString::fromUtf8(c.format), c.args, TFormatSettings()).toStdString(), c.expected) << c.format;

    EXPECT_EQ(Format(u"M = %1.5f RMS = %1.5E", {20.0123456, 0.0012345678}, CommaFormat()),
              QStringLiteral("M = 20,01235 RMS = 1,2346E-003"));
}

// Exponents take two digits unless more are needed, as in e+100. Infinity and NaN carry an
// explicit sign and are right-aligned in the width. 0.0625 rounds to 0.063, while 100.00004 lies
// below the half and stays 100.0000.
TEST(CFormat, PrintfFieldsWithWindowsRounding)
{
    const FormatCase cases[] = {
        {"%8.5f", {20.51234}, "20.51234"},
        {"%8.5f", {1.234}, " 1.23400"},
        {"%8.5f", {-0.0001}, "-0.00010"},
        {"%8.5f", {12345.678901}, "12345.67890"},
        {"%8.5f", {Inf}, "    +INF"},
        {"%8.5f", {-Inf}, "    -INF"},
        {"%8.5f", {NaN}, "    +NAN"},
        {"%8.5f", {-NaN}, "    -NAN"},
        {"%6.3f", {0.0625}, " 0.063"},
        {"%6.3f", {-0.0625}, "-0.063"},
        {"%.4f", {100.00004}, "100.0000"},
        {"%.4f", {0.00005}, "0.0001"},
        {"%.5E", {0.0039083}, "3.90830E-03"},
        {"%.8E", {-5.775e-7}, "-5.77500000E-07"},
        {"%.5E", {0.0}, "0.00000E+00"},
        {"%.5e", {1e100}, "1.00000e+100"},
        {"%.0E", {4.5}, "5E+00"},
        {"%f", {1.0}, "1.000000"},
        {"%010.3f", {-1.5}, "-00001.500"},
        {"|\u0394max| = %1.3f in line %d", {0.123, 7}, "|\u0394max| = 0.123 in line 7"},
        {"%05d|%+d|%-4d|% d|%ld|%.3d", {42, 5, 5, 5, 5, -7}, "00042|+5|5   | 5|5|-007"},
        {"%2s: |%.2s|%-3s|", {"1", "abc", "x"}, " 1: |ab|x  |"},
        {"50%%", {}, "50%"},
    };
    for (const FormatCase& c : cases)
        EXPECT_EQ(CFormat(QString::fromUtf8(c.format), c.args).toStdString(), c.expected) << c.format;
}

// Each row passes the wrong kind of argument, too few arguments, a broken or unknown field, or an
// oversized width. Both formatters must throw EConvertError for it.
TEST(FormatErrors, MismatchedFormatsThrowInsteadOfReadingGarbage)
{
    const FormatCase cases[] = {
        {"%d", {1.5}, ""},  {"%f", {1}, ""},    {"%s", {2}, ""}, {"%s", {}, ""},
        {"%d %d", {1}, ""}, {"abc %", {1}, ""}, {"%q", {1}, ""}, {"%99999d", {1}, ""},
    };
    for (const FormatCase& c : cases) {
        EXPECT_THROW(Format(QString::fromUtf8(c.format), c.args, TFormatSettings()), EConvertError) << c.format;
        EXPECT_THROW(CFormat(QString::fromUtf8(c.format), c.args), EConvertError) << c.format;
    }
}

} // namespace
