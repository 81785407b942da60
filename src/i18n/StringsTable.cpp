/*
 * Holds translation rows, each an ID with one value per language, sorted by ID (sort ID 0) or by
 * the value of language m_sortID. Build fills the rows from delimited lines and sorts them. ID
 * lookups use binary search only when the table is sorted by ID.
 */
#include "i18n/StringsTable.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/KeyCompare.h"
#include "i18n/TestModeInfo.h"

#include <algorithm>

void TtrStringsCollection::Clear()
{
    m_items.clear();
}

TtrStringsCollectionItem& TtrStringsCollection::Add()
{
    // Appending a row without an ID keeps the table sorted only when it was empty before. For
    // example, adding to two sorted rows marks the table unsorted.
    m_sorted = m_items.empty() && m_sorted;
    return m_items.emplace_back();
}

TtrStringsCollectionItem& TtrStringsCollection::Add(const QString& textID)
{
    // Outside an ID-sorted table the row is simply appended, and the table counts as unsorted
    // afterwards. In an ID-sorted table an equal key returns the existing row instead of adding a
    // duplicate.
    if (!m_sorted || m_sortID != 0) {
        m_sorted = m_sorted && m_sortID == 0;
        TtrStringsCollectionItem& item = m_items.emplace_back();
        item.ID = textID;
        return item;
    }
    int index = 0;
    if (FindID(textID, index))
        return ItemAt(index);
    auto it = m_items.insert(m_items.begin() + index, TtrStringsCollectionItem{textID, {}});
    return *it;
}

int TtrStringsCollection::GetIDIndex(const QString& textID) const
{
    for (int i = 0; i < Count(); ++i)
        if (i18n::SameKey(m_items[static_cast<size_t>(i)].ID, textID))
            return i;
    return -1;
}

bool TtrStringsCollection::FindID(const QString& textID, int& index) const
{
    // Of keys that occur twice, the first is found.
    const auto place = std::partition_point(m_items.begin(), m_items.end(), [&](const TtrStringsCollectionItem& item) {
        return i18n::CompareKeys(item.ID, textID) < 0;
    });
    // index is set even on a miss, to the place the key would take. For example, looking up "B"
    // among "A" and "C" gives 1 and false.
    index = static_cast<int>(place - m_items.begin());
    return place != m_items.end() && i18n::CompareKeys(place->ID, textID) == 0;
}

QString TtrStringsCollection::text(const TtrStringsCollectionItem& item, int lang0)
{
    return (lang0 >= 0 && lang0 < item.Values.size()) ? item.Values[lang0] : QString();
}

void TtrStringsCollection::Sort(bool forceSort)
{
    if (m_sorted && !forceSort)
        return;
    if (m_sortID == 0) {
        // Each key folded once; plain code-unit order of the folded keys is the key order.
        std::vector<std::pair<QString, size_t>> order;
        order.reserve(m_items.size());
        for (size_t i = 0; i < m_items.size(); ++i)
            order.emplace_back(i18n::AsciiUpperCase(m_items[i].ID), i);
        std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<TtrStringsCollectionItem> sorted;
        sorted.reserve(m_items.size());
        for (const auto& [key, index] : order)
            sorted.push_back(std::move(m_items[index]));
        m_items = std::move(sorted);
    } else {
        // m_sortID counts languages from 1, so sort ID 2 orders the rows by Values[1].
        const int lang0 = m_sortID - 1;
        std::sort(m_items.begin(), m_items.end(), [lang0](const auto& a, const auto& b) {
            return i18n::CompareValues(text(a, lang0), text(b, lang0)) < 0;
        });
    }
    m_sorted = true;
}

QString TtrStringsCollection::GetTranslationByID(const QString& id, int retLang) const
{
    // An unsorted table is searched in order, so that no lookup depends on the table being sorted.
    int index = -1;
    if (!m_sorted || m_sortID != 0)
        index = GetIDIndex(id);
    else if (!FindID(id, index))
        index = -1;
    return index < 0 ? QString() : text(m_items[static_cast<size_t>(index)], retLang - 1);
}

int TtrStringsCollection::FindByLang(const QString& langValue) const
{
    // Only a sort by language value allows a search by value, so sort ID 0 always misses.
    if (m_sortID < 1)
        return -1;
    const int lang0 = m_sortID - 1;
    auto it = std::lower_bound(m_items.begin(), m_items.end(), langValue, [lang0](const auto& item, const QString& v) {
        return i18n::CompareValues(text(item, lang0), v) < 0;
    });
    // lower_bound orders by CompareValues, but the match must be exact, so a value equal only
    // under that comparison counts as missing.
    if (it == m_items.end() || text(*it, lang0) != langValue)
        return -1;
    return static_cast<int>(it - m_items.begin());
}

QString TtrStringsCollection::GetTranslationByLang(const QString& langValue, int retLang,
                                                   const TTestModeInfo* testMode) const
{
    const int index = FindByLang(langValue);
    // An unknown value comes back as itself, whereas GetTranslationByLang2 returns empty text
    // instead.
    if (index < 0)
        return langValue;
    const TtrStringsCollectionItem& item = m_items[static_cast<size_t>(index)];
    QString result = text(item, retLang - 1);
    // Only an empty translation into a language other than the first, with test mode active, is
    // replaced by a pseudo-translation of the first language's text.
    if (result.isEmpty() && retLang > 1 && testMode && testMode->Active())
        result = PseudoTranslate(*testMode, text(item, 0));
    return result;
}

QString TtrStringsCollection::GetTranslationByLang2(const QString& langValue, int retLang) const
{
    const int index = FindByLang(langValue);
    return index < 0 ? QString() : text(m_items[static_cast<size_t>(index)], retLang - 1);
}

void TtrStringsCollection::Build(const TStrings& strings, QChar delim, int numLang, int sortID)
{
    m_items.clear();
    m_items.reserve(static_cast<size_t>(strings.Count()));
    for (int i = 0; i < strings.Count(); ++i) {
        const QString entry = strings.Get(i);
        // Field 0 is the ID and fields 1 to numLang are the values per language. For example,
        // numLang 2 reads three fields.
        const i18n::EntryFields fields(entry, delim);
        TtrStringsCollectionItem& item = m_items.emplace_back();
        item.ID = fields[0];
        item.Values.reserve(numLang);
        for (int n = 1; n <= numLang; ++n)
            item.Values << fields[n];
    }
    m_sortID = sortID;
    m_sorted = false;
    Sort(true);
}
