/*
 * Writes a component's translations into the INI-style translation text. saveInto first builds
 * every section's key/value writes from the lists and extended items, checking each text against
 * the file delimiter and the languages' code pages, and only then writes the options, the language
 * names and the sections. saveBytes applies those writes over the existing text, taken from the
 * stream or the file, and returns bytes that the Save methods write back. File saves refuse binary
 * file names and go through an atomic write. Failures are thrown as ELanguageError, and
 * SaveBinaryFile instead hands the component to a binary file manager chosen by the file name.
 */
#include "i18n/TranslationSaver.h"

#include "base/AtomicFile.h"
#include "base/Charsets.h"
#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TextDecoding.h"
#include "i18n/TranslationComponent.h"
#include "i18n/TranslationIniFile.h"
#include "i18n/TrbFileManager.h"
#include "ui/ComponentOwner.h"

#include <QFile>
#include <QSet>

#include <stdexcept>

namespace {

// Every key of the list and extended sections that the writes do not replace; the first one is named
// when the file's encoding changes, since its text would be read in the wrong encoding afterwards.
void CheckEncodingChange(const TtrTranslationIniFile& file, const std::vector<i18n::SectionWrites>& writes, bool utf8)
{
    // Continues only when the encoding changes: an 8-bit file saved as UTF-8 (EightBit and utf8
    // both true), or a Unicode file saved as 8-bit.
    if (file.EightBit() != utf8)
        return;
    QSet<QString> written;
    for (const auto& w : writes)
        for (const auto& [key, value] : w.Values)
            written.insert(w.Section.toCaseFolded() + u'\n' + key.toCaseFolded());
    TStringList sections, keys;
    file.ReadSections(sections);
    for (int s = 0; s < sections.Count(); ++s) {
        const QString section = sections.Get(s);
        // These sections are left out of the check.
        if (section.compare(i18n::OptionsSection, Qt::CaseInsensitive) == 0 ||
            section.compare(i18n::LanguageNamesSection, Qt::CaseInsensitive) == 0 ||
            section.compare(i18n::MisspeltLanguageNamesSection, Qt::CaseInsensitive) == 0)
            continue;
        file.ReadSection(section, keys);
        // The first key that is not rewritten throws before anything is written to the file.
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

void WriteText(QIODevice& stream, const QByteArray& bytes, bool replace)
{
    // With replace, the device's whole content is replaced; otherwise the bytes are written at the
    // current position. A short write counts as failure.
    const bool written = replace ? i18n::ReplaceDeviceContent(stream, bytes) : stream.write(bytes) == bytes.size();
    if (!written)
        throw ELanguageError(QStringLiteral("Cannot write the translation text: %1").arg(stream.errorString()));
}

} // namespace

namespace i18n {

QByteArray ReadFileBeforeSave(const QString& fileName)
{
    // A binary file name is refused before anything is read, and a missing file starts the save
    // from empty text.
    if (IsTRBFileName(fileName))
        throw ELanguageError(
            QStringLiteral("%1 is a binary translation file: it cannot be saved as a text translation file")
                .arg(fileName));
    if (!QFile::exists(fileName))
        return {};
    return ReadBinaryTranslationFile(fileName);
}

void WriteTranslationFile(const QString& fileName, const QByteArray& bytes)
{
    QString error;
    // The error text from WriteFileAtomically becomes the exception's message.
    if (!WriteFileAtomically(fileName, bytes, &error))
        throw ELanguageError(error);
}

} // namespace i18n

QList<TStringsType> TtrTranslationSaver::listTypes() const
{
    QList<TStringsType> types;
    // Only the types for which the component has a list.
    for (TStringsType type : AllStringsTypes)
        if (m_lang.GetPropListByType(type))
            types << type;
    return types;
}

void TtrTranslationSaver::saveInto(TtrTranslationIniFile& file, const QList<TStringsType>& types, bool extended,
                                   const QString& delimiter)
{
    // The delimiter is checked before any other work.
    i18n::CheckFileDelimiter(delimiter);
    const QString ownerClass = m_lang.GetOwnerClassName();
    if (ownerClass.isEmpty())
        throw ELanguageError(QStringLiteral("A translation component without an owner window cannot be saved"));
    // The charset array is built before encoding. A language past its end falls back to
    // DEFAULT_CHARSET.
    m_lang.BuildCharsetArray();
    const QChar d = m_lang.Delim();
    const int numLang = m_lang.NumOfLanguages();
    const bool utf8 = m_lang.StoreAsUTF8();
    const TStrings& langNames = *m_lang.LangNames();
    i18n::LanguageCodePages pages;
    // The language fields 1..N of an entry, each followed by the file delimiter, in the languages' code
    // pages unless the file is UTF-8, line breaks escaped.
    const auto fileValue = [&](const QString& entry, const QString& name) {
        // Field 0, the key, is skipped, and every language field, the last one too, is followed by
        // the delimiter. With two languages, "K|Hi|Hallo|" and ";" give "Hi;Hallo;".
        const i18n::EntryFields fields(entry, d);
        QString value;
        for (int n = 1; n <= numLang; ++n) {
            QString field = fields[n];
            // A delimiter inside a text would split it into extra columns when the file is loaded.
            if (field.contains(delimiter))
                throw ELanguageError(
                    QStringLiteral("The text of \"%1\" holds the file delimiter \"%2\"").arg(name, delimiter));
            if (!utf8) {
                // A character the language's code page lacks would come back as "?": refused, not lost.
                const int charset = m_lang.CharsetArray().value(n - 1, i18n::DEFAULT_CHARSET);
                QString encoded = pages.Encode(field, charset);
                // The text is encoded and decoded again, and any difference from the original is
                // refused.
                if (pages.Decode(encoded, charset) != field)
                    throw ELanguageError(QStringLiteral("The text of \"%1\" in %2 does not fit its code page; save "
                                                        "the file as UTF-8")
                                             .arg(name, langNames.Count() >= n ? langNames.Get(n - 1)
                                                                               : QStringLiteral("language %1").arg(n)));
                field = std::move(encoded);
            }
            value += field + delimiter;
        }
        return i18n::EscapeLineBreaks(value);
    };

    std::vector<i18n::SectionWrites> writes;
    for (TStringsType type : types) {
        const TStrings* target = m_lang.GetPropListByType(type);
        i18n::SectionWrites w{i18n::TranslationSectionName(type), {}, true};
        w.Values.reserve(static_cast<size_t>(target->Count()));
        for (int i = 0; i < target->Count(); ++i) {
            const QString entry = target->Get(i);
            // A key's line breaks are escaped as its texts' are: a load reads the whole entry back.
            QString key = i18n::EscapeLineBreaks(i18n::ExtractLangField(entry, d, 0));
            if (i18n::KeysEscapeBrackets(type))
                key = i18n::EscapeKeyBrackets(key);
            // The owner-class prefix is the one loadLanguageFrom selects keys by.
            const QString fileKey = ownerClass + u'.' + key;
            w.Values.emplace_back(fileKey, fileValue(entry, fileKey));
        }
        writes.push_back(std::move(w));
    }
    if (extended) {
        const TtrExtendedItems& items = *m_lang.ExtendedTranslations();
        i18n::SectionWrites w{i18n::ExtendedSection, {}, false};
        for (int i = 0; i < items.Count(); ++i) {
            const TtrExtendedItem* item = items.ItemAt(i);
            const QString fileKey = ownerClass + u'.' + item->Identifier();
            // A placeholder key field " " goes in front, so the item's Values are read as fields
            // 1..N.
            w.Values.emplace_back(fileKey, fileValue(QStringLiteral(" ") + d + item->Values(), fileKey));
            // A type-kind key beside each item holds its property type.
            w.Values.emplace_back(fileKey + i18n::TypeKindSuffix, rtti::typeKindName(item->PropertyType()));
        }
        writes.push_back(std::move(w));
    }
    // The check runs before anything is written, so a refused change leaves the file untouched.
    CheckEncodingChange(file, writes, utf8);

    try {
        file.WriteString(i18n::OptionsSection, QStringLiteral("Delimiter"), delimiter);
        // IsUTF8File is written, and the misspelt names section erased, only when lists are saved;
        // an extended-only save leaves both as they are.
        if (!types.isEmpty()) {
            file.WriteString(i18n::OptionsSection, QStringLiteral("IsUTF8File"),
                             utf8 ? QStringLiteral("1") : QStringLiteral("0"));
            file.EraseSection(i18n::MisspeltLanguageNamesSection);
        }
        // The names section is rewritten whole, and a blank name becomes "Language N" with its
        // number.
        file.EraseSection(i18n::LanguageNamesSection);
        std::vector<TMemIniEntry::Key> names;
        names.reserve(static_cast<size_t>(numLang));
        for (int n = 1; n <= numLang; ++n) {
            const QString name = langNames.Count() >= n ? langNames.Get(n - 1) : QString();
            names.emplace_back(QStringLiteral("Language_%1").arg(n),
                               name.isEmpty() ? QStringLiteral("Language N%1").arg(n) : name);
        }
        file.WriteStrings(i18n::LanguageNamesSection, std::move(names));
        // Keys of the older form begin with the owner window's component name.
        const auto* owner = dynamic_cast<const QObject*>(m_lang.Owner());
        const QString olderPrefix = owner ? owner->objectName() + u'.' : QString();
        for (i18n::SectionWrites& w : writes) {
            const QString section = w.Section;
            // Older-form keys are deleted only from list sections, and only when the owner's
            // objectName is not empty, which makes the prefix longer than the dot.
            const bool dropOlder = w.DropOlderKeys && olderPrefix.size() > 1;
            file.WriteStrings(section, std::move(w.Values));
            if (!dropOlder)
                continue;
            TStringList keys;
            file.ReadSection(section, keys);
            // Keys are deleted from the last to the first.
            for (int k = keys.Count() - 1; k >= 0; --k)
                if (keys.Get(k).startsWith(olderPrefix))
                    file.DeleteKey(section, keys.Get(k));
        }
    } catch (const std::invalid_argument& e) {
        // An invalid_argument from the INI writes is rethrown as ELanguageError.
        throw ELanguageError(QString::fromStdString(e.what()));
    }
    // EightBit is set only after every write has succeeded.
    file.SetEightBit(!utf8);
}

QByteArray TtrTranslationSaver::saveBytes(const QByteArray& existing, const QList<TStringsType>& types, bool extended,
                                          const QString& delimiter)
{
    TtrTranslationIniFile file;
    file.LoadTranslationBytes(existing);
    saveInto(file, types, extended, delimiter);
    // The bytes are produced in UTF-8 or 8-bit according to StoreAsUTF8.
    return file.TranslationBytes(m_lang.StoreAsUTF8());
}

void TtrTranslationSaver::saveFile(const QString& fileName, const QList<TStringsType>& types, bool extended,
                                   const QString& delimiter)
{
    const QByteArray existing = i18n::ReadFileBeforeSave(fileName);
    i18n::WriteTranslationFile(fileName, saveBytes(existing, types, extended, delimiter));
}

int TtrTranslationSaver::SaveList(TStringsType type, QIODevice& stream, const QString& delimiter)
{
    const TStrings* target = m_lang.GetPropListByType(type);
    if (!target)
        return -1;
    // The stream's present text is the base. It is replaced unless DoNotEmptyStream is set, in
    // which case the result is written at the stream's position. The list's count is returned.
    WriteText(stream, saveBytes(i18n::ReadWholeDevice(stream), {type}, false, delimiter), !m_lang.DoNotEmptyStream);
    return target->Count();
}

void TtrTranslationSaver::SaveExtended(QIODevice& stream, const QString& delimiter)
{
    // The extended items are saved over the stream's text, which is always replaced.
    WriteText(stream, saveBytes(i18n::ReadWholeDevice(stream), {}, true, delimiter), true);
}

void TtrTranslationSaver::SaveAll(QIODevice& stream, const QString& delimiter)
{
    // The save starts from empty text, never reading the stream, and the result is written at the
    // stream's position.
    WriteText(stream, saveBytes(QByteArray(), listTypes(), true, delimiter), false);
}

int TtrTranslationSaver::SaveListFile(TStringsType type, const QString& fileName, const QString& delimiter)
{
    const TStrings* target = m_lang.GetPropListByType(type);
    // Without the list, -1 is returned and no file is read or written.
    if (!target)
        return -1;
    saveFile(fileName, {type}, false, delimiter);
    return target->Count();
}

void TtrTranslationSaver::SaveAllFile(const QString& fileName, const QString& delimiter)
{
    // Every present list type and the extended items are saved into the file.
    saveFile(fileName, listTypes(), true, delimiter);
}

void TtrTranslationSaver::SaveExtendedFile(const QString& fileName, const QString& delimiter)
{
    saveFile(fileName, {}, true, delimiter);
}

void TtrTranslationSaver::SaveAllInto(TtrTranslationIniFile& file, const QString& delimiter)
{
    saveInto(file, listTypes(), true, delimiter);
}

void TtrTranslationSaver::SaveBinaryFile(const QString& fileName)
{
    const std::unique_ptr<TTRBFileManager> manager = TTRBFileManager::CreateByName(fileName);
    // Only this component is added to the manager chosen for the file name.
    manager->Add(&m_lang);
    manager->SaveToFile(fileName);
}
