// Each of the 15 locale keys of a Locales list sets its own field of the process's format settings when
// the language is applied with ChangeLocales on.

#include "I18nTestSupport.h"
#include "base/LocaleFormats.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// One Locales key: the value given for language 2, the field of the format settings it should set,
// and that field's text afterwards.
struct LocaleCase {
    const char* key;
    QString value;
    std::function<QString(const TFormatSettings&)> field;
    QString expected;
};

// Names a failing case by its key alone.
void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << c.key;
}

// Joins the first count names with commas: {"янв","фев","m",...} with 3 gives "янв,фев,m".
QString Names(const QStringList& names, int count)
{
    return names.mid(0, count).join(u',');
}

// Each separator value carries an extra character, and only the first is expected: "'x" sets
// ThousandSeparator to "'".
const LocaleCase LocaleCases[] = {
    {"Currency String", "руб.", [](const TFormatSettings& f) { return f.CurrencyString; }, "руб."},
    {"Thousand Separator", "'x", [](const TFormatSettings& f) { return QString(f.ThousandSeparator); }, "'"},
    {"Decimal Separator", ",;", [](const TFormatSettings& f) { return QString(f.DecimalSeparator); }, ","},
    {"Date Separator", "-x", [](const TFormatSettings& f) { return QString(f.DateSeparator); }, "-"},
    {"Short Date Format", "dd.mm.yy", [](const TFormatSettings& f) { return f.ShortDateFormat; }, "dd.mm.yy"},
    {"Long Date Format", "d mmmm yyyy", [](const TFormatSettings& f) { return f.LongDateFormat; }, "d mmmm yyyy"},
    {"Time Separator", ".x", [](const TFormatSettings& f) { return QString(f.TimeSeparator); }, "."},
    {"Time AM String", "дп", [](const TFormatSettings& f) { return f.TimeAMString; }, "дп"},
    {"Time PM String", "пп", [](const TFormatSettings& f) { return f.TimePMString; }, "пп"},
    {"Short Time Format", "h.nn", [](const TFormatSettings& f) { return f.ShortTimeFormat; }, "h.nn"},
    {"Long Time Format", "h.nn.ss", [](const TFormatSettings& f) { return f.LongTimeFormat; }, "h.nn.ss"},
    // A name list takes the value's items in order and leaves the names after them.
    {"Short Month Names", "янв,фев", [](const TFormatSettings& f) { return Names(f.ShortMonthNames, 3); }, "янв,фев,m"},
    {"Long Month Names", "январь", [](const TFormatSettings& f) { return Names(f.LongMonthNames, 2); }, "январь,m"},
    {"Short Day Names", "вс,пн", [](const TFormatSettings& f) { return Names(f.ShortDayNames, 3); }, "вс,пн,d"},
    {"Long Day Names", "воскресенье", [](const TFormatSettings& f) { return Names(f.LongDayNames, 2); },
     "воскресенье,d"},
};

class LocaleKeyTest : public ::testing::TestWithParam<LocaleCase> {
protected:
    void SetUp() override
    {
        // LocaleFormat is the process's settings, shared by every test; it is saved here and
        // restored in TearDown so a case leaves nothing behind.
        saved = LocaleFormat;
        LocaleFormat = TFormatSettings();
        // Placeholder names in all 12 months and 7 days show which places a shorter value left as
        // they were.
        LocaleFormat.ShortMonthNames = LocaleFormat.LongMonthNames = QStringList(12, QStringLiteral("m"));
        LocaleFormat.ShortDayNames = LocaleFormat.LongDayNames = QStringList(7, QStringLiteral("d"));
        // The settings as every field stands before the language is applied, for comparing the
        // fields a case must not touch.
        untouched = LocaleFormat;
    }
    void TearDown() override { LocaleFormat = saved; }

    TFormatSettings saved;
    TFormatSettings untouched;
};

} // namespace

TEST_P(LocaleKeyTest, SetsItsOwnField)
{
    const LocaleCase& c = GetParam();
    CountingComponent component;
    component.lang->SetChangeLocales(true);
    // Language 1's value is empty and language 2 carries the tested value.
    component.lang->Locales()->Assign(QStringList{Entry({QString::fromLatin1(c.key), "", c.value})});
    // With ChangeLocales on, switching to language 2 writes its Locales values into LocaleFormat.
    component.lang->SetActiveLanguage(2);
    EXPECT_EQ(c.field(LocaleFormat), c.expected);
    // Every other key's field stays as it was.
    for (const LocaleCase& other : LocaleCases)
        if (QLatin1String(other.key) != QLatin1String(c.key)) {
            // Each other key's field must equal its placeholder or default, so a key that set two
            // fields fails here.
            EXPECT_EQ(other.field(LocaleFormat), other.field(untouched)) << other.key;
        }
}

INSTANTIATE_TEST_SUITE_P(FifteenKeys, LocaleKeyTest, ::testing::ValuesIn(LocaleCases),
                         [](const ::testing::TestParamInfo<LocaleCase>& info) {
                             // Test names may hold only letters, digits and '_', so the spaces are
                             // removed: "Currency String" becomes "CurrencyString".
                             return QString::fromLatin1(info.param.key).remove(u' ').toStdString();
                         });
