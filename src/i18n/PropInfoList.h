#pragma once
// The published properties of one object whose kind is in a filter, sorted by name: what the
// translation components list and compare when they look at a class's properties.

#include "ui/Published.h"

#include <QList>

// The property's published name, as its class declares it.
inline QString PropInfoName(const rtti::PropInfo& prop)
{
    return prop.name;
}

class TtrPropInfoList {
public:
    // std::runtime_error for no object, or an object whose class publishes nothing of its own (no
    // Windows class name).
    TtrPropInfoList(const QObject* object, rtti::TypeKinds filter = rtti::tkProperties);

    int Count() const { return static_cast<int>(m_list.size()); }
    const rtti::PropInfo& ItemAt(int index) const { return m_list.at(index); }
    QString GetItemName(int index) const { return PropInfoName(m_list.at(index)); }
    // An entry of the same type and name (letter case ignored).
    bool Contains(const rtti::PropInfo& prop) const;
    // The first entry of that name (letter case ignored); null when none.
    const rtti::PropInfo* Find(const QString& name) const;
    void Delete(int index);
    // Keeps only the entries the other list contains.
    void Intersect(const TtrPropInfoList& other);

private:
    QList<rtti::PropInfo> m_list;
};
