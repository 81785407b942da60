/*
 * Keeps the owned components in a list and in step with their lifetimes through destroyed signals
 * received by m_guard. An explicit removal disconnects that signal. Both paths end in TellRemoval,
 * which calls the handlers whose context still lives.
 */
#include "ui/ComponentOwner.h"

void TComponentOwner::InsertComponent(QObject* component)
{
    // Duplicates are ignored, which keeps each component to one destroyed connection.
    if (!component || m_components.contains(component))
        return;
    m_components.append(component);
    // m_guard is the context object, so the connection is dropped when the owner goes and the
    // lambda never runs on a dead owner.
    QObject::connect(component, &QObject::destroyed, &m_guard, [this](QObject* gone) {
        m_components.removeOne(gone);
        TellRemoval(gone);
    });
}

void TComponentOwner::RemoveComponent(QObject* component)
{
    if (!component || !m_components.removeOne(component))
        return;
    // Without this, destroying the component later would report its removal a second time.
    QObject::disconnect(component, &QObject::destroyed, &m_guard, nullptr);
    TellRemoval(component);
}

void TComponentOwner::NotifyRemovals(QObject* context, std::function<void(QObject* removed)> handler)
{
    if (context && handler)
        m_removalListeners.append({context, std::move(handler)});
}

void TComponentOwner::TellRemoval(QObject* component)
{
    // A handler may remove components or listen in turn: it is told from a copy of the listeners.
    const QList<RemovalListener> listeners = m_removalListeners;
    for (const RemovalListener& listener : listeners)
        if (listener.context && listener.context != component)
            listener.handler(component);
    // Listeners whose context has died are dropped only after the calls, and only when a component
    // leaves.
    m_removalListeners.removeIf([](const RemovalListener& listener) { return listener.context.isNull(); });
}

QObject* TComponentOwner::FindComponent(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (QObject* component : m_components) {
        // Searches in creation order, so among duplicate names the earliest wins.
        if (QString::compare(component->objectName(), name, Qt::CaseInsensitive) == 0)
            return component;
    }
    return nullptr;
}

void TComponentOwner::EndLoading()
{
    // The flag is lowered first, so Loaded already sees Loading() as false.
    m_loading = false;
    Loaded();
}
