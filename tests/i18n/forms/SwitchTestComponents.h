/*
 * Declares QObject types that exist only to give the translation lists paths to walk: sub-objects
 * reached through properties, collections whose items are reached by index, string-list
 * properties, and properties of many value kinds. A TTestGrid owns three columns and a
 * TTestGridProperties sub-object, which in turn holds two more columns and a line list; every
 * column owns a title and a line list of its own. Each owned piece is made in its holder's
 * constructor as a QObject child and is never replaced, because the setters either copy into the
 * existing list or ignore their argument. TTestGrid, TTestField and TTestKinds register with a
 * TComponentOwner when constructed, so their object names can head entry keys such as
 * Kinds.Title.Caption.
 */
#pragma once
// Components the program's windows do not have but the translation lists can address: a grid-like
// component with a collection of columns, a sub-object holding another collection and a string list,
// and columns with a title sub-object and a string list of their own; a data field with a display label.

#include "base/Strings.h"
#include "ui/Collection.h"
#include "ui/ComponentOwner.h"

#include <QObject>
#include <QPointer>
#include <QString>

// A title sub-object reached through a Title property. Its Caption is the only text it publishes.
class TTestTitle : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestTitle")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    using QObject::QObject;
    QString caption;
};

class TTestColumn : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestColumn")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(int Width MEMBER width)
    Q_PROPERTY(TTestTitle* Title READ Title WRITE SetTitle)
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)

public:
    // Each column makes its title and its line list once, as its own QObject children.
    explicit TTestColumn(QObject* parent)
        : QObject(parent), m_title(new TTestTitle(this)), m_lines(new TStringList(this))
    {}
    TTestTitle* Title() const { return m_title; }
    // Ignores its argument, so a property write never replaces the title. A translated caption can
    // only reach the title object that Title returns.
    void SetTitle(TTestTitle*) {}
    TStrings* Lines() const { return m_lines; }
    // Copies the given lines into the column's own list instead of taking the pointer, so the list
    // keeps its parent.
    void SetLines(TStrings* list) { m_lines->Assign(*list); }

    QString caption;
    int width = 0;

private:
    TTestTitle* m_title;
    TStringList* m_lines;
};

class TTestColumns : public TCollection {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestColumns")

public:
    // Makes count columns at once, as children of the collection. No member here adds or removes
    // one afterwards.
    TTestColumns(QObject* parent, int count) : TCollection(parent)
    {
        for (int i = 0; i < count; ++i)
            m_columns << new TTestColumn(this);
    }
    int Count() const override { return static_cast<int>(m_columns.size()); }
    // QList::value yields nullptr for an index out of range. On three columns, for example,
    // Item(3) is null.
    QObject* Item(int index) const override { return m_columns.value(index); }
    TTestColumn* Column(int index) const { return m_columns.value(index); }

private:
    QList<TTestColumn*> m_columns;
};

// The sub-object of a grid: more columns and a list of lines.
class TTestGridProperties : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestGridProperties")
    Q_PROPERTY(TCollection* Columns READ Columns)
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(QString Note MEMBER note)

public:
    // Two columns and an empty line list, both children of this sub-object.
    explicit TTestGridProperties(QObject* parent)
        : QObject(parent), columns(new TTestColumns(this, 2)), lines(new TStringList(this))
    {}
    TCollection* Columns() const { return columns; }
    TStrings* Lines() const { return lines; }
    void SetLines(TStrings* other) { lines->Assign(*other); }

    TTestColumns* columns;
    TStringList* lines;
    QString note;
};

class TTestGrid : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestGrid")
    Q_PROPERTY(TCollection* Columns READ Columns)
    Q_PROPERTY(TTestGridProperties* Properties READ Properties WRITE SetProperties)
    Q_PROPERTY(TTestGridProperties* Unassigned READ Unassigned WRITE SetUnassigned)

public:
    // Parented to the owner only when the owner is a QObject. The owner must not be null, because
    // InsertComponent is called on it.
    TTestGrid(TComponentOwner* owner, const QString& name)
        : QObject(dynamic_cast<QObject*>(owner)),
          columns(new TTestColumns(this, 3)),
          properties(new TTestGridProperties(this))
    {
        setObjectName(name);
        owner->InsertComponent(this);
    }
    TCollection* Columns() const { return columns; }
    TTestGridProperties* Properties() const { return properties; }
    void SetProperties(TTestGridProperties*) {}
    // Reads as null, and its setter ignores writes, so a path through Unassigned ends at a null
    // object.
    TTestGridProperties* Unassigned() const { return nullptr; }
    void SetUnassigned(TTestGridProperties*) {}

    TTestColumns* columns;
    TTestGridProperties* properties;
};

// A data field with a display label.
class TTestField : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestField")
    Q_PROPERTY(QString DisplayLabel MEMBER displayLabel)

public:
    // Registered with its owner like the grid, so an entry can be keyed by its name followed by
    // DisplayLabel.
    TTestField(TComponentOwner* owner, const QString& name) : QObject(dynamic_cast<QObject*>(owner))
    {
        setObjectName(name);
        owner->InsertComponent(this);
    }
    QString displayLabel;
};

// One published property of each kind the extended items convert.
class TTestKinds : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestKinds")
    Q_PROPERTY(int Count MEMBER count)
    Q_PROPERTY(qlonglong Big MEMBER big)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(bool Flag MEMBER flag)
    Q_PROPERTY(TAlign Align MEMBER align)
    Q_PROPERTY(TAnchors Anchors READ Anchors WRITE SetAnchors)
    Q_PROPERTY(QString Text MEMBER text)
    Q_PROPERTY(QChar Letter MEMBER letter)
    Q_PROPERTY(TStrings* Lines READ Lines WRITE SetLines)
    Q_PROPERTY(TTestTitle* Title READ Title WRITE SetTitle)

public:
    enum TAlign { alNone, alTop, alClient };
    // Q_ENUM registers the alignment values with the meta-object, so they can be converted to and
    // from their names.
    Q_ENUM(TAlign)
    enum TAnchor { akLeft = 1, akTop = 2, akRight = 4 };
    // The anchors are bit flags: akLeft together with akRight is 5, and Q_FLAG registers the set
    // with the meta-object.
    Q_DECLARE_FLAGS(TAnchors, TAnchor)
    Q_FLAG(TAnchors)

    TTestKinds(TComponentOwner* owner, const QString& name)
        : QObject(dynamic_cast<QObject*>(owner)), lines(new TStringList(this)), title(new TTestTitle(this))
    {
        setObjectName(name);
        owner->InsertComponent(this);
    }
    TStrings* Lines() const { return lines; }
    void SetLines(TStrings* other) { lines->Assign(*other); }
    TTestTitle* Title() const { return title; }
    void SetTitle(TTestTitle*) {}
    TAnchors Anchors() const { return anchors; }
    void SetAnchors(TAnchors value) { anchors = value; }

    int count = 0;
    qlonglong big = 0;
    double ratio = 0;
    bool flag = false;
    TAlign align = alNone;
    // Default-constructed, so it starts with no anchor set.
    TAnchors anchors;
    QString text;
    QChar letter;
    TStringList* lines;
    TTestTitle* title;
};
