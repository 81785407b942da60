// Translation files merged into the component's lists, single languages taken from a file, and the
// language columns moved, deleted and inserted.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/Charsets.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/KeyCompare.h"
#include "i18n/TextDecoding.h"
#include "i18n/TextHelpers.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TranslationState.h"
#include "i18n/TrbFileManager.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <optional>

// A translation file read once for a merge: the INI-style text, or the component stored in a binary
// file for this window (none when the file holds no such window), with the file's language names.
struct TtrCustomLang::TranslationFileSource {
    // Set from the file's name, not from its contents.
    bool binary = false;
    TtrTranslationIniFile ini;
    // Null when a binary file holds no component for this window.
    std::unique_ptr<TtrCustomLang> stored;
    // Empty when no names could be taken, as for a binary file without this window. The merge then
    // skips realigning the columns.
    std::optional<QStringList> names;
};

namespace {

// The text before the entry's first delimiter; empty when it has none.
QString KeyOf(const QString& entry, QChar d)
{
    // Every entry without a delimiter yields the same empty key, so AppendMissing keeps at most
    // one such entry.
    const qsizetype at = entry.indexOf(d);
    return at < 0 ? QString() : entry.left(at);
}

// The saved entries whose keys (letter case aside) the list lacks, appended to it.
void AppendMissing(TStrings& target, const QStringList& saved, QChar d)
{
    // Keys are compared after ASCII upper-casing. The list's own entries come first, and the saved
    // ones missing from it follow in their saved order. A key repeated within saved is also
    // appended only once.
    QStringList entries = target.ToStringList();
    QSet<QString> keys;
    for (const QString& entry : entries)
        keys.insert(i18n::AsciiUpperCase(KeyOf(entry, d)));
    for (const QString& entry : saved) {
        const QString key = i18n::AsciiUpperCase(KeyOf(entry, d));
        if (keys.contains(key))
            continue;
        keys.insert(key);
        entries << entry;
    }
    target.Assign(entries);
}

QString Trimmed(const QStringList& names)
{
    // Lets two name lists compare equal apart from outer whitespace, while line order still
    // counts.
    return names.join(QStringLiteral("\r\n")).trimmed();
}

// Every entry rebuilt once with the component's languages in its order: language i takes the file's
// column of the same name, or stays empty.
void Realign(TStrings& target, const QStringList& fileNames, const QStringList& names, QChar d)
{
    QList<int> columns;
    for (const QString& name : names) {
        int column = -1;
        // The first file language with the same name (letter case aside) gives the column. For
        // example, file names {"German","English"} and component names {"English","French"} give
        // columns {1,-1}, and entry "K|de|en|" becomes "K|en||".
        for (qsizetype i = 0; i < fileNames.size() && column < 0; ++i)
            if (fileNames[i].compare(name, Qt::CaseInsensitive) == 0)
                column = int(i);
        columns << column;
    }
    QStringList entries = target.ToStringList();
    for (QString& entry : entries) {
        QString rebuilt = i18n::ExtractLangField(entry, d, 0) + d;
        for (const int column : columns)
            rebuilt += (column < 0 ? QString() : i18n::ExtractLangField(entry, d, column + 1)) + d;
        entry = rebuilt;
    }
    target.Assign(entries);
}

// The entry with language field n replaced (the entry has that field).
QString ReplaceField(const QString& entry, int n, const QString& text, QChar d)
{
    // Fewer delimiters than n leave the entry unchanged. Unlike replaceStringValue, the delimiter
    // opening the field is kept from the entry, and a missing closing delimiter is added.
    qsizetype start = -1;
    for (int k = 0; k < n; ++k) {
        start = entry.indexOf(d, start + 1);
        if (start < 0)
            return entry;
    }
    const qsizetype close = entry.indexOf(d, start + 1);
    return entry.left(start + 1) + text + (close < 0 ? QString(d) : entry.mid(close));
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// Merging

bool TtrCustomLang::MergeFromStream(TStringsType type, QIODevice& stream)
{
    TStrings* target = GetPropListByType(type);
    // A type without a list counts as merged.
    if (!target)
        return true;
    const TtrLangState saved(*this);
    const QStringList old = target->ToStringList();
    const bool dontChange = FDontChange;
    FDontChange = true;
    // The file's entries replace the list, and FDontChange stays set while they load. A negative
    // count is a failed read, after which the whole component state saved above is put back.
    const int read = LoadFromStream(type, &stream, true);
    FDontChange = dontChange;
    if (read < 0) {
        saved.Restore(*this);
        return false;
    }
    // Keys the file lacks keep their old entries, so for a shared key the file's entry wins.
    AppendMissing(*target, old, Delim());
    tidyAfterListLoad(target, type);
    return true;
}

bool TtrCustomLang::MergeAllFromStreamDNC(QIODevice& stream)
{
    const TtrLangState saved(*this);
    TtrTranslationIniFile file;
    // The whole stream is read once into the INI file. Every type is then merged while shared is
    // in scope, with the same stream passed to each call.
    file.LoadTranslationBytes(i18n::ReadWholeDevice(stream));
    const TSharedIniFileScope shared(file);
    const bool dontChange = FDontChange;
    FDontChange = true;
    for (TStringsType type : AllStringsTypes) {
        // The first failing type puts back the state saved before any type was merged, so no type
        // stays half merged.
        if (!MergeFromStream(type, stream)) {
            saved.Restore(*this);
            FDontChange = dontChange;
            return false;
        }
        if (TStrings* target = GetPropListByType(type))
            DelOldNames(target, type);
    }
    FDontChange = dontChange;
    // Only marks the lookup table stale. The language is not applied here; MergeAllFromStream does
    // that.
    UpdateStrCollections();
    return true;
}

bool TtrCustomLang::MergeAllFromStream(QIODevice& stream)
{
    const bool merged = MergeAllFromStreamDNC(stream);
    // The language is applied even when the merge failed and the state was put back.
    ChangeLanguage();
    return merged;
}

std::unique_ptr<TtrCustomLang::TranslationFileSource> TtrCustomLang::openSource(const QString& fileName)
{
    auto source = std::make_unique<TranslationFileSource>();
    const QByteArray bytes = i18n::ReadBinaryTranslationFile(fileName);
    source->binary = i18n::IsTRBFileName(fileName);
    if (source->binary) {
        TTRBFileManager manager;
        // Only the component stored for this window's owner class is taken from the binary file.
        source->stored = manager.ReadStoredComponent(bytes, GetOwnerClassName());
        if (source->stored) {
            // The stored lists are read with this component's delimiter, so the delimiter is made
            // to match before any list or name is taken.
            if (source->stored->LangDelim() != LangDelim())
                source->stored->SetLangDelim(LangDelim());
            source->names = source->stored->LangNames()->ToStringList();
        }
    } else {
        source->ini.LoadTranslationBytes(bytes);
        source->names = i18n::ReadLanguageNames(source->ini);
    }
    return source;
}

bool TtrCustomLang::mergeFromSource(TStringsType type, const TranslationFileSource& source)
{
    TStrings* target = GetPropListByType(type);
    if (!target)
        return true;
    // Loading may overwrite the component's language names, their count, the active language and
    // its name. These are saved here and put back afterwards, so the component keeps its own
    // languages.
    const QStringList old = target->ToStringList();
    const QStringList names = m_langNames->ToStringList();
    const int numLang = m_numLang;
    const int actLang = m_actLang;
    const QString language = m_language;
    if (source.binary) {
        // A binary file without this window or without this list leaves the list as it was.
        if (source.stored)
            if (const TStrings* stored = source.stored->GetPropListByType(type))
                target->Assign(*stored);
    } else if (loadList(type, source.ini, true) < 0) {
        return false;
    }
    // The file's columns in the component's order of languages, which the component keeps.
    if (source.names && Trimmed(*source.names).compare(Trimmed(names), Qt::CaseInsensitive) != 0)
        Realign(*target, *source.names, names, Delim());
    m_langNames->Assign(names);
    m_numLang = numLang;
    m_actLang = actLang;
    m_language = language;
    // Cleared because the set of languages may have been overwritten while loading.
    m_csArray.clear();
    AppendMissing(*target, old, Delim());
    return true;
}

bool TtrCustomLang::MergeFromFile(TStringsType type, const QString& fileName)
{
    // A missing file fails before anything is touched. Once the file exists, a type without a list
    // counts as merged.
    if (!QFile::exists(fileName))
        return false;
    TStrings* target = GetPropListByType(type);
    if (!target)
        return true;
    const TtrLangState saved(*this);
    const bool dontChange = FDontChange;
    FDontChange = true;
    bool merged = false;
    try {
        // Errors thrown while reading or merging are turned into a failure, so the saved state is
        // put back.
        merged = mergeFromSource(type, *openSource(fileName));
    } catch (const std::exception&) {
        merged = false;
    }
    FDontChange = dontChange;
    if (!merged) {
        saved.Restore(*this);
        return false;
    }
    tidyAfterListLoad(target, type);
    return true;
}

bool TtrCustomLang::MergeAllFromFileDNC(const QString& fileName)
{
    if (!QFile::exists(fileName))
        return false;
    const TtrLangState saved(*this);
    const bool dontChange = FDontChange;
    FDontChange = true;
    bool merged = true;
    try {
        // The file is opened and parsed once for all the types.
        const std::unique_ptr<TranslationFileSource> source = openSource(fileName);
        for (TStringsType type : AllStringsTypes) {
            // The first failing type stops the loop, and the catch and the check below treat it
            // the same way as an exception.
            merged = mergeFromSource(type, *source);
            if (!merged)
                break;
            if (TStrings* target = GetPropListByType(type))
                DelOldNames(target, type);
        }
    } catch (const std::exception&) {
        merged = false;
    }
    FDontChange = dontChange;
    if (!merged) {
        saved.Restore(*this);
        return false;
    }
    UpdateStrCollections();
    return true;
}

bool TtrCustomLang::MergeAllFromFile(const QString& fileName)
{
    const bool merged = MergeAllFromFileDNC(fileName);
    ChangeLanguage();
    return merged;
}

// ---------------------------------------------------------------------------------------------------
// Single languages

void TtrCustomLang::GetLanguageNamesFromFile(const QString& fileName, TStrings& languageList)
{
    // Used when the file is missing, unreadable or names no languages.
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
    languageList.Assign(names);
}

int TtrCustomLang::languageForLoading(const QString& langName)
{
    // A name already among the first m_numLang languages gives its number, and nothing changes.
    // Names stored beyond m_numLang are not reused: they are removed before the new one is
    // appended. For example, names {"En","De","Fr"} with m_numLang 2 and "It" end as
    // {"En","De","It"}, and the call returns 3.
    const int index = m_langNames->IndexOf(langName);
    if (index >= 0 && index < m_numLang)
        return index + 1;
    // A new language: every list and extended item gets its empty field first, so the texts read back.
    while (m_langNames->Count() > m_numLang)
        m_langNames->Delete(m_langNames->Count() - 1);
    m_langNames->Add(langName);
    ++m_numLang;
    for (TStringsType type : AllStringsTypes)
        NormalizeList(GetPropListByType(type));
    const QChar d = Delim();
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        QString values = item->Values();
        // Extended items are padded with delimiters to one per language; texts already there stay.
        for (int n = i18n::CountDelimiters(values, d); n < m_numLang; ++n)
            values += d;
        item->SetValues(values);
    }
    m_csArray.clear();
    return m_numLang;
}

void TtrCustomLang::loadLanguageFrom(const TtrTranslationIniFile& file, const QString& langName, bool extended,
                                     TStringsType type)
{
    const QString delimiter = i18n::FileDelimiter(file);
    int column = 0;
    // The file's column is the k of the first Language_k equal (with case) to langName; an empty
    // name ends the search. Returning there happens before languageForLoading, so a file lacking
    // the language adds no language.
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
    const int language = languageForLoading(langName);
    const QString section = extended ? i18n::ExtendedSection : i18n::TranslationSectionName(type);
    TStringList keys, values;
    file.ReadSection(section, keys);
    file.ReadSectionValues(section, values);

    const QChar d = Delim();
    const QString owner = GetOwnerClassName();
    const QString prefix = owner + u'.';
    // The file's code page of that column: its own charset name for this window, else the component's.
    int charset = GetCharsetForLanguage(language);
    if (file.EightBit()) {
        const QStringList charsets =
            file.ReadString(i18n::TranslationSectionName(TStringsType::stCharSets), owner + u'.' + owner, QString())
                .split(delimiter);
        if (column < charsets.size() && !charsets[column - 1].isEmpty())
            charset = i18n::CharsetFromName(charsets[column - 1]);
    }
    i18n::LanguageCodePages pages;
    // The value holds no key, so field column-1 is the language's text. A missing field gives an
    // empty text. Eight-bit files are decoded with the column's code page before line breaks are
    // unescaped.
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
            // Only keys of this window (owner class plus '.') are read, and type-kind keys are
            // skipped.
            if (!key.startsWith(prefix) || i18n::IsTypeKindKey(key))
                continue;
            const QString text = textOf(values.Get(i));
            const QString identifier = key.mid(prefix.size());
            if (TtrExtendedItem* item = m_extendedTranslations->Find(identifier)) {
                QString fields;
                // An existing item keeps its other languages' fields, padded or cut to m_numLang;
                // only the loaded language's field is replaced.
                for (int n = 1; n <= m_numLang; ++n)
                    fields += (n == language ? text : item->LanguageValue(n, d)) + d;
                item->SetValues(fields);
            } else {
                item = m_extendedTranslations->Add();
                item->SetIdentifier(identifier);
                // A new item gets the loaded text in its language's field and its property type
                // from the identifier's path.
                item->SetValues(MakeLangFields(text, language));
                item->SetPropertyType(GetPropTypeByPath(identifier));
            }
        }
        return;
    }

    TStrings* target = GetPropListByType(type);
    QStringList entries = target->ToStringList();
    // The first entry of each key: filled from the end, so that an earlier entry replaces a later one.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = entries.size() - 1; i >= 0; --i) {
        const qsizetype at = entries[i].indexOf(d);
        if (at >= 0)
            byKey.insert(entries[i].left(at), i);
    }
    for (int i = 0; i < keys.Count(); ++i) {
        QString key = keys.Get(i);
        if (!key.startsWith(prefix))
            continue;
        // For these types the file stores brackets in keys escaped, so they are unescaped before
        // the key is matched.
        if (i18n::KeysEscapeBrackets(type))
            key = i18n::UnescapeKeyBrackets(key);
        const QString entryKey = key.mid(prefix.size());
        const QString text = textOf(values.Get(i));
        if (const auto found = byKey.constFind(entryKey); found != byKey.cend()) {
            entries[*found] = ReplaceField(entries[*found], language, text, d);
        } else {
            // A new entry is recorded at once, so a key repeated in the file edits that same new
            // entry instead of adding another.
            byKey.insert(entryKey, entries.size());
            entries << entryKey + d + MakeLangFields(text, language);
        }
    }
    target->Assign(entries);
}

void TtrCustomLang::LoadLanguageByProp(TStringsType type, const QString& fileName, const QString& langName)
{
    TStrings* target = GetPropListByType(type);
    // Nothing happens without the file, a language name or a list.
    if (!QFile::exists(fileName) || langName.isEmpty() || !target)
        return;
    const TtrLangState saved(*this);
    try {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(i18n::ReadBinaryTranslationFile(fileName));
        loadLanguageFrom(file, langName, false, type);
    } catch (const std::exception&) {
        saved.Restore(*this);
        return;
    }
    // The list is tidied only after a successful load; on failure the state is just put back.
    tidyAfterListLoad(target, type);
}

void TtrCustomLang::LoadLanguageByExt(const QString& fileName, const QString& langName)
{
    if (!QFile::exists(fileName) || langName.isEmpty())
        return;
    const TtrLangState saved(*this);
    try {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(i18n::ReadBinaryTranslationFile(fileName));
        loadLanguageFrom(file, langName, true, TStringsType::stCaptions);
    } catch (const std::exception&) {
        saved.Restore(*this);
        return;
    }
    // Extended texts take effect at once unless FDontChange is set.
    if (!FDontChange)
        ChangeLanguage();
}

void TtrCustomLang::LoadLanguage(const QString& fileName, const QString& langName)
{
    if (!QFile::exists(fileName) || langName.isEmpty())
        return;
    const TtrLangState saved(*this);
    const bool dontChange = FDontChange;
    FDontChange = true;
    try {
        TtrTranslationIniFile file;
        file.LoadTranslationBytes(i18n::ReadBinaryTranslationFile(fileName));
        for (TStringsType type : AllStringsTypes) {
            TStrings* target = GetPropListByType(type);
            if (!target)
                continue;
            loadLanguageFrom(file, langName, false, type);
            DelOldNames(target, type);
        }
        // Extended texts are loaded after every list, and the language has been added to the
        // component by then.
        loadLanguageFrom(file, langName, true, TStringsType::stCaptions);
    } catch (const std::exception&) {
        // An error puts back the state saved before any list was loaded. The table is still marked
        // stale and the language is applied below.
        saved.Restore(*this);
    }
    FDontChange = dontChange;
    UpdateStrCollections();
    ChangeLanguage();
}

// ---------------------------------------------------------------------------------------------------
// Language columns

void TtrCustomLang::checkLanguageNumber(int n, int last, const char* what) const
{
    // For example, n = 5 with last = 3 reports "5 - is not a valid language number!", and the
    // message gives the range [1..3].
    if (n < 1 || n > last)
        throw ELanguageError(QStringLiteral("%1 - is not a valid %2!\rValue must be within [1..%3]!")
                                 .arg(n)
                                 .arg(QLatin1String(what))
                                 .arg(last));
}

void TtrCustomLang::MoveLanguage(int fromIndex, int toIndex)
{
    checkLanguageNumber(fromIndex, m_numLang, "language number");
    checkLanguageNumber(toIndex, m_numLang, "language number");
    const QChar d = Delim();
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = GetPropListByType(type);
        if (!target)
            continue;
        // Each list is normalized first so every entry has a field for every language before the
        // column moves.
        NormalizeList(target);
        i18n::MoveLangColumn(*target, fromIndex, toIndex, d);
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        QString values = item->Values();
        for (int n = i18n::CountDelimiters(values, d); n < m_numLang; ++n)
            values += d;
        // The prefixed " " and delimiter make the values look like an entry with a key in field 0,
        // so the language numbers line up with MoveLangField. The two added characters are then
        // cut off again by mid(2).
        item->SetValues(i18n::MoveLangField(QStringLiteral(" ") + d + values, fromIndex, toIndex, d).mid(2));
    }
    // Missing names are filled as "Language N<k>" so that the move has a name for every language.
    while (m_langNames->Count() < m_numLang)
        m_langNames->Add(QStringLiteral("Language N%1").arg(m_langNames->Count() + 1));
    QStringList names = m_langNames->ToStringList();
    names.move(fromIndex - 1, toIndex - 1);
    m_langNames->Assign(names);
    // The active language keeps its language.
    if (m_actLang == fromIndex)
        m_actLang = toIndex;
    else if (fromIndex < m_actLang && m_actLang <= toIndex)
        --m_actLang;
    else if (toIndex <= m_actLang && m_actLang < fromIndex)
        ++m_actLang;
    // Following the shift above, moving 1 to 3 turns active 2 into 1 and active 3 into 2, while
    // active 1 becomes 3. The name is then read from the moved list.
    m_language = m_langNames->Get(m_actLang - 1);
    m_csArray.clear();
    UpdateStrCollections();
    UpdateCurrentCharset();
    ChangeLanguage();
}

void TtrCustomLang::DeleteLanguage(int index)
{
    checkLanguageNumber(index, m_numLang, "language number");
    // At least one language always remains.
    if (m_numLang == 1)
        throw ELanguageError(QStringLiteral("The only language cannot be deleted!"));
    const QChar d = Delim();
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = GetPropListByType(type);
        if (!target)
            continue;
        NormalizeList(target);
        i18n::DeleteLangColumn(*target, index, d);
        // The empty field the deletion leaves at the end goes too.
        target->BeginUpdate();
        for (int i = 0; i < target->Count(); ++i) {
            const QString entry = target->Get(i);
            // The count of delimiters is compared with m_numLang while it still holds the number
            // before the deletion.
            if (entry.endsWith(d) && i18n::CountDelimiters(entry, d) > m_numLang)
                target->Put(i, entry.chopped(1));
        }
        target->EndUpdate();
    }
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        QString fields;
        // Extended items are rebuilt from every field except the deleted one.
        for (int n = 1; n <= m_numLang; ++n)
            if (n != index)
                fields += item->LanguageValue(n, d) + d;
        item->SetValues(fields);
    }
    if (index <= m_langNames->Count())
        m_langNames->Delete(index - 1);
    --m_numLang;
    // A deleted active language falls back to language 1; one after it shifts down by one.
    if (m_actLang == index)
        m_actLang = 1;
    else if (m_actLang > index)
        --m_actLang;
    m_language = m_langNames->Count() >= m_actLang ? m_langNames->Get(m_actLang - 1) : QString();
    // The default and resource languages are reset to 1 only when they now lie beyond the number
    // of languages.
    if (m_defaultLanguage > m_numLang)
        m_defaultLanguage = 1;
    if (m_resourceLanguageIndex > m_numLang)
        m_resourceLanguageIndex = 1;
    m_csArray.clear();
    UpdateStrCollections();
    UpdateCurrentCharset();
    ChangeLanguage();
}

void TtrCustomLang::InsertLanguage(int index, const QString& language)
{
    // index may be m_numLang + 1, which appends the new language at the end.
    checkLanguageNumber(index, m_numLang + 1, "language number");
    const int active = m_actLang;
    // The new language is first added as the last column. It is named, the saved active number is
    // put back, and MoveLanguage then carries it to index and shifts the active number. For
    // example, with two languages, inserting at 1 makes the new language 1 and turns active 1 into
    // 2.
    SetNumOfLanguages(m_numLang + 1);
    for (TStringsType type : AllStringsTypes)
        NormalizeList(GetPropListByType(type));
    m_langNames->Put(m_numLang - 1, language);
    m_actLang = active;
    MoveLanguage(m_numLang, index);
}
