/*
 * Keeps an INI file in memory as a map of sections ordered by name without regard to case. Each
 * section is a vector of key/value pairs kept sorted the same way, so Find is a binary search.
 * Text comes in through LoadBytes (from the constructor's file name, a file or a stream) and
 * Parse, and goes out through TextImage and FileBytes, which UpdateFile writes atomically. Writes
 * are checked by WriteProblem so they read back as written, and changes set m_changed, which a
 * successful UpdateFile clears. The OPTIONS/IsUTF8File key decides how an unmarked file is decoded
 * and whether it is written as UTF-8.
 */
#include "i18n/MemIniFile.h"

#include "base/AtomicFile.h"
#include "base/NumberParse.h"
#include "base/RegularFile.h"
#include "base/Strings.h"
#include "i18n/TextDecoding.h"

#include <QFile>
#include <QHash>
#include <QIODevice>

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace {

int Compare(const QString& a, const QString& b)
{
    // Section names and keys both compare this way, so "Name" and "NAME" are the same key.
    return QString::compare(a, b, Qt::CaseInsensitive);
}

bool HoldsLineBreakOrNul(const QString& text)
{
    return text.contains(u'\r') || text.contains(u'\n') || text.contains(QChar(u'\0'));
}

// Why "ident=value" in section would not read back as written; empty when it would.
QString WriteProblem(const QString& section, const QString& ident, const QString& value)
{
    // Parse splits the text into lines, so a line break would cut the line in two.
    if (HoldsLineBreakOrNul(section))
        return QStringLiteral("a section name holds a line break or NUL");
    if (HoldsLineBreakOrNul(ident) || HoldsLineBreakOrNul(value))
        return QStringLiteral("a key or value holds a line break or NUL");
    // Parse splits a line at its first '=', so a key holding '=' would come back with a shorter
    // key and a longer value.
    if (ident.contains(u'='))
        return QStringLiteral("the key holds \"=\"");
    // Parse skips lines that start with ';' as comments.
    if (ident.startsWith(u';'))
        return QStringLiteral("the key starts with \";\"");
    // Example: the key "[a" with the value "b]" would be written as "[a=b]", which Parse reads as
    // a header.
    if (ident.startsWith(u'[') && value.endsWith(u']'))
        return QStringLiteral("the line would read as a section header");
    return {};
}

[[noreturn]] void CannotRead(const QString& fileName, const QString& reason)
{
    throw EIniFileException(QStringLiteral("Unable to read %1: %2").arg(fileName, reason));
}

} // namespace

// ---------------------------------------------------------------------------------------------------

bool TtrCustomIniFile::SectionExists(const QString& section) const
{
    TStringList keys;
    // A section that exists but holds no keys counts as absent.
    ReadSection(section, keys);
    return keys.Count() > 0;
}

bool TtrCustomIniFile::ValueExists(const QString& section, const QString& ident) const
{
    TStringList keys;
    ReadSection(section, keys);
    return keys.IndexOf(ident) >= 0;
}

// ---------------------------------------------------------------------------------------------------

bool TMemIniEntry::Find(const QString& key, int& index) const
{
    // lower_bound gives the first key not less than the one asked for. The index is therefore
    // where the key is, or where it would be inserted, and among keys equal but for case it is the
    // first.
    const auto place = std::lower_bound(m_keys.begin(), m_keys.end(), key, [](const auto& entry, const QString& k) {
        return Compare(entry.first, k) < 0;
    });
    index = static_cast<int>(place - m_keys.begin());
    return place != m_keys.end() && Compare(place->first, key) == 0;
}

int TMemIniEntry::Add(const QString& key, const QString& value)
{
    int index = 0;
    // Whether the key exists is ignored. The new pair goes in front of any equal keys, so a
    // duplicate is found first afterwards.
    Find(key, index);
    m_keys.insert(m_keys.begin() + index, {key, value});
    return index;
}

void TMemIniEntry::Assign(std::vector<Key> keys)
{
    // Reversed, a stable sort puts the key read last in front of the equal ones, as Add does.
    std::reverse(keys.begin(), keys.end());
    std::stable_sort(keys.begin(), keys.end(),
                     [](const Key& a, const Key& b) { return Compare(a.first, b.first) < 0; });
    m_keys = std::move(keys);
}

void TMemIniEntry::MergeNewKeys(std::vector<Key> keys)
{
    const auto less = [](const Key& a, const Key& b) { return Compare(a.first, b.first) < 0; };
    std::stable_sort(keys.begin(), keys.end(), less);
    std::vector<Key> merged;
    merged.reserve(m_keys.size() + keys.size());
    // On a tie, std::merge takes from the first range first, so new keys land after present keys
    // equal to them.
    std::merge(std::make_move_iterator(m_keys.begin()), std::make_move_iterator(m_keys.end()),
               std::make_move_iterator(keys.begin()), std::make_move_iterator(keys.end()), std::back_inserter(merged),
               less);
    m_keys = std::move(merged);
}

void TMemIniEntry::Delete(int index)
{
    m_keys.erase(m_keys.begin() + index);
}

// ---------------------------------------------------------------------------------------------------

TtrMemIniFile::TtrMemIniFile(const QString& fileName) : TtrCustomIniFile(fileName)
{
    // A missing or empty file name leaves the sections empty; see LoadValues.
    LoadValues();
}

void TtrMemIniFile::Clear()
{
    m_sections.clear();
    m_changed = true;
}

bool TtrMemIniFile::NameOrder::operator()(const QString& a, const QString& b) const
{
    return Compare(a, b) < 0;
}

TMemIniEntry& TtrMemIniFile::AddSection(const QString& name)
{
    // try_emplace returns the present section, or inserts an empty one.
    return m_sections.try_emplace(name).first->second;
}

const TMemIniEntry* TtrMemIniFile::Entry(const QString& section) const
{
    const auto found = m_sections.find(section);
    return found == m_sections.end() ? nullptr : &found->second;
}

TMemIniEntry* TtrMemIniFile::Entry(const QString& section)
{
    return const_cast<TMemIniEntry*>(std::as_const(*this).Entry(section));
}

QString TtrMemIniFile::ReadString(const QString& section, const QString& ident, const QString& defaultValue) const
{
    int index = 0;
    const TMemIniEntry* entry = Entry(section);
    // A missing section or key gives defaultValue.
    return entry && entry->Find(ident, index) ? entry->ValueAt(index) : defaultValue;
}

void TtrMemIniFile::WriteString(const QString& section, const QString& ident, const QString& value)
{
    if (const QString problem = WriteProblem(section, ident, value); !problem.isEmpty())
        throw std::invalid_argument(
            QStringLiteral("Cannot write key \"%1\" of section \"%2\": %3").arg(ident, section, problem).toStdString());
    TMemIniEntry& entry = AddSection(section);
    int index = 0;
    // Of several keys equal but for case, only the first found is replaced. Add puts the new pair
    // back at that same sorted place.
    if (entry.Find(ident, index))
        entry.Delete(index);
    entry.Add(ident, value);
    m_changed = true;
}

void TtrMemIniFile::WriteStrings(const QString& section, std::vector<TMemIniEntry::Key> values)
{
    // Every pair is checked before the section is created or changed, so one bad pair leaves the
    // file untouched.
    for (const auto& [ident, value] : values)
        if (const QString problem = WriteProblem(section, ident, value); !problem.isEmpty())
            throw std::invalid_argument(QStringLiteral("Cannot write key \"%1\" of section \"%2\": %3")
                                            .arg(ident, section, problem)
                                            .toStdString());
    TMemIniEntry& entry = AddSection(section);
    // A present key keeps its place (WriteString puts it back where it was); a new one written twice
    // keeps its last value.
    std::vector<TMemIniEntry::Key> added;
    QHash<QString, size_t> addedAt;
    for (auto& [ident, value] : values) {
        int index = 0;
        if (entry.Find(ident, index)) {
            entry.SetValueAt(index, value);
            continue;
        }
        // Case folding makes "Key" and "KEY" among the new keys one key. It keeps the first
        // spelling and the later value.
        const QString folded = ident.toCaseFolded();
        if (const auto at = addedAt.constFind(folded); at != addedAt.cend()) {
            added[*at].second = std::move(value);
            continue;
        }
        addedAt.insert(folded, added.size());
        added.emplace_back(std::move(ident), std::move(value));
    }
    // All new keys are merged in one pass instead of being inserted one by one.
    entry.MergeNewKeys(std::move(added));
    m_changed = true;
}

void TtrMemIniFile::ListSection(const QString& section, TStrings& strings, Field field) const
{
    strings.BeginUpdate();
    // The list is emptied even when the section is missing, so the result is then an empty list.
    strings.Clear();
    if (const TMemIniEntry* entry = Entry(section))
        for (int i = 0; i < entry->Count(); ++i)
            strings.Add((entry->*field)(i));
    strings.EndUpdate();
}

void TtrMemIniFile::ReadSection(const QString& section, TStrings& strings) const
{
    ListSection(section, strings, &TMemIniEntry::KeyAt);
}

void TtrMemIniFile::ReadSectionValues(const QString& section, TStrings& strings) const
{
    ListSection(section, strings, &TMemIniEntry::ValueAt);
}

void TtrMemIniFile::ReadSections(TStrings& strings) const
{
    strings.BeginUpdate();
    strings.Clear();
    for (const auto& [name, keys] : m_sections)
        strings.Add(name);
    strings.EndUpdate();
}

void TtrMemIniFile::EraseSection(const QString& section)
{
    // The changed flag is set only when a section was actually removed.
    if (m_sections.erase(section) > 0)
        m_changed = true;
}

void TtrMemIniFile::DeleteKey(const QString& section, const QString& ident)
{
    TMemIniEntry* entry = Entry(section);
    if (!entry)
        return;
    // Once the section exists, the file counts as changed even if the key was absent.
    if (int key = 0; entry->Find(ident, key))
        entry->Delete(key);
    m_changed = true;
}

QStringList TtrMemIniFile::TextImage() const
{
    QStringList lines;
    for (const auto& [name, keys] : m_sections) {
        // Sections come out in name order and keys in sorted order, each section followed by an
        // empty line. The comments and line order of a read file are not kept.
        lines << u'[' + name + u']';
        for (int i = 0; i < keys.Count(); ++i)
            lines << keys.KeyAt(i) + u'=' + keys.ValueAt(i);
        lines << QString();
    }
    return lines;
}

void TtrMemIniFile::GetStrings(TStrings& list) const
{
    list.AddStrings(TextImage());
}

TtrMemIniFile::Sections TtrMemIniFile::Parse(const QStringList& lines)
{
    // The keys of each section in the order read, sorted once at the end: sorting each on arrival would
    // make a long section quadratic.
    std::map<QString, std::vector<TMemIniEntry::Key>, NameOrder> read;
    std::vector<TMemIniEntry::Key>* current = nullptr;
    for (const QString& line : lines) {
        // Blank lines and lines starting with ';' carry nothing.
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            // A name already read gives its section, so that keys under a repeated header are not lost.
            current = &read[line.mid(1, line.size() - 2)];
            continue;
        }
        // Lines before the first header belong to no section.
        if (!current)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        // "a=b=c" gives key "a" with value "b=c". A line without '=' becomes a key with an empty
        // value.
        current->emplace_back(eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1));
    }
    Sections sections;
    for (auto& [name, keys] : read)
        sections.emplace_hint(sections.end(), name, TMemIniEntry())->second.Assign(std::move(keys));
    return sections;
}

void TtrMemIniFile::SetStrings(const TStrings& list)
{
    m_sections = Parse(list.ToStringList());
    m_changed = true;
}

bool TtrMemIniFile::SaysUtf8() const
{
    return ReadBool(QStringLiteral("OPTIONS"), QStringLiteral("IsUTF8File"), false);
}

bool TtrMemIniFile::MaySayUtf8() const
{
    // Keys equal but for case read back in the reverse order, so any of them may be the one read.
    const TMemIniEntry* options = Entry(QStringLiteral("OPTIONS"));
    int index = 0;
    if (!options || !options->Find(QStringLiteral("IsUTF8File"), index))
        return false;
    for (; index < options->Count() && Compare(options->KeyAt(index), QStringLiteral("IsUTF8File")) == 0; ++index)
        if (StrToIntDef(options->ValueAt(index), 0) != 0)
            return true;
    return false;
}

void TtrMemIniFile::LoadBytes(const QByteArray& bytes)
{
    // The first decoding uses whatever encoding DecodeText finds.
    const i18n::DecodedText decoded = i18n::DecodeText(bytes);
    TStringList lines;
    lines.SetText(decoded.Text);
    Sections sections = Parse(lines.ToStringList());
    // The sections are swapped in before SaysUtf8 runs, because it reads m_sections.
    std::swap(m_sections, sections);
    // A file without a byte-order mark that says it is UTF-8 is read again as UTF-8.
    if (decoded.Encoding == i18n::TextEncoding::Ansi && SaysUtf8()) {
        // The whole byte array is decoded again, this time as UTF-8, and parsed again in place of
        // the first result.
        lines.SetText(i18n::DecodeText(bytes, i18n::TextEncoding::Utf8).Text);
        m_sections = Parse(lines.ToStringList());
    }
    m_changed = true;
}

void TtrMemIniFile::LoadValues()
{
    // No name or no file clears everything, which also marks the file as changed.
    if (FileName().isEmpty() || !QFile::exists(FileName())) {
        Clear();
        return;
    }
    const QByteArray bytes = ReadExisting();
    // An empty file holds no sections; one that was empty already stays unchanged.
    if (bytes.isEmpty()) {
        if (!m_sections.empty())
            Clear();
        return;
    }
    LoadBytes(bytes);
}

void TtrMemIniFile::Rename(const QString& fileName, bool reload)
{
    SetFileName(fileName);
    if (reload)
        LoadValues();
}

void TtrMemIniFile::LoadFromFile(const QString& fileName)
{
    // The read is capped at MaxIniFileBytes, and a failure throws with the read's error and reason
    // before any section changes.
    const TFileBytes read = ReadRegularFile(fileName, MaxIniFileBytes);
    if (!read.ok)
        throw EIniFileException(read.error, read.reason);
    LoadBytes(read.bytes);
}

void TtrMemIniFile::LoadFromStream(QIODevice& stream)
{
    const QByteArray bytes = stream.readAll();
    // Read errors are detected only for file devices; other devices load whatever readAll
    // returned.
    if (auto* file = qobject_cast<QFileDevice*>(&stream); file && file->error() != QFileDevice::NoError)
        CannotRead(file->fileName(), file->errorString());
    LoadBytes(bytes);
}

QByteArray TtrMemIniFile::FileBytes() const
{
    QString text;
    for (const QString& line : TextImage())
        text += line + QStringLiteral("\r\n");
    // fitsAnsi is set by the conversion. MaySayUtf8 looks at every case-equal IsUTF8File key, so a
    // file that could read back as UTF-8 is never written as ANSI.
    bool fitsAnsi = false;
    const QByteArray ansi = i18n::TextToAnsiBytes(text, &fitsAnsi);
    // Rather than lose the characters the system ANSI code page cannot hold, write UTF-8.
    return fitsAnsi && !MaySayUtf8() ? ansi : i18n::TextToUtf8WithMark(text);
}

void TtrMemIniFile::UpdateFile()
{
    QString error;
    // When the write fails, its error is thrown and m_changed stays set.
    if (!WriteFileAtomically(FileName(), FileBytes(), &error))
        throw EIniFileException(error);
    m_changed = false;
}

void TtrMemIniFile::DeleteValueInDelimitedSection(const QString& sectionName, const QString& delimiter, int valueIndex)
{
    // An empty delimiter is rejected before any value changes.
    if (delimiter.isEmpty())
        throw std::invalid_argument("The delimiter of a delimited section cannot be empty");
    TMemIniEntry* entry = Entry(sectionName);
    if (!entry)
        return;
    for (int i = 0; i < entry->Count(); ++i) {
        // Every field is followed by the delimiter; the text after the last one is no field.
        const QStringList pieces = entry->ValueAt(i).split(delimiter);
        QString value;
        // valueIndex counts from 0. With ';' and index 1, "a;b;c;" splits into a, b, c and "" and
        // becomes "a;c;", and "a;b;x" becomes "a;".
        for (qsizetype field = 0; field + 1 < pieces.size(); ++field)
            if (field != valueIndex)
                value += pieces[field] + delimiter;
        entry->SetValueAt(i, value);
    }
    // Every value of the section is rewritten, and the file is marked changed whenever the section
    // exists.
    m_changed = true;
}
