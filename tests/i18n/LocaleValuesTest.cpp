// A locale value applied to format settings: an empty value (an untranslated language) leaves the field
// as it was, a separator included, and a list of names is filled out to every month or day.

#include "base/FormatSettings.h"
#include "i18n/UserLocales.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(LocaleValues, EmptyValuesKeepTheFieldAndNamesFillEveryPlace)
{
    const QStringList twelve(12, QStringLiteral("m"));
    const struct {
        const char* key;
        const char* value;
        std::function<QStringList(const TFormatSettings&)> field;
        QStringList before, after;
    } cases[] = {
        {"Decimal Separator",
         "",
         [](const TFormatSettings& f) { return QStringList{f.DecimalSeparator}; },
         {"."},
         {"."}},
        {"Time AM String", "", [](const TFormatSettings& f) { return QStringList{f.TimeAMString}; }, {"AM"}, {"AM"}},
        {"Short Month Names", "", [](const TFormatSettings& f) { return f.ShortMonthNames; }, twelve, twelve},
        {"Short Month Names",
         "Jan,Feb",
         [](const TFormatSettings& f) { return f.ShortMonthNames; },
         {},
         {"Jan", "Feb", "", "", "", "", "", "", "", "", "", ""}},
        {"Long Day Names",
         "1,2,3,4,5,6,7,8",
         [](const TFormatSettings& f) { return f.LongDayNames; },
         {"x"},
         {"1", "2", "3", "4", "5", "6", "7"}},
    };
    for (const auto& c : cases) {
        TFormatSettings format;
        format.ShortMonthNames = c.key == QLatin1String("Short Month Names") ? c.before : QStringList();
        format.LongDayNames = c.key == QLatin1String("Long Day Names") ? c.before : QStringList();
        ASSERT_EQ(c.field(format), c.before) << c.key << " = " << c.value;
        i18n::ApplyLocaleValue(format, QString::fromLatin1(c.key), QString::fromLatin1(c.value));
        EXPECT_EQ(c.field(format), c.after) << c.key << " = " << c.value;
    }
}

} // namespace
