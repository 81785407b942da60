/*
 * Builds the three TFormatSettings records from a QLocale. LocaleFormatSettings translates the
 * locale separators, Qt date and time patterns, AM/PM texts, currency symbol, and month and day
 * names into the Windows form. The point and display records start from that result and overwrite
 * a few fields. InitProgramFormats assigns all three globals.
 */
#include "base/LocaleFormats.h"

TFormatSettings LocaleFormat;
TFormatSettings PointFormat;
TFormatSettings DisplayFormat;

namespace {

QChar SingleChar(const QString& text, QChar fallback)
{
    // Text of any length other than one gives the fallback: an empty group separator gives ','.
    return text.size() == 1 ? text.front() : fallback;
}

// Qt's date and time patterns written with the Windows pattern letters: months "m", minutes "n",
// hours "h" (24-hour unless an AM/PM field follows), "ampm" for the AM/PM field; Qt's time zone field has
// no Windows counterpart and is left out. Quoted text is kept as it is.
QString ToWindowsPattern(const QString& qt)
{
    QString out;
    for (qsizetype i = 0; i < qt.size();) {
        const QChar c = qt[i];
        if (c == u'\'') {
            // An unclosed quote copies the rest of the pattern: close is -1, so end is the size.
            const qsizetype close = qt.indexOf(u'\'', i + 1);
            const qsizetype end = close < 0 ? qt.size() : close + 1;
            out += qt.mid(i, end - i);
            i = end;
            continue;
        }
        // A run of one letter is mapped as a whole: "MMM" becomes "mmm", and "HH:mm" becomes
        // "hh:nn".
        qsizetype run = 1;
        while (i + run < qt.size() && qt[i + run] == c)
            ++run;
        switch (c.unicode()) {
        case u'M':
            out += QString(run, u'm');
            break;
        case u'm':
            out += QString(run, u'n');
            break;
        case u'H':
            out += QString(run, u'h');
            break;
        case u'A':
        case u'a': // "AP" or "ap"
            // The P of "AP" belongs to the same field and is taken into the run: "h:mm AP" becomes
            // "h:nn ampm".
            if (i + run < qt.size() && (qt[i + run] == u'P' || qt[i + run] == u'p'))
                ++run;
            out += QStringLiteral("ampm");
            break;
        case u't':
            // The time zone field gives nothing. The blank before it stays and is removed by the
            // final trim when the field ends the pattern: "HH:mm:ss t" becomes "hh:nn:ss".
            break;
        default:
            out += QString(run, c);
        }
        i += run;
    }
    return out.trimmed();
}

// The first character that stands between two fields of a pattern, such as "." in "dd.MM.yyyy".
QChar FieldSeparator(const QString& pattern, QChar fallback)
{
    // The separator needs a letter before it and must not be the last character. Blanks and quotes
    // are passed over: "dd.MM.yyyy" gives '.', while "d MMMM yyyy" gives the fallback.
    for (qsizetype i = 1; i + 1 < pattern.size(); ++i) {
        if (!pattern[i].isLetter() && pattern[i] != u' ' && pattern[i] != u'\'' && pattern[i - 1].isLetter())
            return pattern[i];
    }
    return fallback;
}

QStringList MonthNames(const QLocale& locale, QLocale::FormatType type)
{
    QStringList names;
    for (int month = 1; month <= 12; ++month)
        names << locale.monthName(month, type);
    return names;
}

// Windows counts the days from Sunday.
QStringList DayNames(const QLocale& locale, QLocale::FormatType type)
{
    // Qt numbers Monday 1 to Sunday 7, so day 7 goes first and days 1 to 6 follow.
    QStringList names{locale.dayName(7, type)};
    for (int day = 1; day <= 6; ++day)
        names << locale.dayName(day, type);
    return names;
}

} // namespace

TFormatSettings LocaleFormatSettings(const QLocale& locale)
{
    TFormatSettings f;
    f.DecimalSeparator = SingleChar(locale.decimalPoint(), u'.');
    f.ThousandSeparator = SingleChar(locale.groupSeparator(), u',');
    const QString shortDate = locale.dateFormat(QLocale::ShortFormat);
    const QString shortTime = locale.timeFormat(QLocale::ShortFormat);
    // Taken from the Qt patterns before translation, since ToWindowsPattern changes only letters,
    // not separators.
    f.DateSeparator = FieldSeparator(shortDate, u'/');
    f.TimeSeparator = FieldSeparator(shortTime, u':');
    f.ShortDateFormat = ToWindowsPattern(shortDate);
    f.LongDateFormat = ToWindowsPattern(locale.dateFormat(QLocale::LongFormat));
    f.ShortTimeFormat = ToWindowsPattern(shortTime);
    f.LongTimeFormat = ToWindowsPattern(locale.timeFormat(QLocale::LongFormat));
    f.TimeAMString = locale.amText();
    f.TimePMString = locale.pmText();
    f.CurrencyString = locale.currencySymbol();
    f.ShortMonthNames = MonthNames(locale, QLocale::ShortFormat);
    f.LongMonthNames = MonthNames(locale, QLocale::LongFormat);
    f.ShortDayNames = DayNames(locale, QLocale::ShortFormat);
    f.LongDayNames = DayNames(locale, QLocale::LongFormat);
    return f;
}

TFormatSettings MakePointFormat(const QLocale& locale)
{
    TFormatSettings f = LocaleFormatSettings(locale);
    // The date separator, patterns and names stay the locale's; only these two separators are
    // fixed.
    f.DecimalSeparator = u'.';
    f.TimeSeparator = u':';
    return f;
}

TFormatSettings MakeDisplayFormat(const QLocale& locale)
{
    TFormatSettings f = LocaleFormatSettings(locale);
    f.DateSeparator = u'/';
    f.TimeSeparator = u':';
    // Written with the Windows letters, where "mm" is the month.
    f.ShortDateFormat = QStringLiteral("dd/mm/yyyy");
    return f;
}

void InitProgramFormats(const QLocale& locale)
{
    // Each record is built from the locale anew, not from another record, so the order of the
    // three assignments does not matter.
    LocaleFormat = LocaleFormatSettings(locale);
    PointFormat = MakePointFormat(locale);
    DisplayFormat = MakeDisplayFormat(locale);
}
