#pragma once
// The binary translation file (".TRB"): the translation components of several windows in one file, a
// header, the fixed languages, a directory with one entry per owner window class and its component's
// stored record (ComponentStream.h), and a trailer naming a comments file.
//
// Layout (integers little-endian): the 42 bytes "TRB file: TtrLang binary translation data" and a zero;
// the 16-bit component count; the 16-bit byte count of the fixed languages' text (each name and CR LF,
// system ANSI code page) and that text; per component its owner's class name (16-bit byte count, ANSI)
// and the 32-bit offset of its record; the records; the 16-bit byte count of the comments file name and
// the name in UTF-16LE.
//
// Reading checks every count, length and offset against the bytes and the directory and changes nothing
// when anything is wrong; writing checks every limit before a byte is written and writes the file once,
// atomically. Errors are ELanguageError: "Unrecognized stream format!" for another kind of file.

#include "i18n/StringsType.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class QIODevice;
class TStrings;
class TStringList;
class TtrCustomLang;

class TTRBFileManager {
public:
    static const QByteArray TRBHeader; // 42 bytes, the zero included

    TTRBFileManager();
    ~TTRBFileManager();
    TTRBFileManager(const TTRBFileManager&) = delete;
    TTRBFileManager& operator=(const TTRBFileManager&) = delete;
    // A manager holding the file's components when the file exists.
    static std::unique_ptr<TTRBFileManager> CreateByName(const QString& fileName);

    int CompCount() const { return static_cast<int>(m_components.size()); }
    TtrCustomLang* Component(int index) const { return m_components.value(index).component; }
    QStringList Owners() const;
    QString OwnerNameAt(int index) const { return m_components.value(index).owner; }
    TStrings* FixedLanguages() const;
    void SetFixedLanguages(const TStrings& languages);
    QString CommentsFileName;

    // With an owner: replaces the entry of the same owner class (letter case aside) or appends; without:
    // appends under an empty name. The manager never frees a component it did not read itself.
    // Returns the index of the last entry.
    int Add(TtrCustomLang* component);
    void Remove(int index);
    void Move(int fromIndex, int toIndex);
    void Clear();
    // Frees the components the manager read and empties the list.
    void ReleaseTemporaries();

    QByteArray SaveToBytes() const;
    void SaveToStream(QIODevice& stream) const;
    // Creates or replaces the file atomically.
    void SaveToFile(const QString& fileName) const;

    // Replace the manager's content by the whole file: fixed languages, every component, the trailer.
    void LoadDirectory(QIODevice& stream);
    void LoadDirectoryFromFile(const QString& fileName);
    void LoadAllFromFile(const QString& fileName);

    // The translations stored for that owner class (compared exactly) into the component: its lists,
    // language names, UTF-8 flag and extended items. Nothing when the file holds no such class.
    void LoadFromStream(TtrCustomLang& component, const QString& ownerClassName, QIODevice& stream);
    void LoadFromFile(TtrCustomLang& component, const QString& ownerClassName, const QString& fileName);
    // One list of the stored component into the component's list of that type.
    void LoadPropFromFile(TStringsType type, const QString& fileName, TtrCustomLang& component,
                          const QString& ownerClassName);
    // The stored component of that owner class, without owner; none when the file holds no such class.
    std::unique_ptr<TtrCustomLang> ReadStoredComponent(QByteArrayView bytes, const QString& ownerClassName);

    // Header, fixed languages, owner names, comments file name and a copy of every component.
    void CopyInto(TTRBFileManager& destination) const;

private:
    struct Entry {
        QString owner;
        TtrCustomLang* component = nullptr;
        bool temporary = false;
    };

    QList<Entry> m_components;
    TStringList* m_fixedLanguages;
};

namespace i18n {
// One list of a stored component as the window's component takes it: in Captions, Hints, Fonts and
// CharSets the first entry keyed by the owner's class moves to the top, where the applier and the tidying
// look for the window's own entry (tidying drops it anywhere else).
QStringList StoredListForOwner(TStringsType type, const TStrings& stored, const QString& ownerClassName, QChar delim);

// Translation files of both kinds are kilobytes to a few megabytes; a file beyond this bound is not read.
inline constexpr int64_t MaxTranslationFileBytes = 64 << 20;
// The whole file (of either kind); ELanguageError, saying why, when it cannot be read: a folder, pipe or
// device is not read (base/RegularFile.h), nor a file longer than MaxTranslationFileBytes.
QByteArray ReadBinaryTranslationFile(const QString& fileName);
} // namespace i18n
