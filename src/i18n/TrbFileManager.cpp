/*
 * Reads and writes the binary translation file, and moves one window's stored translations into
 * its live component. ReadDirectory checks the header and parses the counts, the fixed languages,
 * the owner names and the record offsets. The manager's loaders then read the records with
 * ReadComponentStream. Each Entry holds an owner name, a component pointer, and whether the
 * manager read that component and so must free it. SaveToBytes writes the directory with zero
 * offsets, then patches each offset as its record is appended.
 */
#include "i18n/TrbFileManager.h"

#include "base/AtomicFile.h"
#include "base/RegularFile.h"
#include "base/Strings.h"
#include "i18n/ComponentStream.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LanguageError.h"
#include "i18n/LittleEndianBytes.h"
#include "i18n/TextDecoding.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationState.h"

#include <QBuffer>
#include <QFile>
#include <QIODevice>

#include <limits>

// The 41 characters are taken exactly, without the literal's own terminator, and the appended zero
// makes the 42-byte header.
const QByteArray TTRBFileManager::TRBHeader = QByteArray("TRB file: TtrLang binary translation data", 41) + '\0';

namespace {

struct Directory {
    // One name per line of the stored text.
    QStringList fixedLanguages;
    struct Item {
        QString owner;
        // Position of the component's record, counted from the first byte of the file.
        qsizetype offset;
    };
    QList<Item> items;
    // Position just past the last directory offset, where the records may begin.
    qsizetype end = 0;
};

[[noreturn]] void TooLarge(const QString& what)
{
    throw ELanguageError(QStringLiteral("%1 is too large for a binary translation file").arg(what));
}

// The reader starts right after the header. Every offset must lie between the directory's end and
// the last byte. For example, if the directory ends at 120 in a 1000-byte file, offsets 120 to 999
// pass.
Directory ReadDirectory(QByteArrayView bytes)
{
    if (!bytes.startsWith(TTRBFileManager::TRBHeader))
        throw ELanguageError(QStringLiteral("Unrecognized stream format!"));
    i18n::LittleEndianReader r(bytes, TTRBFileManager::TRBHeader.size());
    Directory directory;
    const uint16_t count = r.U16("the component count");
    const uint16_t fixedSize = r.U16("the fixed languages' length");
    TStringList fixed;
    fixed.SetText(i18n::AnsiBytesToText(r.Bytes(fixedSize, "the fixed languages")));
    directory.fixedLanguages = fixed.ToStringList();
    for (int i = 0; i < count; ++i) {
        const uint16_t size = r.U16("a class name's length");
        const QString owner = i18n::AnsiBytesToText(r.Bytes(size, "a class name"));
        directory.items.append({owner, qsizetype(r.U32("a component's offset"))});
    }
    directory.end = r.Pos();
    for (const Directory::Item& item : directory.items)
        if (item.offset < directory.end || item.offset >= bytes.size())
            i18n::LittleEndianReader::Fail(
                QStringLiteral("the component of %1 at offset %2, outside the file's components")
                    .arg(item.owner)
                    .arg(item.offset));
    return directory;
}

// Each UTF-16 code unit becomes its low byte, then its high byte, so "A" gives 0x41 0x00 and the
// result is twice the text's length.
QByteArray Utf16Bytes(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text)
        bytes.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
    return bytes;
}

// What the window's component takes from the component stored for it.
void TakeStoredTranslations(TtrCustomLang& dest, TtrCustomLang& stored)
{
    dest.SetStoreAsUTF8(stored.StoreAsUTF8());
    // The stored component takes the window's language delimiter before any of its lists are read.
    if (stored.LangDelim() != dest.LangDelim())
        stored.SetLangDelim(dest.LangDelim());
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = dest.GetPropListByType(type);
        const TStrings* source = stored.GetPropListByType(type);
        if (target && source)
            target->Assign(i18n::StoredListForOwner(type, *source, dest.GetOwnerClassName(), dest.Delim()));
    }
    dest.SetLangNames(stored.LangNames());
    TtrExtendedItems& items = *dest.ExtendedTranslations();
    // The window's extended items are rebuilt from the stored ones. Each item's property type
    // comes from the window's own property at that path, not from the stored item.
    items.Clear();
    const TtrExtendedItems& storedItems = *stored.ExtendedTranslations();
    for (int i = 0; i < storedItems.Count(); ++i) {
        TtrExtendedItem* item = items.Add();
        item->SetIdentifier(storedItems.ItemAt(i)->Identifier());
        item->SetPropertyType(dest.GetPropTypeByPath(item->Identifier()));
        item->SetValues(storedItems.ItemAt(i)->Values());
    }
}

} // namespace

namespace i18n {

QStringList StoredListForOwner(TStringsType type, const TStrings& stored, const QString& ownerClassName, QChar delim)
{
    QStringList entries = stored.ToStringList();
    // Only these four types are reordered; the other lists are returned as stored.
    const bool ownerFirst = type == TStringsType::stCaptions || type == TStringsType::stHints ||
                            type == TStringsType::stFonts || type == TStringsType::stCharSets;
    if (!ownerFirst)
        return entries;
    // The search starts at 1 because an entry already at index 0 needs no move, and only the first
    // match moves. For example, with entries A, Form1, Form1 and owner Form1, the first Form1
    // entry goes to the top and the second stays third.
    for (qsizetype i = 1; i < entries.size(); ++i)
        if (StartsWithKey(entries[i], ownerClassName, delim)) {
            entries.move(i, 0);
            break;
        }
    return entries;
}

QByteArray ReadBinaryTranslationFile(const QString& fileName)
{
    // The read is bounded by MaxTranslationFileBytes, and the reader's error text becomes the
    // exception message.
    TFileBytes read = ReadRegularFile(fileName, MaxTranslationFileBytes);
    if (!read.ok)
        throw ELanguageError(read.error);
    return std::move(read.bytes);
}

} // namespace i18n

TTRBFileManager::TTRBFileManager() : m_fixedLanguages(new TStringList)
{
    // The fixed languages are kept sorted with duplicates ignored, so both SetFixedLanguages and
    // the loads yield an ordered list without repeats.
    m_fixedLanguages->SetSorted(true);
    m_fixedLanguages->SetDuplicates(TDuplicates::dupIgnore);
}

TTRBFileManager::~TTRBFileManager()
{
    // Frees the components the manager read before the list object is deleted.
    ReleaseTemporaries();
    delete m_fixedLanguages;
}

std::unique_ptr<TTRBFileManager> TTRBFileManager::CreateByName(const QString& fileName)
{
    auto manager = std::make_unique<TTRBFileManager>();
    // A missing file gives an empty manager. A file that exists but cannot be read or parsed
    // throws.
    if (QFile::exists(fileName))
        manager->LoadDirectoryFromFile(fileName);
    return manager;
}

QStringList TTRBFileManager::Owners() const
{
    QStringList owners;
    for (const Entry& entry : m_components)
        owners << entry.owner;
    return owners;
}

TStrings* TTRBFileManager::FixedLanguages() const
{
    return m_fixedLanguages;
}

void TTRBFileManager::SetFixedLanguages(const TStrings& languages)
{
    m_fixedLanguages->Clear();
    for (int i = 0; i < languages.Count(); ++i)
        m_fixedLanguages->Add(languages.Get(i));
}

int TTRBFileManager::Add(TtrCustomLang* component)
{
    // A component without an owner window gets an empty name, which skips the search below, so it
    // is always appended.
    const QString owner = component->Owner() ? component->GetOwnerClassName() : QString();
    if (!owner.isEmpty()) {
        for (Entry& entry : m_components) {
            // Owner class names are compared without letter case here, unlike ReadStoredComponent.
            if (entry.owner.compare(owner, Qt::CaseInsensitive) != 0)
                continue;
            // The replaced component is freed only if the manager read it itself.
            if (entry.temporary)
                delete entry.component;
            entry = Entry{owner, component, false};
            return CompCount() - 1;
        }
    }
    m_components.append(Entry{owner, component, false});
    return CompCount() - 1;
}

void TTRBFileManager::Remove(int index)
{
    // An index out of range is ignored.
    if (index < 0 || index >= CompCount())
        return;
    if (m_components[index].temporary)
        delete m_components[index].component;
    m_components.removeAt(index);
}

void TTRBFileManager::Move(int fromIndex, int toIndex)
{
    // Nothing moves unless both indices are in range.
    if (fromIndex >= 0 && fromIndex < CompCount() && toIndex >= 0 && toIndex < CompCount())
        m_components.move(fromIndex, toIndex);
}

void TTRBFileManager::Clear()
{
    ReleaseTemporaries();
    m_components.clear();
}

void TTRBFileManager::ReleaseTemporaries()
{
    for (const Entry& entry : m_components)
        if (entry.temporary)
            delete entry.component;
    m_components.clear();
}

// Every 16-bit length is checked before it is written. Each directory entry leaves a zero offset,
// and its position is recorded in placeholders.
QByteArray TTRBFileManager::SaveToBytes() const
{
    if (CompCount() > 0xFFFF)
        TooLarge(QStringLiteral("The number of components"));
    i18n::LittleEndianWriter w;
    w.Bytes(TRBHeader);
    w.U16(uint16_t(CompCount()));
    QString fixedText;
    for (int i = 0; i < m_fixedLanguages->Count(); ++i)
        fixedText += m_fixedLanguages->Get(i) + QStringLiteral("\r\n");
    const QByteArray fixed = i18n::TextToAnsiBytes(fixedText);
    if (fixed.size() > 0xFFFF)
        TooLarge(QStringLiteral("The fixed languages' text"));
    w.U16(uint16_t(fixed.size()));
    w.Bytes(fixed);
    QList<qsizetype> placeholders;
    for (const Entry& entry : m_components) {
        const QByteArray owner = i18n::TextToAnsiBytes(entry.owner);
        if (owner.size() > 0xFFFF)
            TooLarge(QStringLiteral("The class name %1").arg(entry.owner));
        w.U16(uint16_t(owner.size()));
        w.Bytes(owner);
        placeholders << w.Size();
        w.U32(0);
    }
    // Each placeholder is patched with the current size just before its record is appended, so the
    // offset equals the record's start. For example, if the directory ends at 100 and the first
    // record is 300 bytes, the offsets are 100 and 400.
    for (qsizetype i = 0; i < m_components.size(); ++i) {
        if (quint64(w.Size()) > std::numeric_limits<uint32_t>::max())
            TooLarge(QStringLiteral("The file"));
        w.PatchU32(placeholders[i], uint32_t(w.Size()));
        w.Bytes(i18n::WriteComponentStream(*m_components[i].component));
    }
    const QByteArray comments = Utf16Bytes(CommentsFileName);
    if (comments.size() > 0xFFFF)
        TooLarge(QStringLiteral("The comments file name"));
    w.U16(uint16_t(comments.size()));
    w.Bytes(comments);
    // The trailer can push the file past the 32-bit range even when every offset fitted, so the
    // whole size is checked again.
    if (quint64(w.Size()) > std::numeric_limits<uint32_t>::max())
        TooLarge(QStringLiteral("The file"));
    return w.Data();
}

void TTRBFileManager::SaveToStream(QIODevice& stream) const
{
    // The bytes are built completely first, so a size limit error leaves the stream unwritten.
    const QByteArray bytes = SaveToBytes();
    if (stream.write(bytes) != bytes.size())
        throw ELanguageError(QStringLiteral("Cannot write the binary translation data: %1").arg(stream.errorString()));
}

void TTRBFileManager::SaveToFile(const QString& fileName) const
{
    QString error;
    if (!WriteFileAtomically(fileName, SaveToBytes(), &error))
        throw ELanguageError(error);
}

void TTRBFileManager::LoadDirectory(QIODevice& stream)
{
    const QByteArray bytes = i18n::ReadWholeDevice(stream);
    const Directory directory = ReadDirectory(bytes);
    // Everything is read before the manager changes.
    std::vector<std::unique_ptr<TtrCustomLang>> read;
    // Starts at the directory's end, and ReadComponentStream is given the variable to update; the
    // trailer is read from wherever it points afterwards.
    qsizetype end = directory.end;
    // Every record is read before Clear, so a bad record throws while the manager still holds its
    // previous content.
    for (const Directory::Item& item : directory.items)
        read.push_back(i18n::ReadComponentStream(bytes, item.offset, &end));
    QString comments;
    // The trailer is optional: with no bytes left, the comments file name becomes empty.
    if (end < bytes.size()) {
        i18n::LittleEndianReader r(bytes, end);
        const uint16_t size = r.U16("the comments file name's length");
        if (size % 2 != 0)
            i18n::LittleEndianReader::Fail(QStringLiteral("a comments file name of an odd number of bytes"));
        const QByteArrayView name = r.Bytes(size, "the comments file name");
        // Each byte pair, low then high, forms one UTF-16 code unit, the reverse of Utf16Bytes.
        for (qsizetype i = 0; i + 1 < name.size(); i += 2)
            comments += QChar(char16_t(uint8_t(name[i]) | (uint8_t(name[i + 1]) << 8)));
    }
    Clear();
    m_fixedLanguages->Clear();
    for (const QString& name : directory.fixedLanguages)
        m_fixedLanguages->Add(name);
    for (qsizetype i = 0; i < directory.items.size(); ++i)
        m_components.append(Entry{directory.items[i].owner, read[size_t(i)].release(), true});
    CommentsFileName = comments;
}

void TTRBFileManager::LoadDirectoryFromFile(const QString& fileName)
{
    QByteArray bytes = i18n::ReadBinaryTranslationFile(fileName);
    // The whole file is held in memory and read through a buffer, so LoadDirectory parses bytes,
    // not the file.
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    LoadDirectory(stream);
}

void TTRBFileManager::LoadAllFromFile(const QString& fileName)
{
    // Loads the same content as LoadDirectoryFromFile.
    LoadDirectoryFromFile(fileName);
}

std::unique_ptr<TtrCustomLang> TTRBFileManager::ReadStoredComponent(QByteArrayView bytes, const QString& ownerClassName)
{
    const Directory directory = ReadDirectory(bytes);
    // The manager's fixed languages are replaced even when no component matches the owner.
    m_fixedLanguages->Clear();
    for (const QString& name : directory.fixedLanguages)
        m_fixedLanguages->Add(name);
    // The owner name is compared exactly, and the first matching entry wins.
    for (const Directory::Item& item : directory.items)
        if (item.owner == ownerClassName)
            return i18n::ReadComponentStream(bytes, item.offset);
    return nullptr;
}

void TTRBFileManager::LoadFromStream(TtrCustomLang& component, const QString& ownerClassName, QIODevice& stream)
{
    const QByteArray bytes = i18n::ReadWholeDevice(stream);
    // setTRBLoading stays true while the stored translations are applied, and is reset on both the
    // error path and the normal path.
    component.setTRBLoading(true);
    try {
        std::unique_ptr<TtrCustomLang> stored = ReadStoredComponent(bytes, ownerClassName);
        if (stored) {
            TakeStoredTranslations(component, *stored);
            // Runs after the language names have been taken, since those may change how many
            // languages there are.
            component.keepActiveLanguageInRange();
        }
    } catch (...) {
        component.setTRBLoading(false);
        throw;
    }
    component.setTRBLoading(false);
}

void TTRBFileManager::LoadFromFile(TtrCustomLang& component, const QString& ownerClassName, const QString& fileName)
{
    QByteArray bytes = i18n::ReadBinaryTranslationFile(fileName);
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    LoadFromStream(component, ownerClassName, stream);
}

void TTRBFileManager::LoadPropFromFile(TStringsType type, const QString& fileName, TtrCustomLang& component,
                                       const QString& ownerClassName)
{
    const QByteArray bytes = i18n::ReadBinaryTranslationFile(fileName);
    std::unique_ptr<TtrCustomLang> stored = ReadStoredComponent(bytes, ownerClassName);
    // A file without this owner's component leaves the list unchanged, and so does a type either
    // component lacks.
    if (!stored)
        return;
    if (stored->LangDelim() != component.LangDelim())
        stored->SetLangDelim(component.LangDelim());
    TStrings* target = component.GetPropListByType(type);
    const TStrings* source = stored->GetPropListByType(type);
    if (target && source)
        target->Assign(i18n::StoredListForOwner(type, *source, component.GetOwnerClassName(), component.Delim()));
}

void TTRBFileManager::CopyInto(TTRBFileManager& destination) const
{
    // Copying into itself is skipped; otherwise Clear would free the very components it is
    // copying.
    if (&destination == this)
        return;
    destination.Clear();
    destination.SetFixedLanguages(*m_fixedLanguages);
    destination.CommentsFileName = CommentsFileName;
    for (const Entry& entry : m_components) {
        // Each component is copied by writing its record and reading it back. The destination owns
        // these independent copies, marked temporary.
        const QByteArray stored = i18n::WriteComponentStream(*entry.component);
        destination.m_components.append(Entry{entry.owner, i18n::ReadComponentStream(stored, 0).release(), true});
    }
}
