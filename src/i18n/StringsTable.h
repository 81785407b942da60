#pragma once
// The sorted table of a component's message texts: one item per key with its texts per language,
// ordered by key (SortID 0) or by the text of one language (SortID n), searched by binary search.

#include <QString>
#include <QStringList>

#include <vector>

class TStrings;
class TTestModeInfo;

struct TtrStringsCollectionItem {
    QString ID;
    QStringList Values; // index 0 = language 1
};

class TtrStringsCollection {
public:
    int Count() const { return static_cast<int>(m_items.size()); }
    const TtrStringsCollectionItem& ItemAt(int index) const { return m_items.at(static_cast<size_t>(index)); }
    TtrStringsCollectionItem& ItemAt(int index) { return m_items.at(static_cast<size_t>(index)); }
    void Clear();

    // Appends an empty item; the table is then no longer in order.
    TtrStringsCollectionItem& Add();
    // On a sorted table the item of that key, added at its place when missing; else appended.
    TtrStringsCollectionItem& Add(const QString& textID);

    // First item with that key, in table order; -1 when none.
    int GetIDIndex(const QString& textID) const;
    // Binary search by key: true when found; index is the item or the place the key would take.
    bool FindID(const QString& textID, int& index) const;
    void Sort(bool forceSort);
    bool Sorted() const { return m_sorted; }
    int SortID() const { return m_sortID; }
    void SetSortID(int sortID) { m_sortID = sortID; }

    // Text of language retLang (1-based) of the item with that key; empty when absent.
    QString GetTranslationByID(const QString& id, int retLang) const;
    // Text of language retLang of the item whose text of language SortID is langValue;
    // langValue itself (resp. empty, for the second form) when absent. In an active test mode, an empty
    // text of a language above the first is the pseudo-translation of the item's first-language text
    // (the first form only).
    QString GetTranslationByLang(const QString& langValue, int retLang, const TTestModeInfo* testMode = nullptr) const;
    QString GetTranslationByLang2(const QString& langValue, int retLang) const;

    // Refills the table from the entries of a Strings list: key, then numLang fields (missing ones
    // empty), then sorts by sortID.
    void Build(const TStrings& strings, QChar delim, int numLang, int sortID);

private:
    static QString text(const TtrStringsCollectionItem& item, int lang0);
    int FindByLang(const QString& langValue) const;

    std::vector<TtrStringsCollectionItem> m_items;
    bool m_sorted = false;
    int m_sortID = 0;
};
