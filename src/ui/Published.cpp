/*
 * Lets the layer's own classes expose properties by name at run time through Qt's meta-object
 * system. A class takes part only when its own meta-object carries "DelphiClass" class
 * information. collectPublishedProps walks from the most derived class to its bases, keeps the
 * first declaration of each name, gives each property a TypeKind and a Windows type name, and
 * sorts the list without regard to case. cachedPublishedProps builds that list once per
 * meta-object and filter, behind a mutex. The typed read and write functions call findProp with
 * the filter for their kind, so a property of another kind is simply not found, and then go
 * through QVariant.
 */
#include "ui/Published.h"

#include <QMetaEnum>
#include <QMutex>
#include <QObject>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace rtti {
namespace {

// The class-information key that both marks a class as publishing properties and gives its Windows
// class name.
const char kDelphiClass[] = "DelphiClass";

// The class's own "DelphiClass" information, not one inherited from a base.
QString ownDelphiClass(const QMetaObject* meta)
{
    // indexOfClassInfo also finds entries declared by bases. Both a missing key (-1) and an index
    // below classInfoOffset (a base's entry) give the empty string, so a plain Qt subclass of a
    // published class declares nothing of its own.
    const int index = meta->indexOfClassInfo(kDelphiClass);
    if (index < meta->classInfoOffset())
        return {};
    return QString::fromLatin1(meta->classInfo(index).value());
}

// The flag test comes first, so a flags property becomes tkSet and never tkEnumeration. Bool is
// mapped to tkEnumeration because Windows treats Boolean as an enumeration.
TypeKind kindOf(const QMetaProperty& prop)
{
    if (prop.isFlagType())
        return TypeKind::tkSet;
    if (prop.isEnumType())
        return TypeKind::tkEnumeration;
    const QMetaType type = prop.metaType();
    if (type.flags() & QMetaType::PointerToQObject)
        return TypeKind::tkClass;
    // Integer types of 32 bits or fewer become tkInteger and LongLong becomes tkInt64; Double and
    // Float both become tkFloat. Any other type is tkUnknown, which the default filter
    // tkProperties leaves out.
    switch (type.id()) {
    case QMetaType::QString:
        return TypeKind::tkUString;
    case QMetaType::QChar:
        return TypeKind::tkWChar;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Short:
    case QMetaType::UShort:
        return TypeKind::tkInteger;
    case QMetaType::LongLong:
        return TypeKind::tkInt64;
    case QMetaType::Double:
    case QMetaType::Float:
        return TypeKind::tkFloat;
    case QMetaType::Bool:
        return TypeKind::tkEnumeration;
    default:
        return TypeKind::tkUnknown;
    }
}

// For tkEnumeration and tkSet, a real enum gives its enumerator's name. The only non-enum that
// kindOf sends here is Bool, and it gives "Boolean". For tkClass, the pointee's "DelphiClass" name
// is preferred, so a pointer to a class declaring "TFont" gives "TFont"; without one, the Qt class
// name is used.
QString typeNameOf(const QMetaProperty& prop, TypeKind kind)
{
    switch (kind) {
    case TypeKind::tkUString:
        return QStringLiteral("string");
    case TypeKind::tkWChar:
        return QStringLiteral("Char");
    case TypeKind::tkInteger:
        return QStringLiteral("Integer");
    case TypeKind::tkInt64:
        return QStringLiteral("Int64");
    case TypeKind::tkFloat:
        return QStringLiteral("Double");
    case TypeKind::tkEnumeration:
    case TypeKind::tkSet:
        return prop.isEnumType() ? QString::fromLatin1(prop.enumerator().name()) : QStringLiteral("Boolean");
    case TypeKind::tkClass:
        if (const QMetaObject* meta = prop.metaType().metaObject()) {
            const QString name = delphiClassName(meta);
            return name.isEmpty() ? QString::fromLatin1(meta->className()) : name;
        }
        return {};
    default:
        return QString::fromLatin1(prop.typeName());
    }
}

bool sameName(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

// Case-insensitive key look-up, as the Windows enumeration names are found.
std::optional<int> enumValue(const QMetaEnum& e, const QString& key)
{
    // This is a linear scan, so "csdropdownlist" finds "csDropDownList". If two keys differ only
    // in case, the first one in declaration order wins.
    for (int i = 0; i < e.keyCount(); ++i) {
        if (sameName(QString::fromLatin1(e.key(i)), key))
            return e.value(i);
    }
    return std::nullopt;
}

} // namespace

// The array is indexed by the enum's value, so its order must match TypeKind entry for entry; for
// example, tkSet is 6 and gives "tkSet".
QString typeKindName(TypeKind k)
{
    static const char* const names[] = {
        "tkUnknown", "tkInteger",   "tkChar",  "tkEnumeration", "tkFloat",   "tkString",  "tkSet",
        "tkClass",   "tkMethod",    "tkWChar", "tkLString",     "tkWString", "tkVariant", "tkArray",
        "tkRecord",  "tkInterface", "tkInt64", "tkDynArray",    "tkUString",
    };
    return QString::fromLatin1(names[static_cast<int>(k)]);
}

QString delphiClassName(const QMetaObject* meta)
{
    // The walk goes from the class to its bases and stops at the first declaration. If a class
    // declares "TB" and its base declares "TA", the result is "TB".
    for (; meta; meta = meta->superClass()) {
        const QString name = ownDelphiClass(meta);
        if (!name.isEmpty())
            return name;
    }
    return {};
}

QString delphiClassName(const QObject* obj)
{
    return obj ? delphiClassName(obj->metaObject()) : QString();
}

bool inheritsFrom(const QObject* obj, const QString& delphiClass)
{
    // Unlike delphiClassName, every name along the chain is compared, not only the most derived
    // one, so naming any ancestor matches. A null obj gives false.
    for (const QMetaObject* meta = obj ? obj->metaObject() : nullptr; meta; meta = meta->superClass()) {
        if (sameName(ownDelphiClass(meta), delphiClass))
            return true;
    }
    return false;
}

namespace {

// A class without its own "DelphiClass" is skipped, but the walk goes on past it. Qt bases such as
// QWidget therefore add nothing, while a published base higher up still does. Starting at
// propertyOffset limits each step to that class's own properties. A name is hidden only by an
// exact, case-sensitive match against the properties already kept.
QList<PropInfo> collectPublishedProps(const QMetaObject* mostDerived, TypeKinds filter)
{
    QList<PropInfo> props;
    for (const QMetaObject* meta = mostDerived; meta; meta = meta->superClass()) {
        if (ownDelphiClass(meta).isEmpty())
            continue;
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty prop = meta->property(i);
            const QString name = QString::fromLatin1(prop.name());
            // A derived class's declaration hides the base's.
            if (std::any_of(props.begin(), props.end(), [&](const PropInfo& p) { return p.name == name; }))
                continue;
            const TypeKind k = kindOf(prop);
            if (filter & kind(k))
                props.append(PropInfo{name, k, typeNameOf(prop, k), prop});
        }
    }
    // The stable sort keeps walk order among names that are equal without regard to case. A
    // derived "Caption" therefore stays ahead of a base's "caption", and findProp returns it.
    std::stable_sort(props.begin(), props.end(), [](const PropInfo& a, const PropInfo& b) {
        return QString::compare(a.name, b.name, Qt::CaseInsensitive) < 0;
    });
    return props;
}

// The list depends on the class and the filter only, and the translation components ask for it for
// every entry they apply: it is made once per class and filter.
const QList<PropInfo>& cachedPublishedProps(const QMetaObject* meta, TypeKinds filter)
{
    // The key pairs the meta-object with the filter, so one class asked for with two filters gets
    // two lists. std::map nodes do not move when others are inserted, which is why a returned
    // reference survives later emplace calls.
    static QMutex mutex;
    static std::map<std::pair<const QMetaObject*, TypeKinds>, QList<PropInfo>> lists;
    const QMutexLocker lock(&mutex);
    const auto key = std::make_pair(meta, filter);
    auto found = lists.find(key);
    if (found == lists.end())
        found = lists.emplace(key, collectPublishedProps(meta, filter)).first;
    // Entries are never removed or changed, so the reference stays valid without the lock.
    return found->second;
}

} // namespace

QList<PropInfo> publishedProps(const QObject* obj, TypeKinds filter)
{
    // Returning by value copies the cached list. QList shares its data implicitly, so the copy is
    // cheap.
    return obj ? cachedPublishedProps(obj->metaObject(), filter) : QList<PropInfo>();
}

std::optional<PropInfo> findProp(const QObject* obj, const QString& name, TypeKinds filter)
{
    if (!obj)
        return std::nullopt;
    // The search is linear and case-insensitive over the sorted list, so the first match is the
    // most derived of any names that differ only in case.
    for (const PropInfo& p : cachedPublishedProps(obj->metaObject(), filter)) {
        if (sameName(p.name, name))
            return p;
    }
    return std::nullopt;
}

QString readString(const QObject* obj, const QString& name)
{
    // Of the kinds in tkStrings, kindOf only ever produces tkUString, so only QString properties
    // are found here.
    const auto p = findProp(obj, name, tkStrings);
    return p && p->readable() ? p->meta.read(obj).toString() : QString();
}

bool writeString(QObject* obj, const QString& name, const QString& value)
{
    const auto p = findProp(obj, name, tkStrings);
    return p && p->writable() && p->meta.write(obj, value);
}

std::optional<qint64> readInteger(const QObject* obj, const QString& name)
{
    const auto p = findProp(obj, name, kinds({TypeKind::tkInteger, TypeKind::tkInt64}));
    if (!p || !p->readable())
        return std::nullopt;
    bool ok = false;
    // The ok flag turns a value that will not convert into nullopt rather than 0. UInt and UShort
    // properties are read through the same signed 64-bit path.
    const qint64 value = p->meta.read(obj).toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

bool writeInteger(QObject* obj, const QString& name, qint64 value)
{
    const auto p = findProp(obj, name, kinds({TypeKind::tkInteger, TypeKind::tkInt64}));
    if (!p || !p->writable())
        return false;
    // A tkInteger property accepts only values in int range; for example, 3000000000 is above
    // 2147483647 and is refused before any write. UInt properties are tkInteger too, so they share
    // this limit.
    if (p->kind == TypeKind::tkInteger &&
        (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()))
        return false;
    // QMetaProperty::write converts the qint64 in the variant to the property's own type.
    return p->meta.write(obj, QVariant::fromValue(value));
}

std::optional<double> readFloat(const QObject* obj, const QString& name)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkFloat));
    if (!p || !p->readable())
        return std::nullopt;
    // A value that does not convert reads as 0.0; Float properties come back widened to double.
    return p->meta.read(obj).toDouble();
}

bool writeFloat(QObject* obj, const QString& name, double value)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkFloat));
    return p && p->writable() && p->meta.write(obj, value);
}

QString readEnumeration(const QObject* obj, const QString& name)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkEnumeration));
    if (!p || !p->readable())
        return {};
    const QVariant v = p->meta.read(obj);
    // Only Bool reaches this branch, because kindOf gives tkEnumeration to nothing else that is
    // not an enum.
    if (!p->meta.isEnumType())
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // valueToKey returns null for a value that has no key, which gives an empty string.
    return QString::fromLatin1(p->meta.enumerator().valueToKey(v.toInt()));
}

bool writeEnumeration(QObject* obj, const QString& name, const QString& valueName)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkEnumeration));
    if (!p || !p->writable())
        return false;
    // Booleans accept "true" or "FALSE" in any case, but the text is not trimmed, unlike enum
    // names below.
    if (!p->meta.isEnumType()) {
        if (sameName(valueName, QStringLiteral("True")))
            return p->meta.write(obj, true);
        if (sameName(valueName, QStringLiteral("False")))
            return p->meta.write(obj, false);
        return false;
    }
    const auto value = enumValue(p->meta.enumerator(), valueName.trimmed());
    return value && p->meta.write(obj, *value);
}

QString readSet(const QObject* obj, const QString& name)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkSet));
    if (!p || !p->readable())
        return {};
    const QMetaEnum e = p->meta.enumerator();
    // Each key whose bits are all set is listed, in declaration order. Zero-valued keys are
    // skipped because they would match every value. A multi-bit key is listed as well: with A=1,
    // B=2 and AB=3, the value 3 reads as "A,B,AB".
    const int value = p->meta.read(obj).toInt();
    QStringList names;
    for (int i = 0; i < e.keyCount(); ++i) {
        const int bit = e.value(i);
        if (bit != 0 && (value & bit) == bit)
            names.append(QString::fromLatin1(e.key(i)));
    }
    return names.join(u',');
}

bool writeSet(QObject* obj, const QString& name, const QString& elementNames)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkSet));
    if (!p || !p->writable())
        return false;
    const QMetaEnum e = p->meta.enumerator();
    int value = 0;
    // SkipEmptyParts drops the empty pieces between commas in "a,,b", and an element of spaces
    // only trims to empty and is skipped. One unknown name returns false with nothing written. An
    // empty string writes 0, the empty set.
    for (const QString& element : elementNames.split(u',', Qt::SkipEmptyParts)) {
        const QString key = element.trimmed();
        if (key.isEmpty())
            continue;
        const auto bit = enumValue(e, key);
        if (!bit)
            return false;
        value |= *bit;
    }
    return p->meta.write(obj, value);
}

QObject* readObject(const QObject* obj, const QString& name)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkClass));
    // The variant is unpacked as a QObject pointer; a missing or unreadable property gives null.
    return p && p->readable() ? p->meta.read(obj).value<QObject*>() : nullptr;
}

bool writeObject(QObject* obj, const QString& name, QObject* value)
{
    const auto p = findProp(obj, name, kind(TypeKind::tkClass));
    if (!p || !p->writable())
        return false;
    // The property's class comes from its metatype. A null value is let through so the property
    // can be cleared, while an object whose class does not inherit the expected one is refused.
    const QMetaObject* expected = p->meta.metaType().metaObject();
    if (value && expected && !value->metaObject()->inherits(expected))
        return false;
    QVariant v = QVariant::fromValue(value);
    // The variant is converted to the property's declared pointer type before writing. A failed
    // conversion returns false and writes nothing.
    return v.convert(p->meta.metaType()) && p->meta.write(obj, v);
}

QObject* resolvePath(QObject* start, const QString& path, QString* lastName)
{
    // Every segment except the last is followed with readObject, so "EditLabel.Caption" takes one
    // step. A path without a dot returns start itself and puts the whole path in lastName. A null
    // start, or a step that yields null, ends the walk with null.
    const QStringList segments = path.split(u'.');
    QObject* current = start;
    for (qsizetype i = 0; current && i + 1 < segments.size(); ++i)
        current = readObject(current, segments[i]);
    if (lastName)
        *lastName = segments.last();
    return current;
}

} // namespace rtti
