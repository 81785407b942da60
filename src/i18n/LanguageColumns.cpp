/*
 * Rearranges a translation component's languages as columns. Every operation first checks its
 * language numbers with CheckLanguageNumber. It then rewrites every padded property list and every
 * extended item's delimited values, and reorders the language names. Finally it works out the
 * active language again and stores count, active number and name through setLanguageCount, before
 * UpdateStrCollections, UpdateCurrentCharset and ChangeLanguage apply the result. Insert grows the
 * component by one language at the end and reuses Move to carry that new last column to its place.
 */
#include "i18n/LanguageColumns.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TextHelpers.h"
#include "i18n/TranslationComponent.h"

namespace {

// Each range check runs before any list is touched. For example, with last = 3 the numbers 1, 2
// and 3 pass, while 0 or 4 throws.
void CheckLanguageNumber(int n, int last)
{
    if (n < 1 || n > last)
        throw ELanguageError(
            QStringLiteral("%1 - is not a valid language number!\rValue must be within [1..%2]!").arg(n).arg(last));
}

} // namespace

void TtrLanguageColumns::eachPaddedList(const std::function<void(TStrings&)>& change)
{
    for (TStringsType type : AllStringsTypes) {
        TStrings* target = m_lang.GetPropListByType(type);
        if (!target)
            continue;
        // Lists are padded before the change, so each entry has a field for every language the
        // column operation indexes.
        m_lang.NormalizeList(target);
        change(*target);
    }
}

void TtrLanguageColumns::Move(int fromIndex, int toIndex)
{
    TtrCustomLang::LanguageCount languages = m_lang.languageCount();
    CheckLanguageNumber(fromIndex, languages.count);
    CheckLanguageNumber(toIndex, languages.count);
    const QChar d = m_lang.Delim();
    eachPaddedList([&](TStrings& target) { i18n::MoveLangColumn(target, fromIndex, toIndex, d); });
    const TtrExtendedItems& items = *m_lang.ExtendedTranslations();
    for (int i = 0; i < items.Count(); ++i) {
        TtrExtendedItem* item = items.ItemAt(i);
        // Missing fields are padded first. The blank field and delimiter put in front shift
        // language n to field n for MoveLangField, and mid(2) strips them again.
        const QString values = i18n::PadFields(item->Values(), d, languages.count);
        item->SetValues(i18n::MoveLangField(QStringLiteral(" ") + d + values, fromIndex, toIndex, d).mid(2));
    }
    TStrings& langNames = *m_lang.LangNames();
    // Missing names get numbered defaults such as "Language N3", so the name list has one entry
    // per language before it is reordered.
    while (langNames.Count() < languages.count)
        langNames.Add(QStringLiteral("Language N%1").arg(langNames.Count() + 1));
    QStringList names = langNames.ToStringList();
    // QStringList::move takes the name out at the old position and puts it in at the new one, just
    // as the columns moved.
    names.move(fromIndex - 1, toIndex - 1);
    langNames.Assign(names);
    // The active language keeps its language.
    if (languages.active == fromIndex)
        languages.active = toIndex;
    else if (fromIndex < languages.active && languages.active <= toIndex)
        --languages.active;
    else if (toIndex <= languages.active && languages.active < fromIndex)
        ++languages.active;
    // The name is read at the adjusted number. For example, moving 1 to 3 with active 2 gives
    // active 1, because language 2 shifted down into place 1.
    languages.name = langNames.Get(languages.active - 1);
    // The count is unchanged here; only the active number and its name are new.
    m_lang.setLanguageCount(languages);
    m_lang.UpdateStrCollections();
    m_lang.UpdateCurrentCharset();
    m_lang.ChangeLanguage();
}

void TtrLanguageColumns::Delete(int index)
{
    TtrCustomLang::LanguageCount languages = m_lang.languageCount();
    CheckLanguageNumber(index, languages.count);
    if (languages.count == 1)
        throw ELanguageError(QStringLiteral("The only language cannot be deleted!"));
    const QChar d = m_lang.Delim();
    eachPaddedList([&](TStrings& target) {
        i18n::DeleteLangColumn(target, index, d);
        // The empty field the deletion leaves at the end goes too.
        target.BeginUpdate();
        // The lists were padded to the old count. An entry that ends with the delimiter and still
        // holds more delimiters than that count loses one character, so each entry is trimmed at
        // most once.
        for (int i = 0; i < target.Count(); ++i) {
            const QString entry = target.Get(i);
            if (entry.endsWith(d) && i18n::CountDelimiters(entry, d) > languages.count)
                target.Put(i, entry.chopped(1));
        }
        target.EndUpdate();
    });
    const TtrExtendedItems& items = *m_lang.ExtendedTranslations();
    // The values are rebuilt field by field, keeping every language but the deleted one, each
    // followed by the delimiter. With ';', 3 languages and index 2, "a;b;c;" becomes "a;c;".
    // Fields past the old count are dropped.
    for (int i = 0; i < items.Count(); ++i) {
        TtrExtendedItem* item = items.ItemAt(i);
        const QString values = item->Values();
        const i18n::EntryFields fields(values, d);
        QString kept;
        for (int n = 1; n <= languages.count; ++n)
            if (n != index) {
                kept += fields.View(n - 1);
                kept += d;
            }
        item->SetValues(kept);
    }
    TStrings& langNames = *m_lang.LangNames();
    // A name list shorter than the deleted number loses no name.
    if (index <= langNames.Count())
        langNames.Delete(index - 1);
    --languages.count;
    // Example: deleting 2 with active 3 gives active 2, and deleting the active language itself
    // gives 1.
    if (languages.active == index)
        languages.active = 1;
    else if (languages.active > index)
        --languages.active;
    // Language is empty when there are fewer names than the active number.
    languages.name = langNames.Count() >= languages.active ? langNames.Get(languages.active - 1) : QString();
    m_lang.setLanguageCount(languages);
    // The default and resource language numbers fall back to 1 only when they exceed the new
    // count.
    if (m_lang.DefaultLanguage() > languages.count)
        m_lang.SetDefaultLanguage(1);
    if (m_lang.ResourceLanguageIndex() > languages.count)
        m_lang.SetResourceLanguageIndex(1);
    m_lang.UpdateStrCollections();
    m_lang.UpdateCurrentCharset();
    m_lang.ChangeLanguage();
}

void TtrLanguageColumns::Insert(int index, const QString& language)
{
    // One past the current count is a valid place, so inserting into 3 languages accepts 1 to 4.
    const int count = m_lang.NumOfLanguages() + 1;
    CheckLanguageNumber(index, count);
    // The new language comes last, then moves to its place.
    m_lang.SetNumOfLanguages(count);
    for (TStringsType type : AllStringsTypes)
        m_lang.NormalizeList(m_lang.GetPropListByType(type));
    // The name goes into the new last slot before Move carries that column to index. Inserting at
    // 4 of 4 moves column 4 onto itself.
    m_lang.LangNames()->Put(count - 1, language);
    Move(count, index);
}
