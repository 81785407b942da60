/*
 * Links the 15 locale key names to the fields of TFormatSettings. LocaleKeys fixes the order of
 * the keys. CaptureUserLocales reads the system locale's values in that same order, and
 * ApplyLocaleValue writes one value back by the key's position. Month and day names are joined
 * with commas by the capture and split as comma-text when applied.
 */
#include "i18n/UserLocales.h"

#include "base/LocaleFormats.h"
#include "base/Strings.h"

#include <QLocale>

namespace i18n {

const QStringList& LocaleKeys()
{
    // The position of each key is the index that the switch in ApplyLocaleValue uses and the slot
    // that CaptureUserLocales fills, so reordering one list breaks the other two.
    static const QStringList keys{
        QStringLiteral("Currency String"),   QStringLiteral("Thousand Separator"), QStringLiteral("Decimal Separator"),
        QStringLiteral("Date Separator"),    QStringLiteral("Short Date Format"),  QStringLiteral("Long Date Format"),
        QStringLiteral("Time Separator"),    QStringLiteral("Time AM String"),     QStringLiteral("Time PM String"),
        QStringLiteral("Short Time Format"), QStringLiteral("Long Time Format"),   QStringLiteral("Short Month Names"),
        QStringLiteral("Long Month Names"),  QStringLiteral("Short Day Names"),    QStringLiteral("Long Day Names"),
    };
    return keys;
}

QStringList CaptureUserLocales()
{
    const TFormatSettings f = LocaleFormatSettings(QLocale::system());
    return {
        f.CurrencyString,
        QString(f.ThousandSeparator),
        QString(f.DecimalSeparator),
        QString(f.DateSeparator),
        f.ShortDateFormat,
        f.LongDateFormat,
        QString(f.TimeSeparator),
        f.TimeAMString,
        f.TimePMString,
        f.ShortTimeFormat,
        f.LongTimeFormat,
        f.ShortMonthNames.join(u','),
        f.LongMonthNames.join(u','),
        f.ShortDayNames.join(u','),
        f.LongDayNames.join(u','),
    };
}

void ApplyLocaleValue(TFormatSettings& format, const QString& key, const QString& value)
{
    // Pads the target with empty names up to count, then overwrites its first min(count, items)
    // entries. For example, "Jan,Feb" applied to an empty month list gives 12 names, of which only
    // the first two are set. Items beyond count are dropped.
    const auto names = [&](QStringList& target, int count) {
        TStringList items;
        items.SetCommaText(value);
        while (target.size() < count)
            target << QString();
        for (int i = 0; i < std::min(count, items.Count()); ++i)
            target[i] = items.Get(i);
    };
    // An empty value changes nothing, which also keeps front() from reading an empty string.
    if (value.isEmpty())
        return;
    // A key that is not in the list gives -1 and falls to default.
    switch (LocaleKeys().indexOf(key)) {
    case 0:
        format.CurrencyString = value;
        break;
    case 1:
        // Only the first character is taken, so ". " sets "." as the separator.
        format.ThousandSeparator = value.front();
        break;
    case 2:
        format.DecimalSeparator = value.front();
        break;
    case 3:
        format.DateSeparator = value.front();
        break;
    case 4:
        format.ShortDateFormat = value;
        break;
    case 5:
        format.LongDateFormat = value;
        break;
    case 6:
        format.TimeSeparator = value.front();
        break;
    case 7:
        format.TimeAMString = value;
        break;
    case 8:
        format.TimePMString = value;
        break;
    case 9:
        format.ShortTimeFormat = value;
        break;
    case 10:
        format.LongTimeFormat = value;
        break;
    case 11:
        names(format.ShortMonthNames, 12);
        break;
    case 12:
        names(format.LongMonthNames, 12);
        break;
    case 13:
        names(format.ShortDayNames, 7);
        break;
    case 14:
        names(format.LongDayNames, 7);
        break;
    default:
        break;
    }
}

} // namespace i18n
