#include "i18n/UserLocales.h"

#include "base/LocaleFormats.h"

#include <QLocale>

namespace i18n {

const QStringList& LocaleKeys()
{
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
    const QLocale locale = QLocale::system();
    const TFormatSettings f = LocaleFormatSettings(locale);
    const auto months = [&](QLocale::FormatType type) {
        QStringList names;
        for (int m = 1; m <= 12; ++m)
            names << locale.monthName(m, type);
        return names.join(u',');
    };
    // Windows counts days from Sunday.
    const auto days = [&](QLocale::FormatType type) {
        QStringList names;
        names << locale.dayName(7, type);
        for (int d = 1; d <= 6; ++d)
            names << locale.dayName(d, type);
        return names.join(u',');
    };
    return {
        locale.currencySymbol(),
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
        months(QLocale::ShortFormat),
        months(QLocale::LongFormat),
        days(QLocale::ShortFormat),
        days(QLocale::LongFormat),
    };
}

} // namespace i18n
