#pragma once
// An INI text held whole in memory and written back as one text: the store of the INI-style
// translation files. Unlike the settings file (base/IniDocument.h) nothing is trimmed, comments and
// blank lines are not kept, and sections and keys are held in sorted order (compared without regard to
// case), so the text written back is alphabetical. A key may occur more than once in a section; a
// lookup finds the one added last. Keys after a repeated section header join the section already read.
//
// Loading decodes through TextDecoding.h: by byte-order mark, else in the system ANSI code page, and
// again as UTF-8 when the section "OPTIONS" says "IsUTF8File=1". UpdateFile writes the system ANSI code
// page without a mark, or UTF-8 with its mark when the text says it is UTF-8 or holds a character the
// ANSI code page cannot carry; it replaces the file atomically.

#include "base/IniFile.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

class QIODevice;
class TStrings;

// The section operations of an INI file held in memory, beside the string and typed reads and writes
// that settings files share (base/IniFile.h).
class TtrCustomIniFile : public TCustomIniFile {
public:
    using TCustomIniFile::TCustomIniFile;
    TtrCustomIniFile(const TtrCustomIniFile&) = delete;
    TtrCustomIniFile& operator=(const TtrCustomIniFile&) = delete;

    virtual void ReadSection(const QString& section, TStrings& strings) const = 0;
    virtual void ReadSections(TStrings& strings) const = 0;
    virtual void ReadSectionValues(const QString& section, TStrings& strings) const = 0;
    virtual void EraseSection(const QString& section) = 0;
    virtual void DeleteKey(const QString& section, const QString& ident) = 0;
    virtual void UpdateFile() = 0;

    // A section without keys counts as absent.
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& ident) const;
};

// The keys of one section with their values, sorted by key without regard to case.
class TMemIniEntry {
public:
    using Key = std::pair<QString, QString>; // key, value

    int Count() const { return static_cast<int>(m_keys.size()); }
    // Inserts in front of the keys equal to it; returns its index.
    int Add(const QString& key, const QString& value);
    // Replaces the keys by these, as if each was added in turn.
    void Assign(std::vector<Key> keys);
    // True when found: index is the first equal key; otherwise the place it would take.
    bool Find(const QString& key, int& index) const;
    void Delete(int index);
    void Clear() { m_keys.clear(); }
    // Keys not yet present (none equal to another), merged in at their places.
    void MergeNewKeys(std::vector<Key> keys);

    const QString& KeyAt(int index) const { return m_keys[index].first; }
    const QString& ValueAt(int index) const { return m_keys[index].second; }
    void SetValueAt(int index, const QString& value) { m_keys[index].second = value; }

private:
    std::vector<Key> m_keys;
};

class TtrMemIniFile : public TtrCustomIniFile {
public:
    // Loads the file when it exists (LoadValues); throws EIniFileException when it cannot be read.
    explicit TtrMemIniFile(const QString& fileName);

    bool Changed() const { return m_changed; }
    void SetChanged(bool changed) { m_changed = changed; }

    void Clear();

    QString ReadString(const QString& section, const QString& ident, const QString& defaultValue) const override;
    // Throws std::invalid_argument, changing nothing, for what would not read back as written: CR, LF or
    // NUL in the section, key or value, "=" in the key, a key starting with ";", and a key starting with
    // "[" whose line would end with "]" (it would read as a section header).
    void WriteString(const QString& section, const QString& ident, const QString& value) override;
    // As WriteString for each pair in turn, checked whole before anything changes, in one pass: a long
    // section stays linear.
    void WriteStrings(const QString& section, std::vector<TMemIniEntry::Key> values);
    void ReadSection(const QString& section, TStrings& strings) const override;
    void ReadSections(TStrings& strings) const override;
    void ReadSectionValues(const QString& section, TStrings& strings) const override;
    void EraseSection(const QString& section) override;
    // In an existing section: removes the key found, if any, and marks the file changed.
    void DeleteKey(const QString& section, const QString& ident) override;
    // Writes FileBytes to FileName atomically and clears Changed; throws EIniFileException and keeps the
    // old file whole when that fails.
    void UpdateFile() override;
    // The text image, every line ended by CR LF, in the system ANSI code page, or in UTF-8 after its mark
    // when "OPTIONS"/"IsUTF8File" reads true or a character does not fit the ANSI code page.
    QByteArray FileBytes() const;

    // The keys of a section in their sorted order; null when there is no such section.
    const TMemIniEntry* SectionKeys(const QString& section) const { return Entry(section); }

    // Per section: "[name]", one "key=value" line per key, an empty line.
    void GetStrings(TStrings& list) const;
    QStringList TextImage() const;
    // Replaces all sections by those read from the lines.
    void SetStrings(const TStrings& list);

    // With reload, loads the new file as the constructor does.
    void Rename(const QString& fileName, bool reload);
    // Replace the sections by the text of the file, or of the device from its position to its end; the
    // file name is not changed. Throw EIniFileException and keep the sections when it cannot be read.
    void LoadFromFile(const QString& fileName);
    void LoadFromStream(QIODevice& stream);

    // For a section whose values are fields each followed by delimiter: removes field valueIndex
    // (0-based) of every value and whatever follows the last delimiter. Throws std::invalid_argument for
    // an empty delimiter.
    void DeleteValueInDelimitedSection(const QString& sectionName, const QString& delimiter, int valueIndex);

private:
    // Section names in order without regard to case.
    struct NameOrder {
        bool operator()(const QString& a, const QString& b) const;
    };
    // By name, each under the spelling it was first read or written with: a tree, so that adding a
    // section anywhere in the order costs the same however many there are.
    using Sections = std::map<QString, TMemIniEntry, NameOrder>;

    using Field = const QString& (TMemIniEntry::*)(int) const;
    void ListSection(const QString& section, TStrings& strings, Field field) const;
    static Sections Parse(const QStringList& lines);
    // The section of that name, made when missing.
    TMemIniEntry& AddSection(const QString& name);
    const TMemIniEntry* Entry(const QString& section) const;
    TMemIniEntry* Entry(const QString& section);
    void LoadValues();
    void LoadBytes(const QByteArray& bytes);
    // "OPTIONS"/"IsUTF8File" reads true; may read true after the text is read back.
    bool SaysUtf8() const;
    bool MaySayUtf8() const;

    Sections m_sections;
    bool m_changed = false;
};
