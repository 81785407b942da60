#pragma once
// Published properties: the Windows-style properties that the layer's own classes declare, read and
// written by name at run time (the translation components set Caption, Items, Font.Name, Left... this
// way). Only classes that declare their own "DelphiClass" class information publish properties, so Qt's
// own font, width or toolTip are never found. Names compare without regard to case.

#include <QList>
#include <QMetaProperty>
#include <QString>
#include <QVariant>

#include <initializer_list>
#include <optional>

class QObject;

namespace rtti {

// The Windows type kinds, in their Windows order.
enum class TypeKind {
    tkUnknown,
    tkInteger,
    tkChar,
    tkEnumeration,
    tkFloat,
    tkString,
    tkSet,
    tkClass,
    tkMethod,
    tkWChar,
    tkLString,
    tkWString,
    tkVariant,
    tkArray,
    tkRecord,
    tkInterface,
    tkInt64,
    tkDynArray,
    tkUString,
};

// A set of kinds, e.g. kinds({TypeKind::tkUString, TypeKind::tkClass}).
using TypeKinds = unsigned;
constexpr TypeKinds kind(TypeKind k)
{
    return 1u << static_cast<unsigned>(k);
}
constexpr TypeKinds kinds(std::initializer_list<TypeKind> ks)
{
    TypeKinds set = 0;
    for (TypeKind k : ks)
        set |= kind(k);
    return set;
}
// Every kind but tkUnknown and tkMethod: what the translation components list.
constexpr TypeKinds tkProperties = ~(kind(TypeKind::tkUnknown) | kind(TypeKind::tkMethod));
constexpr TypeKinds tkStrings =
    kinds({TypeKind::tkString, TypeKind::tkLString, TypeKind::tkWString, TypeKind::tkUString});

QString typeKindName(TypeKind k); // "tkInteger"...

struct PropInfo {
    QString name;
    TypeKind kind = TypeKind::tkUnknown;
    QString typeName; // Windows name: "string", "Integer", "Boolean", "TFont", "TStrings", enum name...
    QMetaProperty meta;

    bool readable() const { return meta.isReadable(); }
    bool writable() const { return meta.isWritable(); }
};

// The Windows class name of an object or class: the "DelphiClass" information of the most derived class
// that declares one; empty for a pure Qt object.
QString delphiClassName(const QMetaObject* meta);
QString delphiClassName(const QObject* obj);
// True when the class or one of its bases declares the Windows class name (case-insensitive).
bool inheritsFrom(const QObject* obj, const QString& delphiClass);

// The published properties of obj whose kind is in the filter, sorted by name without regard to case.
QList<PropInfo> publishedProps(const QObject* obj, TypeKinds filter = tkProperties);
// The published property of that name (case-insensitive), if any.
std::optional<PropInfo> findProp(const QObject* obj, const QString& name, TypeKinds filter = tkProperties);

// Reads and writes by kind. A read of a missing property or of another kind gives the empty value; a
// write returns false and changes nothing when the property is missing, read-only or of another kind,
// or the value does not convert.
QString readString(const QObject* obj, const QString& name);
bool writeString(QObject* obj, const QString& name, const QString& value);
std::optional<qint64> readInteger(const QObject* obj, const QString& name); // tkInteger, tkInt64
bool writeInteger(QObject* obj, const QString& name, qint64 value);
std::optional<double> readFloat(const QObject* obj, const QString& name);
bool writeFloat(QObject* obj, const QString& name, double value);
// Enumerations by value name ("True", "csDropDownList"); Booleans are "False"/"True".
QString readEnumeration(const QObject* obj, const QString& name);
bool writeEnumeration(QObject* obj, const QString& name, const QString& valueName);
// Sets as element names separated by commas, without brackets ("fsBold,fsItalic").
QString readSet(const QObject* obj, const QString& name);
bool writeSet(QObject* obj, const QString& name, const QString& elementNames);
QObject* readObject(const QObject* obj, const QString& name);
bool writeObject(QObject* obj, const QString& name, QObject* value);

// Follows a dotted path of object properties ("EditLabel.Caption" from edRx gives edRx's EditLabel
// object and "Caption"). Null when a step is missing or holds no object.
QObject* resolvePath(QObject* start, const QString& path, QString* lastName = nullptr);

} // namespace rtti
