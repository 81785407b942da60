/*
 * With the process's C locale switched to a decimal-comma one, checks how the program's formats
 * behave. The point format still writes and reads a point. The display format takes the locale's
 * decimal separator but keeps slashes and colons, and the locale format follows the locale
 * throughout. InitProgramFormats fills the shared globals LocaleFormat, PointFormat and
 * DisplayFormat from a QLocale.
 */
#include "base/CFormat.h"
#include "base/DateTime.h"
#include "base/FloatFormat.h"
#include "base/FormatFloat.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"

#include "support/DecimalCommaLocale.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Runs with the process's C locale set to Russian (decimal comma), as Qt sets it from the environment of
// a Russian desktop; restores the previous locale afterwards.
class RussianLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Enter reports false when the locale cannot be set, and the test is then skipped rather
        // than run under the wrong separator.
        if (!m_locale.Enter())
            GTEST_SKIP() << "the ru_RU.UTF-8 locale is not installed";
    }

    const QLocale m_russian{QLocale::Russian, QLocale::Russia};

private:
    DecimalCommaLocale m_locale;
};

TEST_F(RussianLocale, PointFormatKeepsPointAndColon)
{
    const TFormatSettings point = MakePointFormat(m_russian);
    EXPECT_EQ(point.DecimalSeparator, u'.');
    EXPECT_EQ(point.TimeSeparator, u':');
    // Seven significant digits round 1234.56789 to 1234.568, and five decimals pad it to
    // 1234.56800. The point survives even though the C locale writes a comma.
    EXPECT_EQ(FloatToStrF(1234.56789, TFloatFormat::Fixed, 7, 5, point), QStringLiteral("1234.56800"));
    EXPECT_EQ(CFormat(u"%8.5f", {-0.0001}), QStringLiteral("-0.00010"));
    double value = 0;
    ASSERT_TRUE(TryStrToFloat(u"20.51234", value, point));
    EXPECT_EQ(value, 20.51234);
    // The point format refuses a comma outright rather than reading it as a separator.
    EXPECT_FALSE(TryStrToFloat(u"20,51234", value, point));
    TDateTime time = 0;
    ASSERT_TRUE(TryStrToTime(u"12:00:00", time, point));
    EXPECT_EQ(time, 0.5);
}

TEST_F(RussianLocale, DisplayFormatFollowsTheLocalesDecimalSeparator)
{
    const TFormatSettings display = MakeDisplayFormat(m_russian);
    EXPECT_EQ(display.DecimalSeparator, u',');
    // Only the decimal separator follows the locale; dates keep '/' and the dd/mm/yyyy layout.
    EXPECT_EQ(display.DateSeparator, u'/');
    EXPECT_EQ(display.TimeSeparator, u':');
    EXPECT_EQ(display.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(FloatToStrF(20.5, TFloatFormat::Fixed, 8, 4, display), QStringLiteral("20,5000"));
    EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn:ss", EncodeDate(2024, 3, 5) + EncodeTime(14, 3, 22, 0), display),
              QStringLiteral("05/03/2024 14:03:22"));

    // The locale itself writes its dates with dots.
    const TFormatSettings locale = LocaleFormatSettings(m_russian);
    EXPECT_EQ(locale.DecimalSeparator, u',');
    EXPECT_EQ(locale.DateSeparator, u'.');
    EXPECT_EQ(locale.ShortDateFormat, QStringLiteral("dd.mm.yyyy"));
    EXPECT_EQ(locale.ShortTimeFormat, QStringLiteral("hh:nn"));
    // The locale's thousand separator is read back from the settings rather than written out, so
    // it is used exactly as the locale gives it.
    EXPECT_EQ(FormatFloat(u"#,##0.####", 1234.5, locale),
              QStringLiteral("1") + locale.ThousandSeparator + QStringLiteral("234,5"));
}

// InitProgramFormats overwrites globals shared with every other test, so the old values are saved
// first and restored at the end. A second call replaces all that the first one set.
TEST(ProgramFormats, SetOnceFromTheLocale)
{
    const TFormatSettings saved[] = {LocaleFormat, PointFormat, DisplayFormat};
    InitProgramFormats(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(PointFormat.DecimalSeparator, u'.');
    EXPECT_EQ(DisplayFormat.DecimalSeparator, u',');
    EXPECT_EQ(DisplayFormat.ShortDateFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(LocaleFormat.DateSeparator, u'.');
    InitProgramFormats(QLocale::c());
    EXPECT_EQ(DisplayFormat.DecimalSeparator, u'.');
    EXPECT_EQ(LocaleFormat.TimeSeparator, u':');
    LocaleFormat = saved[0];
    PointFormat = saved[1];
    DisplayFormat = saved[2];
}

} // namespace
