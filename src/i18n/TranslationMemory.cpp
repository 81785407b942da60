/*
 * Gathers, from translation components sharing one base language, a table from each base-language
 * text to its texts in the other languages. OtherLanguages holds every non-base language name
 * seen, in order of first appearance, and each item's Values are indexed in that order.
 * BaseLanguageName is fixed by the first component added. AddtrLang feeds the table once per owner
 * window, from its lists and string-kind extended items. GetTranslation and UpdateTranslation then
 * read or set one text by base value and language name.
 */
#include "i18n/TranslationMemory.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LanguageError.h"
#include "i18n/TranslationComponent.h"
#include "ui/Published.h"

#include <QHash>
#include <QSet>

namespace {

// The texts of count languages, the first of them in field first of the text.
QStringList LanguageTexts(const QString& text, QChar delim, int first, qsizetype count)
{
    // For list entries first is 1, which skips the key: "Button1.Caption|OK|Ok|" with count 2
    // gives "OK" and "Ok". Extended item values start at field 0.
    const i18n::EntryFields fields(text, delim);
    QStringList texts;
    texts.reserve(count);
    for (qsizetype n = 0; n < count; ++n)
        texts << fields[first + static_cast<int>(n)];
    return texts;
}

} // namespace

TtrTranslationMemory::TtrTranslationMemory()
{
    m_translations.Sort(true); // kept in ID order from the first item on
}

TtrTranslationMemory::~TtrTranslationMemory() = default;

void TtrTranslationMemory::Clear()
{
    m_translations.Clear();
    // Sorting is set again after clearing, as in the constructor.
    m_translations.Sort(true);
    m_ownerNames.clear();
}

int TtrTranslationMemory::languageIndex(const QString& name) const
{
    for (qsizetype i = 0; i < OtherLanguages.size(); ++i)
        if (OtherLanguages[i].compare(name, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    return -1;
}

QList<int> TtrTranslationMemory::languageIndexes(const QStringList& names) const
{
    // The memory's languages are looked through once, however many names there are.
    QHash<QString, int> indexes;
    // Filled from the last language down, so for names equal after case folding the lowest index
    // is the one kept. Unknown names map to -1.
    for (qsizetype i = OtherLanguages.size() - 1; i >= 0; --i)
        indexes.insert(OtherLanguages[i].toCaseFolded(), static_cast<int>(i));
    QList<int> result;
    result.reserve(names.size());
    for (const QString& name : names)
        result << indexes.value(name.toCaseFolded(), -1);
    return result;
}

void TtrTranslationMemory::SynchValues(TtrStringsCollectionItem& item) const
{
    // Values only grow, padded with empty texts, so afterwards any index of OtherLanguages is
    // valid.
    while (item.Values.size() < OtherLanguages.size())
        item.Values << QString();
}

void TtrTranslationMemory::store(const QList<int>& indexes, const QStringList& texts)
{
    // The base text (component language 1) is the item's ID.
    TtrStringsCollectionItem& item = m_translations.Add(texts.first());
    // With names English, German, French and OtherLanguages French, German, the indexes are -1, 1,
    // 0: the German text goes to Values[1] and the French to Values[0]. Empty texts never
    // overwrite a stored one.
    SynchValues(item);
    // Language n of the component (from 2) at the place of its name among the other languages.
    for (qsizetype n = 1; n < indexes.size() && n < texts.size(); ++n)
        if (!texts[n].isEmpty() && indexes[n] >= 0)
            item.Values[indexes[n]] = texts[n];
}

void TtrTranslationMemory::AddtrLang(TtrCustomLang& trLang)
{
    if (!trLang.Owner() || trLang.LangNames()->Count() == 0)
        return;
    const QString owner = trLang.GetOwnerClassName();
    // Each owner window is added once, names compared without regard to case.
    if (m_ownerNames.contains(owner, Qt::CaseInsensitive))
        return;
    m_ownerNames << owner;
    m_ownerNames.sort(Qt::CaseInsensitive);
    const QStringList names = trLang.LangNames()->ToStringList();
    if (BaseLanguageName.isEmpty())
        BaseLanguageName = names.first();
    // The base name is compared with exact case, unlike the other language names.
    if (names.first() != BaseLanguageName)
        throw ELanguageError(QStringLiteral("Translation Memory: Base language name differs!"));
    QSet<QString> known;
    for (const QString& name : std::as_const(OtherLanguages))
        known.insert(name.toCaseFolded());
    // New names are appended once each, case ignored, so earlier indexes never move.
    for (qsizetype n = 1; n < names.size(); ++n)
        if (const QString folded = names[n].toCaseFolded(); !known.contains(folded)) {
            known.insert(folded);
            OtherLanguages << names[n];
        }

    for (TStringsType type : AllStringsTypes) {
        if (type == TStringsType::stFonts || type == TStringsType::stCharSets)
            continue;
        if (const TStrings* list = trLang.GetPropListByType(type))
            AddtrLangProperty(*list, trLang);
    }
    const QChar d = trLang.Delim();
    const QList<int> indexes = languageIndexes(names);
    const TtrExtendedItems& items = *trLang.ExtendedTranslations();
    for (int i = 0; i < items.Count(); ++i) {
        const TtrExtendedItem* item = items.ItemAt(i);
        // Only extended items whose property kind includes tkStrings are stored.
        if (!(rtti::kind(item->PropertyType()) & rtti::tkStrings))
            continue;
        store(indexes, LanguageTexts(item->Values(), d, 0, names.size()));
    }
}

void TtrTranslationMemory::AddtrLangProperty(const TStrings& propertyList, const TtrCustomLang& trLang)
{
    const QStringList names = trLang.LangNames()->ToStringList();
    // Called on its own, it stores nothing for a component with another base language and never
    // adds language names.
    if (names.isEmpty() || names.first() != BaseLanguageName)
        return;
    const QChar d = trLang.Delim();
    const QList<int> indexes = languageIndexes(names);
    for (int i = 0; i < propertyList.Count(); ++i)
        store(indexes, LanguageTexts(propertyList.Get(i), d, 1, names.size()));
}

bool TtrTranslationMemory::GetTranslation(const QString& baseValue, const QString& targetLanguageName,
                                          QString& translation) const
{
    // An unknown language returns false without touching translation.
    const int language = languageIndex(targetLanguageName);
    if (language < 0)
        return false;
    translation = baseValue;
    int index = 0;
    if (m_translations.FindID(baseValue, index)) {
        const TtrStringsCollectionItem& item = m_translations.ItemAt(index);
        // A found item with fewer Values than languages keeps the base text. An empty stored text
        // also gives the base text unless EmptyForUntranslated is set. The result is true either
        // way.
        if (language < item.Values.size())
            translation = item.Values[language];
        if (translation.isEmpty() && !EmptyForUntranslated)
            translation = baseValue;
        return true;
    }
    // Not found: the base text, or an empty text with EmptyForUntranslated; the result is false.
    if (EmptyForUntranslated)
        translation.clear();
    return false;
}

int TtrTranslationMemory::UpdateTranslation(const QString& baseValue, const QString& targetLanguageName,
                                            const QString& targetValue)
{
    const int language = languageIndex(targetLanguageName);
    if (language < 0)
        return -1;
    // SynchValues makes the language index valid even for an item stored before that language was
    // known. The returned index is the item's place in ID order.
    TtrStringsCollectionItem& item = m_translations.Add(baseValue);
    SynchValues(item);
    item.Values[language] = targetValue;
    int index = 0;
    m_translations.FindID(baseValue, index);
    return index;
}
