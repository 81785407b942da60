/*
 * Builds the filtered property list of one object once, then only narrows it. Contains and Find
 * scan it in order, comparing names without regard to case, and Intersect removes entries in
 * place.
 */
#include "i18n/PropInfoList.h"

#include <QObject>

#include <stdexcept>

TtrPropInfoList::TtrPropInfoList(const QObject* object, rtti::TypeKinds filter)
{
    if (!object)
        throw std::runtime_error("NIL passed as AObject in TtrPropInfoList.Create!");
    // An object whose class name reads empty is refused just like a null one, before any property
    // is listed.
    if (rtti::delphiClassName(object).isEmpty())
        throw std::runtime_error("AObject.ClassInfo is NIL in TtrPropInfoList.Create!");
    m_list = rtti::publishedProps(object, filter);
}

bool TtrPropInfoList::Contains(const rtti::PropInfo& prop) const
{
    for (const rtti::PropInfo& p : m_list)
        if (p.meta.metaType() == prop.meta.metaType() && QString::compare(p.name, prop.name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

const rtti::PropInfo* TtrPropInfoList::Find(const QString& name) const
{
    for (const rtti::PropInfo& p : m_list)
        if (QString::compare(p.name, name, Qt::CaseInsensitive) == 0)
            return &p;
    return nullptr;
}

void TtrPropInfoList::Delete(int index)
{
    m_list.removeAt(index);
}

void TtrPropInfoList::Intersect(const TtrPropInfoList& other)
{
    // Walks from the end so that Delete, which shifts the later entries down, never skips one. An
    // entry stays only when the other list has one of the same type as well as the same name.
    for (int i = Count() - 1; i >= 0; --i)
        if (!other.Contains(m_list.at(i)))
            Delete(i);
}
