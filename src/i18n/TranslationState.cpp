/*
 * Takes a copy of everything a translation file load may change in a component, and puts it back
 * when the load fails. The constructor copies each list by type, each extended item's identifier,
 * values and property type, the language names and fixed languages, the language, its count and
 * active index, and the UTF-8 flag. Restore writes them back in place. RunLoadBatch takes the
 * copy, runs the steps with FDontChange raised, and restores the copy only when the steps fail.
 */
#include "i18n/TranslationState.h"

#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponent.h"

#include <stdexcept>

TtrLangState::TtrLangState(const TtrCustomLang& lang)
    : m_langNames(lang.m_langNames->ToStringList()),
      m_fixedLanguages(lang.m_fixedLanguages->ToStringList()),
      m_language(lang.m_language),
      m_numLang(lang.m_numLang),
      m_actLang(lang.m_actLang),
      m_storeAsUTF8(lang.m_storeAsUTF8)
{
    // A type the component has no list for leaves its slot as an empty list, and Restore skips
    // that type the same way.
    for (TStringsType type : AllStringsTypes)
        if (const TStrings* l = lang.list(type))
            m_lists[static_cast<size_t>(type)] = l->ToStringList();
    const TtrExtendedItems& items = *lang.m_extendedTranslations;
    for (int i = 0; i < items.Count(); ++i)
        m_extended.push_back(
            {items.ItemAt(i)->Identifier(), items.ItemAt(i)->Values(), items.ItemAt(i)->PropertyType()});
}

void TtrLangState::Restore(TtrCustomLang& lang) const
{
    for (TStringsType type : AllStringsTypes)
        if (TStrings* l = lang.list(type))
            l->Assign(m_lists[static_cast<size_t>(type)]);
    // The items are put back in place: one the load left alone stays the same object, as it was, so that
    // whoever holds it still may.
    TtrExtendedItems& items = *lang.m_extendedTranslations;
    const int count = static_cast<int>(m_extended.size());
    // Surplus items are deleted from the end, so the kept items keep their indices. For example, 5
    // items now and 3 saved deletes index 4, then index 3.
    while (items.Count() > count)
        items.Delete(items.Count() - 1);
    for (int i = 0; i < count; ++i) {
        const ExtendedItem& saved = m_extended[static_cast<size_t>(i)];
        // Missing items are appended, so the item at index i ends up holding the saved item i.
        TtrExtendedItem* item = i < items.Count() ? items.ItemAt(i) : items.Add();
        item->SetIdentifier(saved.identifier);
        // SetValues is called only when the values differ, so an item whose values the load left
        // alone is not set again.
        if (item->Values() != saved.values)
            item->SetValues(saved.values);
        item->SetPropertyType(saved.type);
    }
    lang.m_langNames->Assign(m_langNames);
    lang.m_fixedLanguages->Assign(m_fixedLanguages);
    lang.m_language = m_language;
    lang.m_numLang = m_numLang;
    lang.m_actLang = m_actLang;
    lang.m_storeAsUTF8 = m_storeAsUTF8;
    // Runs after every list and field is back, emptying m_csArray and setting m_tableStale from
    // the restored state.
    lang.m_csArray.clear();
    lang.m_tableStale = true;
}

bool i18n::RunLoadBatch(TtrCustomLang& lang, const std::function<bool()>& steps)
{
    const TtrLangState saved(lang);
    // The caller's FDontChange is kept so that it is put back whether the steps succeed or not.
    const bool dontChange = lang.FDontChange;
    lang.FDontChange = true;
    bool done = false;
    try {
        done = steps();
    } catch (const std::exception&) {
        done = false;
    }
    lang.FDontChange = dontChange;
    if (!done)
        saved.Restore(lang);
    return done;
}
