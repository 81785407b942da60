#include "ui/ComponentOwner.h"

void TComponentOwner::InsertComponent(QObject* component)
{
    if (!component || m_components.contains(component))
        return;
    m_components.append(component);
    QObject::connect(component, &QObject::destroyed, &m_guard, [this](QObject* gone) { m_components.removeOne(gone); });
}

void TComponentOwner::RemoveComponent(QObject* component)
{
    if (!component || !m_components.removeOne(component))
        return;
    QObject::disconnect(component, &QObject::destroyed, &m_guard, nullptr);
}

QObject* TComponentOwner::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (QObject* component : m_components) {
        if (QString::compare(component->objectName(), name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

void TComponentOwner::EndLoading()
{
    m_loading = false;
    Loaded();
}
