#pragma once
// Extended items: values per language that are not texts of the translation lists, such as a control's
// Left or Width that differs between languages. Each item names one published property by a path
// ("cbMod.Left", "edRx.EditLabel.Caption") and carries one value per language as text: text-1 D text-2 D
// ... (D the component's delimiter, no key). The stored form of the values is the binary "ValuesEx":
// FF FE and the text as UTF-16LE.

#include "ui/Collection.h"
#include "ui/Published.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>

class TtrCustomLang;
class TtrExtendedItems;

class TtrExtendedItem : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrExtendedItem")
    Q_PROPERTY(bool IsRoot READ IsRoot)
    Q_PROPERTY(QString Identifier READ Identifier WRITE SetIdentifier)
    Q_PROPERTY(QString Values READ Values WRITE SetValues)

public:
    explicit TtrExtendedItem(TtrExtendedItems* collection);

    // The path as stored; with a related component, its first segment is that component's current name
    // (the owner window's class name for the owner), so that the path follows a rename.
    QString Identifier() const;
    void SetIdentifier(const QString& identifier) { m_identifier = identifier; }
    // The component the path's first segment names, set while the owner window is designed; none at run
    // time, and none once that component is gone.
    QObject* RelComponent() const { return m_relComponent; }
    void SetRelComponent(QObject* component) { m_relComponent = component; }
    QString Values() const { return m_values; }
    void SetValues(const QString& values);
    // The kind of the property the path names, as stored; informative only.
    rtti::TypeKind PropertyType() const { return m_propertyType; }
    void SetPropertyType(rtti::TypeKind kind) { m_propertyType = kind; }
    // The path starts with the owner window's class name and a point.
    bool IsRoot() const;
    // The identifier, or the item class's name when it is empty.
    QString DisplayText() const;
    // Identifier, values and property type (not the related component).
    void CopyInto(TtrExtendedItem& dest) const;

    // Value n (1-based): the text between the (n-1)-th and the n-th delimiter, empty when that
    // delimiter is missing. An empty first value stays empty; it never shifts the others.
    QString LanguageValue(int n, QChar delim) const;
    // The values rebuilt for that many languages: value n is value, the others as LanguageValue reads them.
    void SetLanguageValue(int n, const QString& value, int languages, QChar delim);

    // The stored form: empty for no values, else FF FE and the values as UTF-16LE. Reading drops a leading
    // 4F 04 4E 00; the rest is UTF-16LE only when it begins with FF FE, otherwise 8-bit text in the system
    // code page (whose bytes are kept for a later conversion through each language's charset).
    QByteArray WriteValuesEx() const;
    void ReadValuesEx(const QByteArray& bytes);
    // Whether the stored form is written: for values that are not empty; against the item of the ancestor
    // (the same item of the component of the stored window this one's window derives from) only when they
    // differ from its values, and never when the component uses the inherited data.
    bool HasValuesExData(const TtrExtendedItem* ancestor) const;
    // The bytes of values read as 8-bit text; empty otherwise.
    const QByteArray& EightBitValues() const { return m_eightBitValues; }

private:
    // The translation component whose ExtendedTranslations hold the item; null when none.
    const TtrCustomLang* component() const;

    QString m_identifier;
    QString m_values;
    QByteArray m_eightBitValues;
    rtti::TypeKind m_propertyType = rtti::TypeKind::tkUnknown;
    QPointer<QObject> m_relComponent;
};

// The component's ExtendedTranslations: its items in order.
class TtrExtendedItems : public TCollection {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TtrExtendedItems")

public:
    explicit TtrExtendedItems(TtrCustomLang* owner);

    int Count() const override { return static_cast<int>(m_items.size()); }
    QObject* Item(int index) const override { return ItemAt(index); }
    TtrExtendedItem* ItemAt(int index) const { return m_items.value(index); }
    TtrExtendedItem* Add();
    void Delete(int index);
    void Clear();
    // The first item with that identifier (ASCII letter case ignored); null when none.
    TtrExtendedItem* Find(const QString& identifier) const;
    TtrCustomLang* ReportOwner() const { return m_owner; }

private:
    TtrCustomLang* m_owner;
    QList<TtrExtendedItem*> m_items;
};

// A window's stored extended items: one UTF-8 line each, the path, TAB, the property's type kind
// ("tkInteger"), TAB, the stored values in hexadecimal. A line of another shape is passed over.
void ReadStoredExtendedItems(TtrExtendedItems& items, const QByteArray& text);
QByteArray WriteStoredExtendedItems(const TtrExtendedItems& items);
