/*
 * Merges a translation file into a component's lists, either from an open stream through the
 * component's own LoadFromStream and MergeFromStream, or from a named file read once into a Source
 * that holds the INI text or the binary file's stored component for this window. A stream merge
 * snapshots the component with TtrLangState and restores that snapshot when a read fails; a file
 * merge runs inside i18n::RunLoadBatch. Entries the file lacks are appended back by key. When the
 * file's language names differ from the component's, its columns are realigned to the component's
 * order. Single-language loads find the language's column in the file, add the language to the
 * component when it is missing, and write that column into each entry or extended item.
 */
#include "i18n/TranslationMerger.h"

#include "base/Charsets.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/KeyCompare.h"
#include "i18n/TextDecoding.h"
#include "i18n/TextHelpers.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationLoader.h"
#include "i18n/TranslationState.h"
#include "i18n/TrbFileManager.h"

#include <QFile>
#include <QHash>
#include <QSet>

#include <optional>

// A translation file read once for a merge: the INI-style text, or the component stored in a binary
// file for this window (none when the file holds no such window), with the file's language names.
struct TtrTranslationMerger::Source {
    // Decided by the file name alone through IsTRBFileName, not by the content; it selects whether
    // stored or ini is used.
    bool binary = false;
    TtrTranslationIniFile ini;
    // Null when the binary file holds no component for this owner class; names then stays unset as
    // well.
    std::unique_ptr<TtrCustomLang> stored;
    // Unset when there are no names, so mergeFromSource keeps the columns as read and
    // LanguageNames keeps its default.
    std::optional<QStringList> names;
};

namespace {

// The text before the entry's first delimiter; empty when it has none.
QString KeyOf(const QString& entry, QChar d)
{
    const qsizetype at = entry.indexOf(d);
    // With delimiter '|', "Caption|Hello|" gives "Caption". Every entry without a delimiter shares
    // the empty key.
    return at < 0 ? QString() : entry.left(at);
}

// The saved entries whose keys (letter case aside) the list lacks, appended to it.
void AppendMissing(TStrings& target, const QStringList& saved, QChar d)
{
    // The target's entries keep their places, and saved entries only go after them. Keys are
    // compared ASCII-uppercased, so "caption" and "Caption" are one key.
    QStringList entries = target.ToStringList();
    QSet<QString> keys;
    for (const QString& entry : entries)
        keys.insert(i18n::AsciiUpperCase(KeyOf(entry, d)));
    for (const QString& entry : saved) {
        const QString key = i18n::AsciiUpperCase(KeyOf(entry, d));
        if (keys.contains(key))
            continue;
        // Recording each appended key also drops duplicates within saved itself, so each key is
        // appended at most once.
        keys.insert(key);
        entries << entry;
    }
    target.Assign(entries);
}

QString Trimmed(const QStringList& names)
{
    // Joined with CRLF and trimmed at both ends, so ["En","De",""] compares equal to ["En","De"].
    return names.join(QStringLiteral("\r\n")).trimmed();
}

// Every entry rebuilt once with the component's languages in its order: language i takes the file's
// column of the same name, or stays empty.
void Realign(TStrings& target, const QStringList& fileNames, const QStringList& names, QChar d)
{
    QHash<QString, int> fileColumns;
    // Filled from the last column down, and insert overwrites, so with a duplicate name (case
    // folded) the earliest column wins.
    for (qsizetype i = fileNames.size() - 1; i >= 0; --i)
        fileColumns.insert(fileNames[i].toCaseFolded(), int(i));
    QList<int> columns;
    columns.reserve(names.size());
    for (const QString& name : names)
        columns << fileColumns.value(name.toCaseFolded(), -1);
    QStringList entries = target.ToStringList();
    for (QString& entry : entries) {
        const i18n::EntryFields fields(entry, d);
        // The key field is kept. For file names [De, En] and component names [En, De, Fr], the
        // columns are [1, 0, -1], and "K|hallo|hello|" becomes "K|hello|hallo||".
        QString rebuilt = fields[0] + d;
        for (const int column : columns) {
            if (column >= 0)
                rebuilt += fields.View(column + 1);
            rebuilt += d;
        }
        entry = rebuilt;
    }
    target.Assign(entries);
}

// The entry with language field n replaced (the entry has that field).
QString ReplaceField(const QString& entry, int n, const QString& text, QChar d)
{
    // start ends on the n-th delimiter. For "K|a|b|" with n = 2 it is 3, close is 5, and text "x"
    // gives "K|a|x|". Fewer than n delimiters leave the entry unchanged.
    qsizetype start = -1;
    for (int k = 0; k < n; ++k) {
        start = entry.indexOf(d, start + 1);
        if (start < 0)
            return entry;
    }
    const qsizetype close = entry.indexOf(d, start + 1);
    // A last field without a closing delimiter gets one appended.
    return entry.left(start + 1) + text + (close < 0 ? QString(d) : entry.mid(close));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Merging

bool TtrTranslationMerger::MergeList(TStringsType type, QIODevice& stream)
{
    TStrings* target = m_lang.GetPropListByType(type);
    if (!target)
        return true;
    // The snapshot is taken before the read, so a failed read leaves the component as it was.
    const TtrLangState saved(m_lang);
    const QStringList old = target->ToStringList();
    // The caller's FDontChange is held for the load and put back before either return.
    const bool dontChange = m_lang.FDontChange;
    m_lang.FDontChange = true;
    const int read = m_lang.LoadFromStream(type, &stream, true);
    m_lang.FDontChange = dontChange;
    // A negative count from LoadFromStream marks a failed read.
    if (read < 0) {
        saved.Restore(m_lang);
        return false;
    }
    // Former entries are appended after the read, so for a key both hold, the file's entry wins.
    AppendMissing(*target, old, m_lang.Delim());
    TtrTranslationLoader(m_lang).TidyList(target, type);
    return true;
}

bool TtrTranslationMerger::MergeAll(QIODevice& stream)
{
    const TtrLangState saved(m_lang);
    // The whole stream is parsed once into file; the TSharedIniFileScope holds it while
    // MergeFromStream runs for each list type.
    TtrTranslationIniFile file;
    file.LoadTranslationBytes(i18n::ReadWholeDevice(stream));
    const TSharedIniFileScope shared(file);
    const bool dontChange = m_lang.FDontChange;
    m_lang.FDontChange = true;
    for (TStringsType type : AllStringsTypes) {
        // The first failure restores the snapshot and FDontChange, so no list of this call stays
        // merged.
        if (!m_lang.MergeFromStream(type, stream)) {
            saved.Restore(m_lang);
            m_lang.FDontChange = dontChange;
            return false;
        }
        if (TStrings* target = m_lang.GetPropListByType(type))
            m_lang.DelOldNames(target, type);
    }
    m_lang.FDontChange = dontChange;
    // The string collections are rebuilt once, after every list has merged.
    m_lang.UpdateStrCollections();
    return true;
}

std::unique_ptr<TtrTranslationMerger::Source> TtrTranslationMerger::openSource(const QString& fileName)
{
    auto source = std::make_unique<Source>();
    // The bytes are read once, whichever kind the file is.
    const QByteArray bytes = i18n::ReadBinaryTranslationFile(fileName);
    source->binary = i18n::IsTRBFileName(fileName);
    if (source->binary) {
        TTRBFileManager manager;
        source->stored = manager.ReadStoredComponent(bytes, m_lang.GetOwnerClassName());
        if (source->stored) {
            // The stored component takes this component's language delimiter, so its entries split
            // the same way here.
            if (source->stored->LangDelim() != m_lang.LangDelim())
                source->stored->SetLangDelim(m_lang.LangDelim());
            source->names = source->stored->LangNames()->ToStringList();
        }
    } else {
        source->ini.LoadTranslationBytes(bytes);
        source->names = i18n::ReadLanguageNames(source->ini);
    }
    return source;
}

bool TtrTranslationMerger::mergeFromSource(TStringsType type, const Source& source)
{
    TStrings* target = m_lang.GetPropListByType(type);
    if (!target)
        return true;
    // Old entries, names and language count are captured before the read, and the names and count
    // are put back after it, so the component keeps its own languages.
    const QStringList old = target->ToStringList();
    const QStringList names = m_lang.LangNames()->ToStringList();
    const TtrCustomLang::LanguageCount languages = m_lang.languageCount();
    if (source.binary) {
        // A binary file without this window leaves the list untouched, so the append below adds
        // nothing.
        if (source.stored)
            if (const TStrings* stored = source.stored->GetPropListByType(type))
                target->Assign(i18n::StoredListForOwner(type, *stored, m_lang.GetOwnerClassName(), m_lang.Delim()));
    } else if (TtrTranslationLoader(m_lang).ReadList(type, source.ini, true) < 0) {
        return false;
    }
    // The file's columns in the component's order of languages, which the component keeps.
    if (source.names && Trimmed(*source.names).compare(Trimmed(names), Qt::CaseInsensitive) != 0)
        Realign(*target, *source.names, names, m_lang.Delim());
    m_lang.LangNames()->Assign(names);
    m_lang.setLanguageCount(languages);
    AppendMissing(*target, old, m_lang.Delim());
    return true;
}

bool TtrTranslationMerger::MergeListFile(TStringsType type, const QString& fileName)
{
    // A missing file is a failure, while a missing list is a success with nothing to merge.
    if (!QFile::exists(fileName))
        return false;
    TStrings* target = m_lang.GetPropListByType(type);
    if (!target)
        return true;
    // The Source is opened inside the batch and freed when the lambda's call returns.
    if (!i18n::RunLoadBatch(m_lang, [&] { return mergeFromSource(type, *openSource(fileName)); }))
        return false;
    // TidyList runs only after a successful batch.
    TtrTranslationLoader(m_lang).TidyList(target, type);
    return true;
}

bool TtrTranslationMerger::MergeAllFile(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return false;
    const bool merged = i18n::RunLoadBatch(m_lang, [&] {
        // One Source serves every list type, so the file is read only once.
        const std::unique_ptr<Source> source = openSource(fileName);
        for (TStringsType type : AllStringsTypes) {
            if (!mergeFromSource(type, *source))
                return false;
            if (TStrings* target = m_lang.GetPropListByType(type))
                m_lang.DelOldNames(target, type);
        }
        return true;
    });
    if (!merged)
        return false;
    // Collections are updated only when every list merged.
    m_lang.UpdateStrCollections();
    return true;
}

// ---------------------------------------------------------------------------------------------------
// Single languages

QStringList TtrTranslationMerger::LanguageNames(const QString& fileName)
{
    // This default stays for a missing file, a binary file without this window, or any
    // std::exception while reading.
    QStringList names{QStringLiteral("Language N1")};
    try {
        if (QFile::exists(fileName)) {
            const auto source = openSource(fileName);
            if (source->names)
                names = *source->names;
        }
    } catch (const std::exception&) {
        // An unreadable file names no languages of its own.
    }
    return names;
}

int TtrTranslationMerger::languageForLoading(const QString& langName)
{
    TStrings& langNames = *m_lang.LangNames();
    TtrCustomLang::LanguageCount languages = m_lang.languageCount();
    const int index = langNames.IndexOf(langName);
    // A name already within the count gives its 1-based number; for names [En, De] with count 2,
    // "De" gives 2.
    if (index >= 0 && index < languages.count)
        return index + 1;
    // A new language: every list and extended item gets its empty field first, so the texts read back.
    while (langNames.Count() > languages.count)
        langNames.Delete(langNames.Count() - 1);
    langNames.Add(langName);
    ++languages.count;
    m_lang.setLanguageCount(languages);
    for (TStringsType type : AllStringsTypes)
        m_lang.NormalizeList(m_lang.GetPropListByType(type));
    const QChar d = m_lang.Delim();
    const TtrExtendedItems& items = *m_lang.ExtendedTranslations();
    // Each extended item is padded to the new number of fields.
    for (int i = 0; i < items.Count(); ++i)
        items.ItemAt(i)->SetValues(i18n::PadFields(items.ItemAt(i)->Values(), d, languages.count));
    return languages.count;
}

void TtrTranslationMerger::loadLanguageFrom(const TtrTranslationIniFile& file, const QString& langName, bool extended,
                                            TStringsType type)
{
    // Values are split by the file's own delimiter, not by the component's Delim.
    const QString delimiter = i18n::FileDelimiter(file);
    int column = 0;
    // Language_1, Language_2 and so on are scanned until an empty name. The match is exact and
    // case-sensitive, and column is the 1-based position in the file.
    for (int k = 1;; ++k) {
        const QString name =
            file.ReadString(i18n::LanguageNamesSection, QStringLiteral("Language_%1").arg(k), QString());
        if (name.isEmpty())
            return; // the file lacks the language
        if (name == langName) {
            column = k;
            break;
        }
    }
    // The component's number for the language may differ from its column in the file.
    const int language = languageForLoading(langName);
    const QString section = extended ? i18n::ExtendedSection : i18n::TranslationSectionName(type);
    TStringList keys, values;
    file.ReadSection(section, keys);
    file.ReadSectionValues(section, values);

    const QChar d = m_lang.Delim();
    const QString owner = m_lang.GetOwnerClassName();
    // Only keys under this owner class are taken.
    const QString prefix = owner + u'.';
    // The file's code page of that column: its own charset name for this window, else the component's.
    int charset = m_lang.GetCharsetForLanguage(language);
    // An 8-bit file may name a charset per column under the owner's key in the charsets section; a
    // non-empty name there replaces the component's charset.
    if (file.EightBit()) {
        const QStringList charsets =
            file.ReadString(i18n::TranslationSectionName(TStringsType::stCharSets), owner + u'.' + owner, QString())
                .split(delimiter);
        if (column < charsets.size() && !charsets[column - 1].isEmpty())
            charset = i18n::CharsetFromName(charsets[column - 1]);
    }
    i18n::LanguageCodePages pages;
    // For the value "Hello;Hallo;" with ";" and column 2, this gives "Hallo". A missing field
    // gives empty text, which is decoded in an 8-bit file and then has its line breaks unescaped.
    const auto textOf = [&](const QString& value) {
        const QStringList fields = value.split(delimiter);
        QString text = column - 1 < fields.size() ? fields[column - 1] : QString();
        if (file.EightBit())
            text = pages.Decode(text, charset);
        return i18n::UnescapeLineBreaks(text);
    };

    if (extended) {
        for (int i = 0; i < keys.Count(); ++i) {
            const QString key = keys.Get(i);
            // The type-kind keys written beside each extended item hold a property type, not a
            // text.
            if (!key.startsWith(prefix) || i18n::IsTypeKindKey(key))
                continue;
            const QString text = textOf(values.Get(i));
            const QString identifier = key.mid(prefix.size());
            if (TtrExtendedItem* item = m_lang.ExtendedTranslations()->Find(identifier)) {
                // A known item gets only this language's field.
                item->SetLanguageValue(language, text, m_lang.NumOfLanguages(), d);
            } else {
                // A new item gets its fields with the text at this language and its property type
                // looked up from the identifier path.
                item = m_lang.ExtendedTranslations()->Add();
                item->SetIdentifier(identifier);
                item->SetValues(m_lang.MakeLangFields(text, language));
                item->SetPropertyType(m_lang.GetPropTypeByPath(identifier));
            }
        }
        return;
    }

    TStrings* target = m_lang.GetPropListByType(type);
    QStringList entries = target->ToStringList();
    // The first entry of each key: filled from the end, so that an earlier entry replaces a later one.
    QHash<QString, qsizetype> byKey;
    // With "A|x|" at 0 and "A|y|" at 3, the loop inserts 3 and then 0, so key A maps to 0.
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const qsizetype at = entries[i].indexOf(d);
        if (at >= 0)
            byKey.insert(entries[i].left(at), i);
    }
    for (int i = 0; i < keys.Count(); ++i) {
        QString key = keys.Get(i);
        if (!key.startsWith(prefix))
            continue;
        // Brackets are unescaped for list types whose keys the saver escapes.
        if (i18n::KeysEscapeBrackets(type))
            key = i18n::UnescapeKeyBrackets(key);
        // A key's line breaks are escaped in the file as its texts' are, as a load of the whole file reads them.
        const QString entryKey = i18n::UnescapeLineBreaks(key.mid(prefix.size()));
        const QString text = textOf(values.Get(i));
        if (const auto found = byKey.constFind(entryKey); found != byKey.cend()) {
            entries[*found] = ReplaceField(entries[*found], language, text, d);
        } else {
            // A new entry is recorded in byKey, so a repeated file key updates it instead of
            // adding another.
            byKey.insert(entryKey, entries.size());
            entries << entryKey + d + m_lang.MakeLangFields(text, language);
        }
    }
    target->Assign(entries);
}

bool TtrTranslationMerger::loadLanguageFromFile(const QString& fileName, const QString& langName, bool extended,
                                                TStringsType type)
{
    // Any std::exception while reading or taking the language restores this snapshot.
    const TtrLangState saved(m_lang);
    try {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(i18n::ReadBinaryTranslationFile(fileName));
        loadLanguageFrom(file, langName, extended, type);
        return true;
    } catch (const std::exception&) {
        saved.Restore(m_lang);
        return false;
    }
}

void TtrTranslationMerger::LoadListLanguage(TStringsType type, const QString& fileName, const QString& langName)
{
    TStrings* target = m_lang.GetPropListByType(type);
    // Returns quietly when the file, the name or the list is missing.
    if (!QFile::exists(fileName) || langName.isEmpty() || !target)
        return;
    if (loadLanguageFromFile(fileName, langName, false, type))
        TtrTranslationLoader(m_lang).TidyList(target, type);
}

void TtrTranslationMerger::LoadExtendedLanguage(const QString& fileName, const QString& langName)
{
    if (!QFile::exists(fileName) || langName.isEmpty())
        return;
    // The type is unused for the extended items. The language is applied only when FDontChange is
    // false.
    if (loadLanguageFromFile(fileName, langName, true, TStringsType::stCaptions) && !m_lang.FDontChange)
        m_lang.ChangeLanguage();
}

void TtrTranslationMerger::LoadLanguage(const QString& fileName, const QString& langName)
{
    if (!QFile::exists(fileName) || langName.isEmpty())
        return;
    // Every present list type and then the extended items are loaded in one batch, directly
    // through loadLanguageFrom, without a snapshot of their own.
    i18n::RunLoadBatch(m_lang, [&] {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(i18n::ReadBinaryTranslationFile(fileName));
        for (TStringsType type : AllStringsTypes) {
            TStrings* target = m_lang.GetPropListByType(type);
            if (!target)
                continue;
            loadLanguageFrom(file, langName, false, type);
            m_lang.DelOldNames(target, type);
        }
        loadLanguageFrom(file, langName, true, TStringsType::stCaptions);
        return true;
    });
    // Collections are updated and the language applied once the batch returns.
    m_lang.UpdateStrCollections();
    m_lang.ChangeLanguage();
}
