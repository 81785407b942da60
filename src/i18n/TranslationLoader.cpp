/*
 * Reads INI-style translation text into a TtrCustomLang's lists and extended items, and passes
 * binary files to a TTRBFileManager. Each text load first gets a parsed file: the shared one while
 * a batch has set SharedIniFile, else the stream's or file's bytes parsed into a local
 * TtrTranslationIniFile. ReadList and readExtended then turn its keys into entries in the
 * component's delimiter, decoding 8-bit texts per language charset. Single-list and extended loads
 * snapshot the component and restore it when a std::exception escapes; loadAll runs its reads
 * inside RunLoadBatch.
 */
#include "i18n/TranslationLoader.h"

#include "base/Charsets.h"
#include "base/RegularFile.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TextDecoding.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationState.h"
#include "i18n/TrbFileManager.h"

#include <QBuffer>
#include <QFile>

#include <optional>
#include <stdexcept>

namespace {

// A file value exactly equal to this is skipped by ReadList, so no entry is made from it.
const QString MissingValue = QStringLiteral("\u044F");

// The file's bytes; none when it does not exist or cannot be read.
std::optional<QByteArray> ReadFileBytes(const QString& fileName)
{
    // Reading is capped at MaxTranslationFileBytes. Any failure ReadRegularFile reports gives
    // none.
    TFileBytes read = ReadRegularFile(fileName, i18n::MaxTranslationFileBytes);
    if (!read.ok)
        return std::nullopt;
    return std::move(read.bytes);
}

// The translation text a load reads: the shared file when a batch set one, else the stream's text parsed
// into own; none without a stream.
const TtrTranslationIniFile* StreamText(QIODevice* stream, TtrTranslationIniFile& own)
{
    // The shared file wins even when a stream is passed, and the stream is then not read.
    if (SharedIniFile)
        return SharedIniFile;
    if (!stream)
        return nullptr;
    own.LoadTranslationBytes(i18n::ReadWholeDevice(*stream));
    return &own;
}

// The same for a file: the shared file when a batch set one and the file exists, else the file's text
// parsed into own; none when the file does not exist or cannot be read.
const TtrTranslationIniFile* FileText(const QString& fileName, TtrTranslationIniFile& own)
{
    // With a shared file only the existence of fileName is checked; its bytes are not read.
    if (SharedIniFile)
        return QFile::exists(fileName) ? SharedIniFile : nullptr;
    const auto bytes = ReadFileBytes(fileName);
    if (!bytes)
        return nullptr;
    own.LoadTranslationBytes(*bytes);
    return &own;
}

// The language fields of a file value (file delimiters already turned into d), each read in its
// language's code page: exactly count fields, each followed by d.
QString DecodeEightBitFields(const QString& carrier, QChar d, const QList<int>& charsets, int count,
                             i18n::LanguageCodePages& pages)
{
    const QStringList parts = carrier.split(d);
    QString fields;
    // With d '|' and count 2 (shown before decoding): "a|b|" gives a and b each followed by |, "a"
    // gives "a||", and "a|b" also gives "a||" because b has no delimiter after it. Languages past
    // the charsets list use DEFAULT_CHARSET.
    for (int n = 1; n <= count; ++n) {
        // A field exists when a delimiter follows it; a value without any is language 1 alone.
        if (n < parts.size() || (n == 1 && parts.size() == 1))
            fields += pages.Decode(parts[n - 1], charsets.value(n - 1, i18n::DEFAULT_CHARSET));
        fields += d;
    }
    return fields;
}

} // namespace

QList<int> TtrTranslationLoader::fileCharsets(const TtrTranslationIniFile& file)
{
    // The file's own charset names of this window, where it has them; they are plain ASCII in any code page.
    const QString owner = m_lang.GetOwnerClassName();
    // The charset names are stored under the key "<owner>.<owner>" in the CharSets section,
    // separated by the file's delimiter.
    const QString stored =
        file.ReadString(i18n::TranslationSectionName(TStringsType::stCharSets), owner + u'.' + owner, QString());
    const QStringList names = stored.split(i18n::FileDelimiter(file));
    QList<int> charsets = m_lang.LanguageCharsets();
    // A name overrides the component's charset for language n only when a delimiter follows it.
    // From "A<delim>B" only language 1 takes A; language 2 keeps its own charset.
    for (int n = 1; n <= charsets.size(); ++n) {
        const QString name = n < names.size() ? names[n - 1] : QString();
        if (!name.isEmpty())
            charsets[n - 1] = i18n::CharsetFromName(name);
    }
    return charsets;
}

void TtrTranslationLoader::takeFileSettings(const TtrTranslationIniFile& file)
{
    TStrings& langNames = *m_lang.LangNames();
    // A names section without a usable first name is no list of names.
    if (const auto names = i18n::ReadLanguageNames(file)) {
        langNames.Assign(*names);
        TtrCustomLang::LanguageCount languages = m_lang.languageCount();
        languages.count = static_cast<int>(names->size());
        m_lang.setLanguageCount(languages);
    }
    m_lang.SetStoreAsUTF8(file.ReadBool(i18n::OptionsSection, QStringLiteral("IsUTF8File"), false));
    TStrings& fixed = *m_lang.FixedLanguages();
    // The fixed languages are rebuilt on every load, so a file without Language_FixedN flags
    // leaves none fixed. Only languages that both exist and have a name are checked.
    fixed.Clear();
    for (int n = 1; n <= m_lang.NumOfLanguages() && n <= langNames.Count(); ++n)
        if (file.ReadBool(i18n::OptionsSection, QStringLiteral("Language_Fixed%1").arg(n), false))
            fixed.Add(langNames.Get(n - 1));
    // Needed because the file's names may have lowered the language count below the active
    // language.
    m_lang.keepActiveLanguageInRange();
}

int TtrTranslationLoader::ReadList(TStringsType type, const TtrTranslationIniFile& file, bool canRewrite)
{
    TStrings* target = m_lang.GetPropListByType(type);
    const QString delimiter = i18n::FileDelimiter(file);
    // Settings are taken before any entry is read, so NumOfLanguages below already counts the
    // file's languages.
    takeFileSettings(file);
    const TMemIniEntry* section = file.SectionKeys(i18n::TranslationSectionName(type));
    const int count = section ? section->Count() : 0;

    const QChar d = m_lang.Delim();
    const QString delimiterAsD(d);
    const QString ownerClass = m_lang.GetOwnerClassName();
    const QString ownerKey = ownerClass + d;
    const QString prefix = ownerClass + u'.';
    const int numLang = m_lang.NumOfLanguages();
    const TStrings& doNotTranslate = *m_lang.DoNotTranslate();
    const bool eightBit = file.EightBit();
    const bool brackets = i18n::KeysEscapeBrackets(type);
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
        // read counts every distinct key of the section, other windows' keys included, before the
        // prefix filter. It is the return value.
        ++read;
        const QString key = brackets ? i18n::UnescapeKeyBrackets(fileKey) : fileKey;
        if (!key.startsWith(prefix, Qt::CaseInsensitive))
            continue; // another window's
        const QStringView entryKey = QStringView(key).mid(prefix.size());
        const qsizetype dot = entryKey.indexOf(u'.');
        // DoNotTranslate is matched against the part of the entry key before its first dot, e.g.
        // "Button1" for "Button1.Caption".
        if (doNotTranslate.Count() > 0 &&
            doNotTranslate.IndexOf((dot < 0 ? entryKey : entryKey.left(dot)).toString()) >= 0)
            continue;
        QString value = section->ValueAt(i);
        if (value == MissingValue)
            continue;
        // The file delimiter becomes d before splitting and unescaping. Key
        // "TForm1.Button1.Caption" with value "OK~!@#Ok~!@#" and d '|' becomes the entry
        // "Button1.Caption|OK|Ok|".
        value.replace(delimiter, delimiterAsD);
        if (eightBit)
            value = DecodeEightBitFields(value, d, charsets, numLang, pages);
        QString entry = entryKey.toString();
        entry += d;
        entry += value;
        entry = i18n::UnescapeLineBreaks(std::move(entry));
        // Every entry ends with d, whatever the file value held.
        if (!entry.endsWith(d))
            entry += d;
        // The window's own entry (entry key equal to the owner class) goes first. Prepending puts
        // later such entries before earlier ones.
        if (entry.startsWith(ownerKey, Qt::CaseInsensitive))
            ownerEntries.prepend(entry);
        else
            entries << entry;
    }
    // The new list is ordered as follows: the window's own entries, then the entries the list
    // already held (unless canRewrite), then the file's other entries.
    QStringList result = ownerEntries;
    if (!canRewrite)
        result += target->ToStringList();
    result += entries;
    target->Assign(result);

    TidyList(target, type);
    return read;
}

void TtrTranslationLoader::TidyList(TStrings* target, TStringsType type)
{
    // A batch sets FDontChange, so tidying and the language change are left to run once after it.
    if (m_lang.FDontChange)
        return;
    m_lang.DelOldNames(target, type);
    if (type == TStringsType::stStrings)
        m_lang.UpdateStrCollections();
    m_lang.ChangeLanguage();
}

void TtrTranslationLoader::readExtended(const TtrTranslationIniFile& file, bool canRewrite)
{
    TtrExtendedItems& items = *m_lang.ExtendedTranslations();
    const QString delimiter = i18n::FileDelimiter(file);
    // Without canRewrite the file's values are merged into the existing items: a found
    // identifier's values are replaced and new identifiers are added.
    if (canRewrite)
        items.Clear();
    TStringList keys, values;
    // Keys and values come from separate calls and are matched by position.
    file.ReadSection(i18n::ExtendedSection, keys);
    file.ReadSectionValues(i18n::ExtendedSection, values);
    const QChar d = m_lang.Delim();
    const QString prefix = m_lang.GetOwnerClassName() + u'.';
    const bool eightBit = file.EightBit();
    const QList<int> charsets = eightBit ? fileCharsets(file) : QList<int>();
    i18n::LanguageCodePages pages;
    for (int i = 0; i < keys.Count(); ++i) {
        const QString key = keys.Get(i);
        // Here the window prefix must match with its exact letter case. Type-kind keys are not
        // items.
        if ((i > 0 && key.compare(keys.Get(i - 1), Qt::CaseInsensitive) == 0) || !key.startsWith(prefix) ||
            i18n::IsTypeKindKey(key))
            continue;
        const QString identifier = key.mid(prefix.size());
        TtrExtendedItem* item = items.Find(identifier);
        if (!item) {
            item = items.Add();
            item->SetIdentifier(identifier);
            item->SetPropertyType(m_lang.GetPropTypeByPath(identifier));
        }
        QString value = values.Get(i).replace(delimiter, QString(d));
        if (eightBit)
            value = DecodeEightBitFields(value, d, charsets, m_lang.NumOfLanguages(), pages);
        item->SetValues(i18n::UnescapeLineBreaks(value));
    }
}

bool TtrTranslationLoader::loadExtended(const TtrTranslationIniFile* file, bool canRewrite)
{
    if (!file)
        return false;
    // The snapshot lets a thrown std::exception, such as ELanguageError for a bad delimiter, undo
    // partly applied changes.
    const TtrLangState saved(m_lang);
    try {
        readExtended(*file, canRewrite);
        return true;
    } catch (const std::exception&) {
        saved.Restore(m_lang);
        return false;
    }
}

bool TtrTranslationLoader::loadAll(const TtrTranslationIniFile* file, bool canRewrite, bool tidyEveryList,
                                   bool changeLanguage)
{
    const bool loaded = file && i18n::RunLoadBatch(m_lang, [&] {
                            for (TStringsType type : AllStringsTypes) {
                                TStrings* target = m_lang.GetPropListByType(type);
                                if (!target)
                                    continue;
                                // A list is tidied when it read keys, or always with
                                // tidyEveryList, as the file loads ask.
                                if (ReadList(type, *file, canRewrite) > 0 || tidyEveryList)
                                    m_lang.DelOldNames(target, type);
                            }
                            readExtended(*file, canRewrite);
                            return true;
                        });
    if (!loaded)
        return false;
    // Run once after the batch rather than per list.
    m_lang.UpdateStrCollections();
    if (changeLanguage)
        m_lang.ChangeLanguage();
    return true;
}

int TtrTranslationLoader::LoadList(TStringsType type, QIODevice* stream, bool canRewrite)
{
    if (!m_lang.GetPropListByType(type))
        return -1;
    TtrTranslationIniFile own;
    const TtrTranslationIniFile* file = StreamText(stream, own);
    if (!file)
        return -1;
    const TtrLangState saved(m_lang);
    try {
        return ReadList(type, *file, canRewrite);
    } catch (const std::exception&) {
        saved.Restore(m_lang);
        return -1;
    }
}

bool TtrTranslationLoader::LoadAll(QIODevice* stream, bool canRewrite, bool dontChangeLang)
{
    TtrTranslationIniFile own;
    // Stream loads tidy only lists that read keys. dontChangeLang is inverted into changeLanguage.
    return loadAll(StreamText(stream, own), canRewrite, false, !dontChangeLang);
}

bool TtrTranslationLoader::LoadExtended(QIODevice* stream, bool canRewrite)
{
    TtrTranslationIniFile own;
    return loadExtended(StreamText(stream, own), canRewrite);
}

int TtrTranslationLoader::LoadListFile(TStringsType type, const QString& fileName, bool canRewrite)
{
    // With a shared file a null stream is passed, so the component's LoadFromStream reads the
    // shared file. fileName must still exist.
    if (SharedIniFile)
        return QFile::exists(fileName) ? m_lang.LoadFromStream(type, nullptr, canRewrite) : -1;
    auto bytes = ReadFileBytes(fileName);
    if (!bytes)
        return -1;
    // The buffer reads the local bytes, which outlive it within this call.
    QBuffer stream(&*bytes);
    stream.open(QIODevice::ReadOnly);
    return m_lang.LoadFromStream(type, &stream, canRewrite);
}

bool TtrTranslationLoader::LoadAllFile(const QString& fileName, bool canRewrite, bool changeLanguage)
{
    TtrTranslationIniFile own;
    return loadAll(FileText(fileName, own), canRewrite, true, changeLanguage);
}

bool TtrTranslationLoader::LoadExtendedFile(const QString& fileName, bool canRewrite)
{
    TtrTranslationIniFile own;
    return loadExtended(FileText(fileName, own), canRewrite);
}

void TtrTranslationLoader::LoadBinaryFile(const QString& fileName)
{
    if (!m_lang.Owner())
        return;
    TtrLangDispatcher* dispatcher = m_lang.LangDispatcher();
    // The dispatcher's manager is used only for the file it holds, with names compared without
    // regard to case. Any other file goes through a temporary manager.
    if (dispatcher && dispatcher->FileName().compare(fileName, Qt::CaseInsensitive) == 0)
        dispatcher->TRBManager().LoadFromFile(m_lang, m_lang.GetOwnerClassName(), fileName);
    else
        TTRBFileManager().LoadFromFile(m_lang, m_lang.GetOwnerClassName(), fileName);
    m_lang.UpdateStrCollections();
    m_lang.ChangeLanguage();
}

void TtrTranslationLoader::LoadListFromBinaryFile(TStringsType type, const QString& fileName)
{
    // No owner check and no language change here. Only the Strings list rebuilds the string
    // collections.
    TTRBFileManager().LoadPropFromFile(type, fileName, m_lang, m_lang.GetOwnerClassName());
    if (type == TStringsType::stStrings)
        m_lang.UpdateStrCollections();
}

void TtrTranslationLoader::LoadBinaryStream(QIODevice& stream)
{
    if (!m_lang.Owner())
        return;
    TTRBFileManager().LoadFromStream(m_lang, m_lang.GetOwnerClassName(), stream);
    m_lang.UpdateStrCollections();
    m_lang.ChangeLanguage();
}
