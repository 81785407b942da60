#pragma once
// A collection: the numbered items a component keeps under one published property. Each item is an
// object with published properties of its own, so that the translation components can address it by
// its index ("Panels[2].Text").

#include <QObject>

class TCollection : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCollection")
    Q_PROPERTY(int Count READ Count)

public:
    using QObject::QObject;

    virtual int Count() const = 0;
    // The item at index; null outside 0..Count-1.
    virtual QObject* Item(int index) const = 0;
};
