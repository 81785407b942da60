#pragma once
// The key of a Collections entry: component "." [sub-object "."] collection "[" index "]" "." property
// ["." sub-property], such as "StatusBar.Panels[3].Text". The applier and the pruning of the list read
// keys with this one grammar; a key of another shape names no collection item.

#include <QString>

#include <optional>

namespace i18n {

struct CollectionKey {
    QString component;
    QString subObject; // empty when the collection is the component's own property
    QString collection;
    int index = 0;
    QString property;
    QString subProperty; // empty when the item's property itself is meant
};

std::optional<CollectionKey> ParseCollectionKey(QStringView key);

} // namespace i18n
