/*
 * Parses collection keys. The single bracket pair splits the key, and the digits inside it become
 * the index. The dotted names before the pair and after it fill the key's name fields.
 */
#include "i18n/CollectionKey.h"

#include <QStringList>

namespace i18n {
namespace {

// Names separated by points, each one not empty.
std::optional<QStringList> names(QStringView text, qsizetype minimum, qsizetype maximum)
{
    // Empty parts are kept by the split, so "A..B" or a trailing point gives an empty name, which
    // is then refused.
    const QStringList parts = text.toString().split(u'.');
    if (parts.size() < minimum || parts.size() > maximum)
        return std::nullopt;
    for (const QString& part : parts)
        if (part.isEmpty())
            return std::nullopt;
    return parts;
}

} // namespace

std::optional<CollectionKey> ParseCollectionKey(QStringView key)
{
    const qsizetype open = key.indexOf(u'[');
    const qsizetype close = key.indexOf(u']');
    // Requires exactly one '[' and exactly one ']', with the ']' after the '['.
    if (open < 0 || close < open || key.indexOf(u'[', open + 1) >= 0 || key.indexOf(u']', close + 1) >= 0)
        return std::nullopt;
    const QStringView digits = key.mid(open + 1, close - open - 1);
    // Only ASCII digits are accepted, so signs and spaces fail. toInt still fails for a number
    // beyond int's range, such as "99999999999".
    bool ok = !digits.isEmpty();
    for (QChar c : digits)
        ok = ok && c >= u'0' && c <= u'9';
    const int index = ok ? digits.toInt(&ok) : 0;
    const QStringView after = key.mid(close + 1);
    // For "StatusBar.Panels[3].Text" the part before is "StatusBar.Panels", the index is 3 and the
    // part after is ".Text".
    if (!ok || !after.startsWith(u'.'))
        return std::nullopt;
    const auto before = names(key.left(open), 2, 3);
    const auto item = names(after.mid(1), 1, 2);
    if (!before || !item)
        return std::nullopt;
    CollectionKey parsed;
    parsed.component = before->first();
    // With two names before the bracket, the middle field stays empty; with three, the middle name
    // is the sub-object.
    parsed.subObject = before->size() == 3 ? before->at(1) : QString();
    parsed.collection = before->last();
    parsed.index = index;
    parsed.property = item->first();
    parsed.subProperty = item->size() == 2 ? item->last() : QString();
    return parsed;
}

} // namespace i18n
