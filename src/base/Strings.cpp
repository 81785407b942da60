/*
 * Implements the common behaviour of a string list on six virtual primitives (Count, Get, Put,
 * Insert, Delete, Clear), plus a stand-alone list that keeps its lines in a QStringList. Bulk
 * edits such as AddStrings, Assign, SetText and SetDelimitedText run inside an update scope, so
 * TStringList emits Changed once, at the outermost EndUpdate, rather than once per line.
 * Comparison goes through the virtual CompareStrings. The stand-alone list can make that
 * comparison case-sensitive, and in sorted mode it keeps its lines in that order, so Add, IndexOf
 * and Find use binary search and Put and Insert are refused.
 */
#include "base/Strings.h"

#include "base/DelimitedFields.h"

#include <algorithm>

namespace {

// A Windows string ends at its first NUL character.
QStringView UpToNul(const QString& text)
{
    // indexOf gives -1 when there is no NUL, and the view then covers the whole text; "ab\0cd"
    // gives "ab".
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    return nul < 0 ? QStringView(text) : QStringView(text).left(nul);
}

bool IsBlankOrControl(QChar c)
{
    // Space and the control characters; NUL is excluded, but callers only look at text before the
    // first NUL anyway.
    return c.unicode() >= 1 && c.unicode() <= 32;
}

// Keeps BeginUpdate and EndUpdate paired when a line operation throws.
class UpdateScope {
public:
    // Begin in the constructor and End in the destructor, so an EListError thrown mid-way (a
    // dupError Add, say) still closes the count and lets Changed fire.
    explicit UpdateScope(TStrings& list) : m_list(list) { m_list.BeginUpdate(); }
    ~UpdateScope() { m_list.EndUpdate(); }
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

private:
    TStrings& m_list;
};

} // namespace

TStrings::TStrings(QObject* parent) : QObject(parent)
{}

int TStrings::Add(const QString& s)
{
    const int index = Count();
    Insert(index, s);
    return index;
}

void TStrings::AddStrings(const TStrings& other)
{
    // Copied first: other may be this list.
    AddStrings(other.ToStringList());
}

void TStrings::AddStrings(const QStringList& lines)
{
    // Scopes nest: when Assign calls this, only Assign's outer scope ends the update.
    UpdateScope scope(*this);
    for (const QString& line : lines)
        Add(line);
}

void TStrings::Assign(const TStrings& other)
{
    // Assigning a list to itself would clear it before copying, losing every line.
    if (&other == this)
        return;
    Assign(other.ToStringList());
}

void TStrings::Assign(const QStringList& lines)
{
    UpdateScope scope(*this);
    // Inside the scope, so the empty state in between sends no Changed of its own.
    Clear();
    AddStrings(lines);
}

QStringList TStrings::ToStringList() const
{
    QStringList lines;
    const int n = Count();
    lines.reserve(n);
    for (int i = 0; i < n; ++i)
        lines.append(Get(i));
    return lines;
}

int TStrings::IndexOf(const QString& s) const
{
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        // Linear scan with the virtual comparison; by default "abc" matches "ABC".
        if (CompareStrings(Get(i), s) == 0)
            return i;
    }
    return -1;
}

QString TStrings::Text() const
{
    QString text;
    const int n = Count();
    for (int i = 0; i < n; ++i) {
        text += Get(i);
        // The last line gets a break too: lines "a","b" give "a\r\nb\r\n", and an empty list gives
        // an empty string.
        text += QLatin1String("\r\n");
    }
    return text;
}

void TStrings::SetText(const QString& value)
{
    const QStringView text = UpToNul(value);
    UpdateScope scope(*this);
    Clear();
    qsizetype pos = 0;
    // The loop stops at the end, so a final break adds no line. "a\n\nb" gives "a", "", "b".
    while (pos < text.size()) {
        const qsizetype start = pos;
        while (pos < text.size() && text[pos] != u'\r' && text[pos] != u'\n')
            ++pos;
        Add(text.mid(start, pos - start).toString());
        // CR then LF is one break; LF then CR counts as two.
        if (pos < text.size() && text[pos] == u'\r')
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
}

QString TStrings::DelimitedText() const
{
    return FormatDelimited(m_delimiter, m_quoteChar, m_strictDelimiter);
}

void TStrings::SetDelimitedText(const QString& text)
{
    // Assign replaces every line within a single update.
    Assign(SplitDelimitedFields(text, m_delimiter, m_quoteChar, m_strictDelimiter));
}

QString TStrings::CommaText() const
{
    return FormatDelimited(u',', u'"', false);
}

void TStrings::SetCommaText(const QString& text)
{
    Assign(SplitDelimitedFields(text, u',', u'"', false));
}

QString TStrings::FormatDelimited(QChar delimiter, QChar quoteChar, bool strict) const
{
    const int n = Count();
    // Otherwise one empty line would give empty text, the same as an empty list.
    if (n == 1 && Get(0).isEmpty())
        return QString(2, quoteChar);
    QString result;
    for (int i = 0; i < n; ++i) {
        QString s = Get(i);
        // Only the part before a NUL decides the quoting, but the whole string is written.
        const QStringView visible = UpToNul(s);
        const bool quote = std::any_of(visible.begin(), visible.end(), [&](QChar c) {
            // With the defaults, "a b" becomes "a b" in quotes, and say "hi" becomes "say ""hi"""
            // in quotes; strict mode quotes only for the quote character or the delimiter.
            return c == quoteChar || c == delimiter || (!strict && IsBlankOrControl(c));
        });
        if (quote) {
            // Quotes are doubled before the string is wrapped, so the wrapping quotes stay single.
            s.replace(quoteChar, QString(2, quoteChar));
            s = quoteChar + s + quoteChar;
        }
        if (i > 0)
            result += delimiter;
        result += s;
    }
    return result;
}

void TStrings::BeginUpdate()
{
    // The post-increment means only the step from 0 to 1 reports the start.
    if (m_updateCount++ == 0)
        SetUpdateState(true);
}

void TStrings::EndUpdate()
{
    // An unmatched EndUpdate leaves the count at 0 and reports nothing.
    if (m_updateCount > 0 && --m_updateCount == 0)
        SetUpdateState(false);
}

void TStrings::SetUpdateState(bool)
{}

int TStrings::CompareStrings(const QString& a, const QString& b) const
{
    return QString::compare(a, b, Qt::CaseInsensitive);
}

void TStrings::CheckIndex(int index, int limit)
{
    if (index < 0 || index >= limit)
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
}

// ---------------------------------------------------------------------------------------------------

TStringList::TStringList(QObject* parent) : TStrings(parent)
{}

TStringList::TStringList(const QStringList& lines, QObject* parent) : TStrings(parent), m_lines(lines)
{}

QString TStringList::Get(int index) const
{
    CheckIndex(index, Count());
    return m_lines[index];
}

void TStringList::Put(int index, const QString& s)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    CheckIndex(index, Count());
    m_lines[index] = s;
    NotifyChanged();
}

void TStringList::Insert(int index, const QString& s)
{
    if (m_sorted)
        throw EListError("Operation not allowed on sorted list");
    // The limit is Count()+1, so index Count appends.
    CheckIndex(index, Count() + 1);
    m_lines.insert(index, s);
    NotifyChanged();
}

void TStringList::Delete(int index)
{
    CheckIndex(index, Count());
    m_lines.removeAt(index);
    NotifyChanged();
}

void TStringList::Clear()
{
    // Clearing an empty list sends no Changed.
    if (m_lines.isEmpty())
        return;
    m_lines.clear();
    NotifyChanged();
}

int TStringList::Add(const QString& s)
{
    if (!m_sorted) {
        m_lines.append(s);
        NotifyChanged();
        return Count() - 1;
    }
    int index = 0;
    // Find gives the first equal line or the insertion place. dupAccept inserts the new line
    // before its equals. Sorted ["a","c"] plus "b" gives index 1.
    if (Find(s, index)) {
        if (m_duplicates == TDuplicates::dupIgnore)
            return index;
        if (m_duplicates == TDuplicates::dupError)
            throw EListError("String list does not allow duplicates");
    }
    m_lines.insert(index, s);
    NotifyChanged();
    return index;
}

int TStringList::IndexOf(const QString& s) const
{
    // Binary search holds only while the list is kept sorted.
    if (!m_sorted)
        return TStrings::IndexOf(s);
    int index = 0;
    return Find(s, index) ? index : -1;
}

bool TStringList::Find(const QString& s, int& index) const
{
    // The first of equal lines, so that duplicates are found where IndexOf finds them.
    const auto place = std::partition_point(m_lines.begin(), m_lines.end(),
                                            [&](const QString& line) { return CompareStrings(line, s) < 0; });
    // partition_point needs the lines ordered by CompareStrings. For ["a","b","b","c"] and a
    // case-insensitive "B", this gives index 1 and found.
    index = static_cast<int>(place - m_lines.begin());
    return place != m_lines.end() && CompareStrings(*place, s) == 0;
}

void TStringList::SetSorted(bool on)
{
    if (on == m_sorted)
        return;
    // A list that is turned off keeps its order; one that is turned on is sorted first.
    if (on)
        Sort();
    m_sorted = on;
}

void TStringList::Sort()
{
    // Stable, so lines that compare equal keep their relative order.
    std::stable_sort(m_lines.begin(), m_lines.end(),
                     [this](const QString& a, const QString& b) { return CompareStrings(a, b) < 0; });
    NotifyChanged();
}

void TStringList::SetCaseSensitive(bool on)
{
    if (on == m_caseSensitive)
        return;
    m_caseSensitive = on;
    // The order depends on the comparison, so a sorted list is re-sorted to keep Find correct.
    if (m_sorted)
        Sort();
}

void TStringList::SetUpdateState(bool updating)
{
    // Sends the Changed that NotifyChanged held back during the update.
    if (!updating)
        emit Changed();
}

int TStringList::CompareStrings(const QString& a, const QString& b) const
{
    return QString::compare(a, b, m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

void TStringList::NotifyChanged()
{
    if (!Updating())
        emit Changed();
}
