#pragma once
// What a window keeps of the components it owns: every component created with the window as owner, in
// creation order, found by name without regard to case, and the loading state raised while the window's
// stored values are set. A component leaves the list when it is destroyed.

#include <QList>
#include <QObject>
#include <QString>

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

    bool Loading() const { return m_loading; }
    void BeginLoading() { m_loading = true; }
    // Lowers the flag and calls Loaded on the owner.
    void EndLoading();

protected:
    // After the stored values are set; the default does nothing.
    virtual void Loaded() {}

private:
    QList<QObject*> m_components;
    QObject m_guard; // receives the components' destroyed signals and disconnects them with the owner
    bool m_loading = false;
};
