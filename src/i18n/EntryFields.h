#pragma once
// The fields of a translation entry: key D text-1 D ... text-N D, where D is the component's delimiter
// character. A field exists only when a delimiter follows it. Also the line-break escapes used when
// entries are stored one per line.

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

class TStrings;

namespace i18n {

// Field n (0 = the key) of text; empty when n < 0 or no delimiter follows the field.
QString ExtractLangField(QStringView text, QChar delim, int n);

// An entry cut into its fields once, so that reading every language costs one pass over the entry, not
// one pass per language. Field n reads as ExtractLangField gives it. The fields are views into the text,
// which must outlive them (a temporary is refused).
class EntryFields {
public:
    EntryFields(QStringView text, QChar delim);
    EntryFields(QString&&, QChar) = delete;

    // The fields that exist: one per delimiter.
    int Count() const { return static_cast<int>(m_fields.size()); }
    QStringView View(int n) const { return n >= 0 && n < Count() ? m_fields[n] : QStringView(); }
    QString operator[](int n) const { return View(n).toString(); }

private:
    QList<QStringView> m_fields;
};
int CountDelimiters(QStringView text, QChar delim);
// The fields with delimiters appended until they hold at least count of them.
QString PadFields(QString fields, QChar delim, int count);
// The entry begins with key immediately followed by delim (compared with case).
bool StartsWithKey(QStringView entry, QStringView key, QChar delim);

// CR becomes U+0019 and LF U+001A (and back); nothing else changes.
QString EscapeLineBreaks(QString text);
QString UnescapeLineBreaks(QString text);

// Every piece before a separator (empty ones too), then the rest only when it is not empty.
QStringList SplitString(const QString& text, const QString& separator);
QString JoinStrings(const QStringList& items, const QString& separator, bool skipEmpty);

// An inherited entry merged with a new one: the old key; each old field replaced by the new one where
// the new one is not empty; then the fields only the new entry has. Joined and ended with delim.
QString MergeEntryValues(const QString& oldEntry, const QString& newEntry, QChar delim);
// Index of the first entry whose key equals the key of entry (ASCII letters folded); -1 when none.
int FindEntryByKey(const TStrings& list, const QString& entry, QChar delim);

} // namespace i18n
