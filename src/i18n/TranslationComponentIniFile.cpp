// The translation component's INI-style translation files: one list, all lists or the extended items
// loaded from and saved to a stream or a file shared with other windows.

#include "i18n/TranslationComponent.h"

#include "base/AtomicFile.h"
#include "base/Strings.h"
#include "i18n/Charsets.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TextDecoding.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationState.h"

#include <QBuffer>
#include <QFile>
#include <QSet>

#include <optional>
#include <stdexcept>

namespace {

// A file value equal to this marker is skipped on load, so its key yields no entry.
const QString MissingValue = QStringLiteral("\u044F");

// The file's bytes; none when it does not exist or cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& fileName)
{
    QFile file(fileName);
    // An empty name is refused before any open is tried.
    if (fileName.isEmpty() || !file.exists() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// The file's bytes for a save: empty when it does not exist; ELanguageError when it cannot be read.
QByteArray ExistingFileBytes(const QString& fileName)
{
    QFile file(fileName);
    // A missing file starts the save from empty text, so a first save creates the file.
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw ELanguageError(QStringLiteral("Cannot open %1: %2").arg(fileName, file.errorString()));
    return file.readAll();
}

void RefuseBinaryFileName(const QString& fileName)
{
    // Checked before any bytes are read or written, so a binary translation file is never
    // overwritten with text.
    if (i18n::IsTRBFileName(fileName))
        throw ELanguageError(
            QStringLiteral("%1 is a binary translation file: it cannot be saved as a text translation file")
                .arg(fileName));
}

// The language fields of a file value (file delimiters already turned into d), each read in its
// language's code page: exactly count fields, each followed by d.
QString DecodeEightBitFields(const QString& carrier, QChar d, const QList<int>& charsets, int count,
                             i18n::LanguageCodePages& pages)
{
    // With count 3 and d '|': "a|b|" gives "a|b||", and "a" alone gives "a|||". A language whose
    // field is absent still gets its delimiter, so the entry always has count fields. A charset
    // missing from charsets falls back to DEFAULT_CHARSET.
    const QStringList parts = carrier.split(d);
    QString fields;
    for (int n = 1; n <= count; ++n) {
        // A field exists when a delimiter follows it; a value without any is language 1 alone.
        if (n < parts.size() || (n == 1 && parts.size() == 1))
            fields += pages.Decode(parts[n - 1], charsets.value(n - 1, i18n::DEFAULT_CHARSET));
        fields += d;
    }
    return fields;
}

// Every key of the list and extended sections that the writes do not replace; the first one is named
// when the file's encoding changes, since its text would be read in the wrong encoding afterwards.
void CheckEncodingChange(const TtrTranslationIniFile& file, const std::vector<i18n::SectionWrites>& writes, bool utf8)
{
    // Nothing to check when the file's encoding already matches the save: an 8-bit file saved as
    // 8-bit, or a Unicode file saved as UTF-8.
    if (file.EightBit() != utf8)
        return;
    // Keys are compared case-insensitively within their section. Section and key are joined by a
    // newline into one set entry.
    QSet<QString> written;
    for (const auto& w : writes)
        for (const auto& [key, value] : w.Values)
            written.insert(w.Section.toCaseFolded() + u'\n' + key.toCaseFolded());
    TStringList sections, keys;
    file.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
        const QString section = sections.Get(s);
        // The options section and both language-name sections are not checked.
        if (section.compare(i18n::OptionsSection, Qt::CaseInsensitive) == 0 ||
            section.compare(i18n::LanguageNamesSection, Qt::CaseInsensitive) == 0 ||
            section.compare(i18n::MisspeltLanguageNamesSection, Qt::CaseInsensitive) == 0)
            continue;
        file.ReadSection(section, keys);
        // Any key the save leaves in place, such as another window's entry, fails the whole save.
        // This happens before saveInto writes anything.
        for (int k = 0; k < keys.Count(); ++k)
            if (!written.contains(section.toCaseFolded() + u'\n' + keys.Get(k).toCaseFolded()))
                throw ELanguageError(
                    QStringLiteral(
                        "The translation file holds \"%1\" of section \"%2\" as %3 text: it cannot be saved as "
                        "%4 without changing that text")
                        .arg(keys.Get(k), section, utf8 ? QStringLiteral("8-bit") : QStringLiteral("Unicode"),
                             utf8 ? QStringLiteral("UTF-8") : QStringLiteral("8-bit")));
    }
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Loading

QList<int> TtrCustomLang::fileCharsets(const TtrTranslationIniFile& file)
{
    // The file's own charset names of this window, where it has them; they are plain ASCII in any code page.
    const QString owner = GetOwnerClassName();
    const QString stored =
        file.ReadString(i18n::TranslationSectionName(TStringsType::stCharSets), owner + u'.' + owner, QString());
    const QStringList names = stored.split(i18n::FileDelimiter(file));
    QList<int> charsets;
    // One charset per language. With 3 languages and a stored "X|Y|", languages 1 and 2 take X and
    // Y, and language 3 takes its own charset from GetCharsetForLanguage. A last name not followed
    // by a delimiter is not used.
    for (int n = 1; n <= m_numLang; ++n) {
        const QString name = n < names.size() ? names[n - 1] : QString();
        charsets << (name.isEmpty() ? GetCharsetForLanguage(n) : i18n::CharsetFromName(name));
    }
    return charsets;
}

void TtrCustomLang::keepActiveLanguageInRange()
{
    // Indexes outside 1..count fall back to language 1 once the count has changed.
    // m_defaultLanguage is reset only when it exceeds the count.
    if (m_actLang < 1 || m_actLang > m_numLang)
        m_actLang = 1;
    if (m_resourceLanguageIndex < 1 || m_resourceLanguageIndex > m_numLang)
        m_resourceLanguageIndex = 1;
    if (m_defaultLanguage > m_numLang)
        m_defaultLanguage = 1;
    m_language = m_langNames->Count() >= m_actLang ? m_langNames->Get(m_actLang - 1) : QString();
    // Cleared so that saveInto's BuildCharsetArray rebuilds the charsets for the new language set.
    m_csArray.clear();
}

void TtrCustomLang::takeFileSettings(const TtrTranslationIniFile& file)
{
    // A names section without a usable first name is no list of names.
    if (const auto names = i18n::ReadLanguageNames(file)) {
        // The language count follows the file's names.
        m_langNames->Assign(*names);
        m_numLang = static_cast<int>(names->size());
    }
    m_storeAsUTF8 = file.ReadBool(i18n::OptionsSection, QStringLiteral("IsUTF8File"), false);
    // The fixed languages are rebuilt from the file. Language n is fixed when Language_Fixed<n> is
    // true, and it is recorded by its column's name.
    m_fixedLanguages->Clear();
    for (int n = 1; n <= m_numLang && n <= m_langNames->Count(); ++n)
        if (file.ReadBool(i18n::OptionsSection, QStringLiteral("Language_Fixed%1").arg(n), false))
            m_fixedLanguages->Add(m_langNames->Get(n - 1));
    keepActiveLanguageInRange();
}

int TtrCustomLang::loadList(TStringsType type, const TtrTranslationIniFile& file, bool canRewrite)
{
    // Each key of this window, "OwnerClass.rest", becomes an entry made of rest, d and the fields
    // written with d. The returned count covers the distinct keys in the section, other windows'
    // and skipped ones included.
    TStrings* target = GetPropListByType(type);
    const QString delimiter = i18n::FileDelimiter(file);
    // Settings are read first, because the language count they set decides how many fields
    // DecodeEightBitFields produces.
    takeFileSettings(file);
    const TMemIniEntry* section = file.SectionKeys(i18n::TranslationSectionName(type));
    const int count = section ? section->Count() : 0;

    const QChar d = Delim();
    const QString delimiterAsD(d);
    const QString ownerClass = GetOwnerClassName();
    const QString ownerKey = ownerClass + d;
    const QString prefix = ownerClass + u'.';
    const bool eightBit = file.EightBit();
    const bool brackets = i18n::KeysEscapeBrackets(type);
    // Charsets are read only for 8-bit files, since UTF-8 values are already Unicode.
    const QList<int> charsets = eightBit ? fileCharsets(file) : QList<int>();
    i18n::LanguageCodePages pages;
    QStringList ownerEntries, entries;
    entries.reserve(count);
    int read = 0;
    for (int i = 0; i < count; ++i) {
        const QString& fileKey = section->KeyAt(i);
        // Equal keys (letter case aside) are one key: the one a lookup finds comes first.
        if (i > 0 && fileKey.compare(section->KeyAt(i - 1), Qt::CaseInsensitive) == 0)
            continue;
        ++read;
        const QString key = brackets ? i18n::UnescapeKeyBrackets(fileKey) : fileKey;
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue; // another window's
        // "TForm1.Edit1.Font.Name" gives the entry key "Edit1.Font.Name", and the do-not-translate
        // test uses "Edit1".
        const QStringView entryKey = QStringView(key).mid(prefix.size());
        const qsizetype dot = entryKey.indexOf(u'.');
        if (m_doNotTranslate->Count() > 0 &&
            m_doNotTranslate->IndexOf((dot < 0 ? entryKey : entryKey.left(dot)).toString()) >= 0)
            continue;
        QString value = section->ValueAt(i);
        if (value == MissingValue)
            continue;
        // The file delimiter is turned into d first, since DecodeEightBitFields splits on d.
        value.replace(delimiter, delimiterAsD);
        if (eightBit)
            value = DecodeEightBitFields(value, d, charsets, m_numLang, pages);
        QString entry = entryKey.toString();
        entry += d;
        entry += value;
        // Unescaped after key and value are joined, so line breaks escaped in either are restored.
        entry = i18n::UnescapeLineBreaks(std::move(entry));
        // Every entry ends with d, even when the file value did not end with a delimiter.
        if (!entry.endsWith(d))
            entry += d;
        // Entries keyed by the owner class itself go to the front. prepend puts each later one
        // before the earlier ones.
        if (entry.startsWith(ownerKey, Qt::CaseInsensitive))
            ownerEntries.prepend(entry);
        else
            entries << entry;
    }
    // Final order: the owner's entries, then the list's current entries unless canRewrite is set,
    // then the other entries read from the file.
    QStringList result = ownerEntries;
    if (!canRewrite)
        result += target->ToStringList();
    result += entries;
    target->Assign(result);

    tidyAfterListLoad(target, type);
    return read;
}

void TtrCustomLang::tidyAfterListLoad(TStrings* target, TStringsType type)
{
    // Skipped while FDontChange is set. loadAll sets it, runs DelOldNames and UpdateStrCollections
    // itself, and leaves applying the language to its callers.
    if (FDontChange)
        return;
    DelOldNames(target, type);
    if (type == TStringsType::stStrings)
        UpdateStrCollections();
    ChangeLanguage();
}

void TtrCustomLang::loadExtended(const TtrTranslationIniFile& file, bool canRewrite)
{
    const QString delimiter = i18n::FileDelimiter(file);
    // canRewrite empties the items first. Otherwise an item found by its identifier is updated in
    // place and unknown identifiers are appended.
    if (canRewrite)
        m_extendedTranslations->Clear();
    TStringList keys, values;
    file.ReadSection(i18n::ExtendedSection, keys);
    // Keys and values are paired by index.
    file.ReadSectionValues(i18n::ExtendedSection, values);
    const QChar d = Delim();
    const QString prefix = GetOwnerClassName() + u'.';
    const bool eightBit = file.EightBit();
    const QList<int> charsets = eightBit ? fileCharsets(file) : QList<int>();
    i18n::LanguageCodePages pages;
    for (int i = 0; i < keys.Count(); ++i) {
        const QString key = keys.Get(i);
        // Skips a repeated key, another window's key, and the type-kind keys that saveInto writes
        // beside each item.
        if ((i > 0 && key.compare(keys.Get(i - 1), Qt::CaseInsensitive) == 0) || !key.startsWith(prefix) ||
            i18n::IsTypeKindKey(key))
            continue;
        const QString identifier = key.mid(prefix.size());
        TtrExtendedItem* item = m_extendedTranslations->Find(identifier);
        if (!item) {
            item = m_extendedTranslations->Add();
            item->SetIdentifier(identifier);
            // A new item's type is taken from the live property, not from the stored type-kind
            // key.
            item->SetPropertyType(GetPropTypeByPath(identifier));
        }
        QString value = values.Get(i).replace(delimiter, QString(d));
        if (eightBit)
            value = DecodeEightBitFields(value, d, charsets, m_numLang, pages);
        item->SetValues(i18n::UnescapeLineBreaks(value));
    }
}

bool TtrCustomLang::loadAll(const TtrTranslationIniFile& file, bool canRewrite, bool tidyEveryList)
{
    // State is saved first and restored if any std::exception escapes, so a failed load returns
    // false with the snapshot restored.
    const TtrLangState saved(*this);
    const bool dontChange = FDontChange;
    // Set so that each loadList skips its own tidy and language steps.
    FDontChange = true;
    try {
        for (TStringsType type : AllStringsTypes) {
            TStrings* target = GetPropListByType(type);
            if (!target)
                continue;
            // DelOldNames runs on a list that got keys from the file, or on every list when
            // tidyEveryList is set.
            if (loadList(type, file, canRewrite) > 0 || tidyEveryList)
                DelOldNames(target, type);
        }
        loadExtended(file, canRewrite);
    } catch (const std::exception&) {
        saved.Restore(*this);
        FDontChange = dontChange;
        return false;
    }
    FDontChange = dontChange;
    // The string table is marked stale once, after every list has been loaded.
    UpdateStrCollections();
    return true;
}

int TtrCustomLang::LoadFromStream(TStringsType type, QIODevice* stream, bool canRewrite)
{
    if (!GetPropListByType(type))
        return -1;
    TtrTranslationIniFile own;
    // With a shared file the stream is ignored and the shared object is read.
    const TtrTranslationIniFile* file = SharedIniFile;
    if (!file) {
        if (!stream)
            return -1;
        // Otherwise the stream is read whole into a file object that lives only for this call.
        own.LoadTranslationBytes(i18n::ReadWholeDevice(*stream));
        file = &own;
    }
    // Returns -1 for an unknown category, for no stream without a shared file, or for a failed
    // load. A failed load also restores the snapshot.
    const TtrLangState saved(*this);
    try {
        return loadList(type, *file, canRewrite);
    } catch (const std::exception&) {
        saved.Restore(*this);
        return -1;
    }
}

bool TtrCustomLang::LoadAllFromStream(QIODevice* stream, bool canRewrite, bool dontChangeLang)
{
    TtrTranslationIniFile own;
    const TtrTranslationIniFile* file = SharedIniFile;
    if (!file) {
        if (!stream)
            return false;
        own.LoadTranslationBytes(i18n::ReadWholeDevice(*stream));
        file = &own;
    }
    // tidyEveryList is false here, so only lists that got keys are tidied.
    if (!loadAll(*file, canRewrite, false))
        return false;
    if (!dontChangeLang)
        ChangeLanguage();
    return true;
}

bool TtrCustomLang::LoadExtendedFromStream(QIODevice* stream, bool canRewrite)
{
    TtrTranslationIniFile own;
    const TtrTranslationIniFile* file = SharedIniFile;
    if (!file) {
        if (!stream)
            return false;
        own.LoadTranslationBytes(i18n::ReadWholeDevice(*stream));
        file = &own;
    }
    const TtrLangState saved(*this);
    try {
        loadExtended(*file, canRewrite);
        return true;
    } catch (const std::exception&) {
        saved.Restore(*this);
        return false;
    }
}

int TtrCustomLang::LoadFromFile(TStringsType type, const QString& fileName, bool canRewrite)
{
    if (SharedIniFile)
        return QFile::exists(fileName) ? LoadFromStream(type, nullptr, canRewrite) : -1;
    auto bytes = ReadFileBytes(fileName);
    if (!bytes)
        return -1;
    // The bytes are wrapped in a read-only buffer so that the stream path does the parsing.
    QBuffer stream(&*bytes);
    stream.open(QIODevice::ReadOnly);
    return LoadFromStream(type, &stream, canRewrite);
}

bool TtrCustomLang::LoadAllFromFile(const QString& fileName, bool canRewrite)
{
    if (!LoadAllFromFileDNC(fileName, canRewrite))
        return false;
    // The language is applied only after a successful load.
    ChangeLanguage();
    return true;
}

bool TtrCustomLang::LoadAllFromFileDNC(const QString& fileName, bool canRewrite)
{
    if (SharedIniFile)
        return QFile::exists(fileName) && loadAll(*SharedIniFile, canRewrite, true);
    const auto bytes = ReadFileBytes(fileName);
    if (!bytes)
        return false;
    TtrTranslationIniFile file;
    file.LoadTranslationBytes(*bytes);
    // Passes tidyEveryList true, unlike the stream form.
    return loadAll(file, canRewrite, true);
}

int TtrCustomLang::LoadStringsFromFile(const QString& fileName, bool canRewrite)
{
    return LoadFromFile(TStringsType::stStrings, fileName, canRewrite);
}

bool TtrCustomLang::LoadExtendedFromFile(const QString& fileName, bool canRewrite)
{
    if (SharedIniFile)
        return QFile::exists(fileName) && LoadExtendedFromStream(nullptr, canRewrite);
    auto bytes = ReadFileBytes(fileName);
    if (!bytes)
        return false;
    QBuffer stream(&*bytes);
    stream.open(QIODevice::ReadOnly);
    return LoadExtendedFromStream(&stream, canRewrite);
}

// ---------------------------------------------------------------------------------------------------
// Saving

void TtrCustomLang::saveInto(TtrTranslationIniFile& file, const QList<TStringsType>& types, bool extended,
                             const QString& delimiter)
{
    i18n::CheckFileDelimiter(delimiter);
    const QString ownerClass = GetOwnerClassName();
    // Every key starts with the owner class, so saving without one is refused.
    if (ownerClass.isEmpty())
        throw ELanguageError(QStringLiteral("A translation component without an owner window cannot be saved"));
    // Rebuilt so that fileValue encodes each language with its current charset.
    BuildCharsetArray();
    const QChar d = Delim();
    i18n::LanguageCodePages pages;
    // The language fields 1..N of an entry, each followed by the file delimiter, in the languages' code
    // pages unless the file is UTF-8, line breaks escaped.
    const auto fileValue = [&](const QString& entry, const QString& name) {
        QString value;
        for (int n = 1; n <= m_numLang; ++n) {
            // Only fields 1..N are taken, since field 0 is the key. A field holding the delimiter
            // would split into two fields on load, so the save is refused.
            QString field = i18n::ExtractLangField(entry, d, n);
            if (field.contains(delimiter))
                throw ELanguageError(
                    QStringLiteral("The text of \"%1\" holds the file delimiter \"%2\"").arg(name, delimiter));
            if (!m_storeAsUTF8) {
                // A character the language's code page lacks would come back as "?": refused, not lost.
                const int charset = m_csArray.value(n - 1, i18n::DEFAULT_CHARSET);
                QString encoded = pages.Encode(field, charset);
                if (pages.Decode(encoded, charset) != field)
                    throw ELanguageError(QStringLiteral("The text of \"%1\" in %2 does not fit its code page; save "
                                                        "the file as UTF-8")
                                             .arg(name, m_langNames->Count() >= n
                                                            ? m_langNames->Get(n - 1)
                                                            : QStringLiteral("language %1").arg(n)));
                field = std::move(encoded);
            }
            value += field + delimiter;
        }
        return i18n::EscapeLineBreaks(value);
    };

    std::vector<i18n::SectionWrites> writes;
    for (TStringsType type : types) {
        const TStrings* target = GetPropListByType(type);
        // The third member marks that keys under the owner's older object-name prefix are dropped.
        // It is true for lists and false for extended items.
        i18n::SectionWrites w{i18n::TranslationSectionName(type), {}, true};
        w.Values.reserve(static_cast<size_t>(target->Count()));
        for (int i = 0; i < target->Count(); ++i) {
            const QString entry = target->Get(i);
            // A key's line breaks are escaped as its texts' are: a load reads the whole entry back.
            QString key = i18n::EscapeLineBreaks(i18n::ExtractLangField(entry, d, 0));
            if (i18n::KeysEscapeBrackets(type))
                key = i18n::EscapeKeyBrackets(key);
            // An entry "Edit1|Hello|Bonjour|" in a window of class TForm1, with 2 languages and
            // ";" as delimiter, is stored under "TForm1.Edit1" as "Hello;Bonjour;".
            const QString fileKey = ownerClass + u'.' + key;
            w.Values.emplace_back(fileKey, fileValue(entry, fileKey));
        }
        writes.push_back(std::move(w));
    }
    if (extended) {
        i18n::SectionWrites w{i18n::ExtendedSection, {}, false};
        for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
            const TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
            const QString fileKey = ownerClass + u'.' + item->Identifier();
            // An item has no key, so " " and d are put in front to make its values fields 1..N for
            // ExtractLangField.
            w.Values.emplace_back(fileKey, fileValue(QStringLiteral(" ") + d + item->Values(), fileKey));
            // The type kind is stored beside each item under a suffixed key, and loadExtended
            // skips those keys.
            w.Values.emplace_back(fileKey + i18n::TypeKindSuffix, rtti::typeKindName(item->PropertyType()));
        }
        writes.push_back(std::move(w));
    }
    // Checked before any write, so a refused save leaves the file object unchanged.
    CheckEncodingChange(file, writes, m_storeAsUTF8);

    try {
        file.WriteString(i18n::OptionsSection, QStringLiteral("Delimiter"), delimiter);
        // The UTF-8 flag and the misspelt names section are touched only when lists are saved. An
        // extended-only save keeps them.
        if (!types.isEmpty()) {
            file.WriteString(i18n::OptionsSection, QStringLiteral("IsUTF8File"),
                             m_storeAsUTF8 ? QStringLiteral("1") : QStringLiteral("0"));
            file.EraseSection(i18n::MisspeltLanguageNamesSection);
        }
        // Language names are rewritten whole, and an empty name is stored as "Language N<n>".
        file.EraseSection(i18n::LanguageNamesSection);
        for (int n = 1; n <= m_numLang; ++n) {
            const QString name = m_langNames->Count() >= n ? m_langNames->Get(n - 1) : QString();
            file.WriteString(i18n::LanguageNamesSection, QStringLiteral("Language_%1").arg(n),
                             name.isEmpty() ? QStringLiteral("Language N%1").arg(n) : name);
        }
        const QString olderPrefix = m_ownerObject ? m_ownerObject->objectName() + u'.' : QString();
        for (i18n::SectionWrites& w : writes) {
            const QString section = w.Section;
            // olderPrefix.size() > 1 rules out a missing owner or an empty object name, whose
            // prefix would be "" or "." alone.
            const bool dropOlder = w.DropOlderKeys && olderPrefix.size() > 1;
            file.WriteStrings(section, std::move(w.Values));
            if (!dropOlder)
                continue;
            TStringList keys;
            file.ReadSection(section, keys);
            // After the write, list keys starting with the owner's object name and a dot are
            // deleted, walking backwards over the key list.
            for (int k = keys.Count() - 1; k >= 0; --k)
                if (keys.Get(k).startsWith(olderPrefix))
                    file.DeleteKey(section, keys.Get(k));
        }
    } catch (const std::invalid_argument& e) {
        // Invalid-argument errors from the file writes surface as ELanguageError.
        throw ELanguageError(QString::fromStdString(e.what()));
    }
    file.SetEightBit(!m_storeAsUTF8);
}

QByteArray TtrCustomLang::saveBytes(const QByteArray& existing, const QList<TStringsType>& types, bool extended,
                                    const QString& delimiter)
{
    TtrTranslationIniFile file;
    file.LoadTranslationBytes(existing);
    saveInto(file, types, extended, delimiter);
    // The old text is parsed, the chosen sections rewritten and the whole file rendered again, so
    // sections that are not saved are kept.
    return file.TranslationBytes(m_storeAsUTF8);
}

void TtrCustomLang::saveFile(const QString& fileName, const QList<TStringsType>& types, bool extended,
                             const QString& delimiter)
{
    RefuseBinaryFileName(fileName);
    // An error text from WriteFileAtomically becomes the ELanguageError.
    const QByteArray bytes = saveBytes(ExistingFileBytes(fileName), types, extended, delimiter);
    QString error;
    if (!WriteFileAtomically(fileName, bytes, &error))
        throw ELanguageError(error);
}

int TtrCustomLang::SaveToStream(TStringsType type, QIODevice& stream, const QString& delimiter)
{
    const TStrings* target = GetPropListByType(type);
    if (!target)
        return -1;
    // The stream's current content serves as the existing file.
    const QByteArray bytes = saveBytes(i18n::ReadWholeDevice(stream), {type}, false, delimiter);
    const bool written =
        DoNotEmptyStream ? stream.write(bytes) == bytes.size() : i18n::ReplaceDeviceContent(stream, bytes);
    if (!written)
        throw ELanguageError(QStringLiteral("Cannot write the translation text: %1").arg(stream.errorString()));
    // The count of entries in the saved list.
    return target->Count();
}

void TtrCustomLang::SaveExtendedToStream(QIODevice& stream, const QString& delimiter)
{
    const QByteArray bytes = saveBytes(i18n::ReadWholeDevice(stream), {}, true, delimiter);
    if (!i18n::ReplaceDeviceContent(stream, bytes))
        throw ELanguageError(QStringLiteral("Cannot write the translation text: %1").arg(stream.errorString()));
}

void TtrCustomLang::SaveAllToStream(QIODevice& stream, const QString& delimiter)
{
    QList<TStringsType> types;
    for (TStringsType type : AllStringsTypes)
        if (GetPropListByType(type))
            types << type;
    // Starts from empty text instead of the stream's content, so the stream receives a complete
    // file of this component alone.
    const QByteArray bytes = saveBytes(QByteArray(), types, true, delimiter);
    if (stream.write(bytes) != bytes.size())
        throw ELanguageError(QStringLiteral("Cannot write the translation text: %1").arg(stream.errorString()));
}

int TtrCustomLang::SaveToFile(TStringsType type, const QString& fileName, const QString& delimiter)
{
    const TStrings* target = GetPropListByType(type);
    // -1 for an unknown category; otherwise, after the save, the count of entries saved.
    if (!target)
        return -1;
    saveFile(fileName, {type}, false, delimiter);
    return target->Count();
}

void TtrCustomLang::SaveAllToFile(const QString& fileName, const QString& delimiter)
{
    QList<TStringsType> types;
    for (TStringsType type : AllStringsTypes)
        if (GetPropListByType(type))
            types << type;
    saveFile(fileName, types, true, delimiter);
}

int TtrCustomLang::SaveStringsToFile(const QString& fileName, const QString& delimiter)
{
    return SaveToFile(TStringsType::stStrings, fileName, delimiter);
}

void TtrCustomLang::SaveExtendedToFile(const QString& fileName, const QString& delimiter)
{
    saveFile(fileName, {}, true, delimiter);
}

void TtrCustomLang::UpdateStrCollections()
{
    // Only marks the string table stale; it does not rebuild it here.
    m_tableStale = true;
}
