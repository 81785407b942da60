#pragma once
// Components for the list-building tests beside those of SwitchTestComponents.h: a form storage, a holder
// of string-list properties of every shape the MultiLines pass tells apart, and a collection whose items
// may hold another object, one of the window's components or not.

#include "SwitchTestComponents.h"
#include "base/Strings.h"
#include "ui/Collection.h"
#include "ui/ComponentOwner.h"

#include <QObject>
#include <QPointer>
#include <QString>

// A component of the window's own, inserted into its owner under its name.
template <class Base> class TTestOwned : public Base {
public:
    TTestOwned(TComponentOwner* owner, const QString& name) : Base(dynamic_cast<QObject*>(owner))
    {
        this->setObjectName(name);
        owner->InsertComponent(this);
    }
};

// The stored properties of a window: never translated.
class TTestFormStorageBase : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TFormStorage")
    Q_PROPERTY(TStrings* StoredProps READ StoredProps WRITE SetStoredProps)

public:
    explicit TTestFormStorageBase(QObject* parent) : QObject(parent), storedProps(new TStringList(this)) {}
    TStrings* StoredProps() const { return storedProps; }
    void SetStoredProps(TStrings* other) { storedProps->Assign(*other); }

    TStringList* storedProps;
};
using TTestFormStorage = TTestOwned<TTestFormStorageBase>;

// Items: a list declared as a list class of its own. Unset: declared a string list, holding none.
// Custom: an object of a class that StringsTypes may list. Fixed: a list that cannot be written.
class TTestListHolderBase : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestListHolder")
    Q_PROPERTY(TStringList* Items READ Items WRITE SetItems)
    Q_PROPERTY(TStrings* Unset READ Unset WRITE SetUnset)
    Q_PROPERTY(TTestTitle* Custom READ Custom WRITE SetCustom)
    Q_PROPERTY(TStrings* Fixed READ Fixed)

public:
    explicit TTestListHolderBase(QObject* parent)
        : QObject(parent), items(new TStringList(this)), custom(new TTestTitle(this)), fixed(new TStringList(this))
    {}
    TStringList* Items() const { return items; }
    void SetItems(TStringList* other) { items->Assign(*other); }
    TStrings* Unset() const { return nullptr; }
    void SetUnset(TStrings*) {}
    TTestTitle* Custom() const { return custom; }
    void SetCustom(TTestTitle*) {}
    TStrings* Fixed() const { return fixed; }

    TStringList* items;
    TTestTitle* custom;
    TStringList* fixed;
};
using TTestListHolder = TTestOwned<TTestListHolderBase>;

// An item with a caption and a link to another object.
class TTestLink : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestLink")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QObject* Link READ Link WRITE SetLink)

public:
    using QObject::QObject;
    QObject* Link() const { return link; }
    void SetLink(QObject* object) { link = object; }

    QString caption;
    QPointer<QObject> link;
};

class TTestLinks : public TCollection {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestLinks")

public:
    TTestLinks(QObject* parent, int count) : TCollection(parent)
    {
        for (int i = 0; i < count; ++i)
            m_links << new TTestLink(this);
    }
    int Count() const override { return static_cast<int>(m_links.size()); }
    QObject* Item(int index) const override { return m_links.value(index); }
    TTestLink* Link(int index) const { return m_links.value(index); }

private:
    QList<TTestLink*> m_links;
};

class TTestLinkListBase : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestLinkList")
    Q_PROPERTY(TCollection* Links READ Links)

public:
    explicit TTestLinkListBase(QObject* parent) : QObject(parent), links(new TTestLinks(this, 2)) {}
    TCollection* Links() const { return links; }

    TTestLinks* links;
};
using TTestLinkList = TTestOwned<TTestLinkListBase>;
