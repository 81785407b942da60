#pragma once
// What a window keeps of the components it owns: every component created with the window as owner, in
// creation order, found by name without regard to case, the loading state raised while the window's
// stored values are set, and the designing state. A component leaves the list when it is removed or destroyed, and the
// owner tells whoever asked to hear of it.

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class TComponentOwner {
public:
    TComponentOwner() = default;
    virtual ~TComponentOwner() = default;
    TComponentOwner(const TComponentOwner&) = delete;
    TComponentOwner& operator=(const TComponentOwner&) = delete;

    // Appends the component (once); its objectName is its name.
    void InsertComponent(QObject* component);
    void RemoveComponent(QObject* component);
    const QList<QObject*>& Components() const { return m_components; }
    int ComponentCount() const { return static_cast<int>(m_components.size()); }
    // The first component with that name, without regard to case; null when none or name is empty.
    QObject* FindComponent(const QString& name) const;

    // The handler hears of every component that leaves the owner while both the owner and context live,
    // after it left the list; context is not told of its own leaving. A component that leaves by being
    // destroyed is told as it is destroyed: only its address and its name may be used then.
    void NotifyRemovals(QObject* context, std::function<void(QObject* removed)> handler);

    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // Lowers the flag and calls Loaded on the owner.
    void EndLoading();

    // The owner is being designed: the values given to its components are the texts to store. The
    // running program designs none of its windows.
    bool Designing() const { return m_designing; }
    void SetDesigning(bool on) { m_designing = on; }

protected:
    // After the stored values are set; the default does nothing.
    virtual void Loaded() {}

private:
    struct RemovalListener {
        QPointer<QObject> context;
        std::function<void(QObject*)> handler;
    };
    void TellRemoval(QObject* component);

    QList<QObject*> m_components;
    QList<RemovalListener> m_removalListeners;
    // Receives the components' destroyed signals and disconnects them with the owner, before the lists
    // above go.
    QObject m_guard;
    bool m_loading = false;
    bool m_designing = false;
};
