/*
 * Folds only ASCII a..z to upper case, one code unit at a time, and builds key comparison on that;
 * every other character, Cyrillic included, compares unchanged.
 */
#include "i18n/KeyCompare.h"

#include <algorithm>

namespace i18n {

QChar AsciiUpper(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'a' && u <= u'z') ? QChar(char16_t(u - (u'a' - u'A'))) : c;
}

QString AsciiUpperCase(QStringView text)
{
    QString result(text.size(), Qt::Uninitialized);
    std::transform(text.begin(), text.end(), result.begin(), AsciiUpper);
    return result;
}

int CompareKeys(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        // The result is the difference of the folded units, not only its sign: "a" against "c"
        // gives -2.
        const int d = int(AsciiUpper(a[i]).unicode()) - int(AsciiUpper(b[i]).unicode());
        if (d != 0)
            return d;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameKey(QStringView a, QStringView b)
{
    return a.size() == b.size() && CompareKeys(a, b) == 0;
}

int CompareValues(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseSensitive);
}

} // namespace i18n
