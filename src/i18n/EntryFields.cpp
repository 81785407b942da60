/*
 * Cuts translation entries into fields at the component's delimiter and builds them back. A field
 * counts only when a delimiter follows it; ExtractLangField and EntryFields both read it that way.
 * SplitString, JoinStrings and MergeEntryValues work on whole field lists, and FindEntryByKey uses
 * that split to find an entry by its case-folded key. The line-break escapes swap CR and LF for
 * two control characters and back, so that an entry fits on one stored line.
 */
#include "i18n/EntryFields.h"

#include "base/Strings.h"
#include "i18n/KeyCompare.h"

namespace i18n {

// Walks from delimiter to delimiter: "K|a|b|" with '|' gives "K" for 0, "b" for 2 and empty for 3;
// in "K|a|b" field 2 is empty because no delimiter ends it.
QString ExtractLangField(QStringView text, QChar delim, int n)
{
    if (n < 0)
        return {};
    qsizetype start = 0;
    for (int field = 0;; ++field) {
        const qsizetype end = text.indexOf(delim, start);
        if (end < 0)
            return {}; // no delimiter after this field: it does not exist
        if (field == n)
            return text.mid(start, end - start).toString();
        start = end + 1;
    }
}

EntryFields::EntryFields(QStringView text, QChar delim)
{
    // Text after the last delimiter is never appended, the same rule as ExtractLangField.
    for (qsizetype start = 0, end; (end = text.indexOf(delim, start)) >= 0; start = end + 1)
        m_fields.append(text.mid(start, end - start));
}

int CountDelimiters(QStringView text, QChar delim)
{
    return static_cast<int>(text.count(delim));
}

QString PadFields(QString fields, QChar delim, int count)
{
    // Only appends: "a|" with count 3 becomes "a|||"; a text already holding enough delimiters
    // comes back unchanged.
    for (int n = CountDelimiters(fields, delim); n < count; ++n)
        fields += delim;
    return fields;
}

bool StartsWithKey(QStringView entry, QStringView key, QChar delim)
{
    // The size test comes first so that entry[key.size()] is in range; "KEY|x" matches "KEY", but
    // "KEYS|x" and "KEY" alone do not.
    return entry.size() > key.size() && entry[key.size()] == delim && entry.startsWith(key);
}

QString EscapeLineBreaks(QString text)
{
    for (QChar& c : text) {
        if (c == u'\r')
            c = QChar(0x19);
        else if (c == u'\n')
            c = QChar(0x1A);
    }
    return text;
}

QString UnescapeLineBreaks(QString text)
{
    for (QChar& c : text) {
        if (c == QChar(0x19))
            c = u'\r';
        else if (c == QChar(0x1A))
            c = u'\n';
    }
    return text;
}

QStringList SplitString(const QString& text, const QString& separator)
{
    QStringList pieces = text.split(separator);
    // Drops only one empty last piece: "a|b|" gives [a, b], "a||" gives [a, ""], and "" gives an
    // empty list.
    if (!pieces.isEmpty() && pieces.last().isEmpty())
        pieces.removeLast();
    return pieces;
}

QString JoinStrings(const QStringList& items, const QString& separator, bool skipEmpty)
{
    if (!skipEmpty)
        return items.join(separator);
    QStringList kept;
    for (const QString& item : items)
        if (!item.isEmpty())
            kept << item;
    return kept.join(separator);
}

QString MergeEntryValues(const QString& oldEntry, const QString& newEntry, QChar delim)
{
    const QStringList oldFields = SplitString(oldEntry, QString(delim));
    const QStringList newFields = SplitString(newEntry, QString(delim));
    QStringList merged;
    // Worked case: old "K|x|y|" and new "k|X||z|" give K, X, y here and then z, so "K|X|y|z|"; the
    // old key wins whatever the new key's case.
    merged << (oldFields.isEmpty() ? QString() : oldFields.first());
    for (qsizetype i = 1; i < oldFields.size(); ++i)
        merged << ((i < newFields.size() && !newFields[i].isEmpty()) ? newFields[i] : oldFields[i]);
    // Starts at 1 when the old entry is empty, so the new key is never copied: new "k|a|" over an
    // empty old entry gives "|a|".
    for (qsizetype i = std::max<qsizetype>(oldFields.size(), 1); i < newFields.size(); ++i)
        merged << newFields[i];
    return merged.join(delim) + delim;
}

int FindEntryByKey(const TStrings& list, const QString& entry, QChar delim)
{
    const QStringList pieces = SplitString(entry, QString(delim));
    // An entry with no fields has an empty key, which matches the first list item whose key is
    // empty.
    const QString key = pieces.isEmpty() ? QString() : pieces.first();
    for (int i = 0; i < list.Count(); ++i) {
        const QStringList itemPieces = SplitString(list.Get(i), QString(delim));
        if (SameKey(itemPieces.isEmpty() ? QString() : itemPieces.first(), key))
            return i;
    }
    return -1;
}

} // namespace i18n
