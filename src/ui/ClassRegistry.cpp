/*
 * Keeps one process-wide table from case-folded class names to meta-objects, plus the names in
 * registration order with their own spelling. The table is filled from LayerClasses on first use,
 * so the layer's classes are present before any other registration or lookup.
 */
#include "ui/ClassRegistry.h"

#include "ui/LayerClasses.h"
#include "ui/Published.h"

#include <QHash>
#include <QMetaObject>

namespace ClassRegistry {
namespace {

struct Registry {
    QHash<QString, const QMetaObject*> byFoldedName;
    QStringList names;

    bool add(const QMetaObject* meta)
    {
        const QString name = meta ? rtti::delphiClassName(meta) : QString();
        if (name.isEmpty())
            return false;
        const QString key = name.toCaseFolded();
        // The first class under a folded name keeps it; a later one differing only in case is
        // refused.
        if (byFoldedName.contains(key))
            return false;
        byFoldedName.insert(key, meta);
        names.append(name);
        return true;
    }
};

Registry& registry()
{
    // A function-local static is initialised once, on the first call.
    static Registry r = [] {
        Registry initial;
        for (const QMetaObject* meta : LayerClasses())
            initial.add(meta);
        return initial;
    }();
    return r;
}

} // namespace

bool RegisterClass(const QMetaObject* meta)
{
    return registry().add(meta);
}

const QMetaObject* GetClass(const QString& delphiName)
{
    return registry().byFoldedName.value(delphiName.toCaseFolded(), nullptr);
}

QStringList ClassNames()
{
    // Sorts a copy, so the stored list stays in registration order.
    QStringList names = registry().names;
    names.sort(Qt::CaseInsensitive);
    return names;
}

} // namespace ClassRegistry
