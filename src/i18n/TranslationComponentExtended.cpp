// Extended items: published properties reached by a path, read and written as text by their kind, and
// the values of the active language written on a switch.

#include "i18n/TranslationComponent.h"

#include "base/FloatFormat.h"
#include "base/LocaleFormats.h"
#include "base/NumberParse.h"
#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/StringProperties.h"
#include "ui/ComponentOwner.h"

namespace {

using rtti::TypeKind;

// The object the path segment at the start of rest names on object: the object an object property holds,
// or with "[i]" item i of the collection it holds. Null when it names nothing or no object.
QObject* resolveSegment(const QObject* object, const QString& rest)
{
    // The property name is the text before '[' when there is one. That bracket may belong to a
    // later segment: for "Font.Items[2].X", "Font.Items" names no property, so the fallback below
    // takes "Font".
    const qsizetype bracket = rest.indexOf(u'[');
    auto prop = bracket >= 0 ? rtti::findProp(object, rest.left(bracket)) : std::nullopt;
    if (!prop)
        prop = rtti::findProp(object, rest.section(u'.', 0, 0));
    // Only object-valued properties lead further along a path.
    if (!prop || prop->kind != TypeKind::tkClass)
        return nullptr;
    QObject* held = rtti::readObject(object, prop->name);
    if (auto* collection = qobject_cast<TCollection*>(held)) {
        const qsizetype close = rest.indexOf(u']');
        // A collection named without an index is itself the result.
        if (bracket < 0)
            return collection;
        bool ok = false;
        // A malformed index such as "[x]", or a ']' before the '[', leaves ok false, and the
        // result is null.
        const int index = close > bracket ? rest.mid(bracket + 1, close - bracket - 1).toInt(&ok) : -1;
        return ok ? collection->Item(index) : nullptr;
    }
    return held;
}

// The comma text of a string list or the text of another property, by kind.
QString textOf(const QObject* object, const rtti::PropInfo& prop)
{
    // Both integer kinds go through toLongLong, so they share one text form. Floats use the
    // general format with 15 significant digits under LocaleFormat.
    switch (prop.kind) {
    case TypeKind::tkInteger:
    case TypeKind::tkInt64:
        return QString::number(prop.meta.read(object).toLongLong());
    case TypeKind::tkChar:
    case TypeKind::tkString:
    case TypeKind::tkWChar:
    case TypeKind::tkLString:
    case TypeKind::tkWString:
    case TypeKind::tkUString:
        return GetStringPropValue(object, prop);
    case TypeKind::tkEnumeration:
        return rtti::readEnumeration(object, prop.name);
    case TypeKind::tkFloat:
        return FloatToStrF(prop.meta.read(object).toDouble(), TFloatFormat::General, 15, 0, LocaleFormat);
    case TypeKind::tkSet:
        return rtti::readSet(object, prop.name);
    case TypeKind::tkClass: {
        // An object property gives text only when it holds a string list, as comma text. Any other
        // object yields an empty string, like an unlisted kind.
        const auto* lines = qobject_cast<const TStrings*>(rtti::readObject(object, prop.name));
        return lines ? lines->CommaText() : QString();
    }
    default:
        return {};
    }
}

// The reverse of textOf: value is parsed by the property's kind. Numbers are written only when
// they parse, so bad text leaves the property unchanged.
void writeText(QObject* object, const rtti::PropInfo& prop, const QString& value)
{
    switch (prop.kind) {
    case TypeKind::tkInteger: {
        int number = 0;
        if (TryStrToInt(value, number))
            prop.meta.write(object, number);
        break;
    }
    case TypeKind::tkInt64: {
        bool ok = false;
        // Int64 text is trimmed and read in base 10 by QString's own parser, not by TryStrToInt.
        const qlonglong number = value.trimmed().toLongLong(&ok, 10);
        if (ok)
            prop.meta.write(object, number);
        break;
    }
    case TypeKind::tkChar:
    case TypeKind::tkString:
    case TypeKind::tkWChar:
    case TypeKind::tkLString:
    case TypeKind::tkWString:
    case TypeKind::tkUString:
        SetStringPropValue(object, prop, value);
        break;
    case TypeKind::tkEnumeration:
        rtti::writeEnumeration(object, prop.name, value);
        break;
    case TypeKind::tkFloat: {
        double number = 0;
        // Parsed under the same LocaleFormat that textOf formats with.
        if (TryStrToFloat(value, number, LocaleFormat))
            prop.meta.write(object, number);
        break;
    }
    case TypeKind::tkSet:
        rtti::writeSet(object, prop.name, value);
        break;
    case TypeKind::tkClass:
        if (auto* lines = qobject_cast<TStrings*>(rtti::readObject(object, prop.name))) {
            // The held string list is updated in place. Existing lines are overwritten, further
            // lines are added, and surplus lines are deleted from the end. Lines "a,b,c" with the
            // value "x,y" become "x,y".
            TStringList items;
            items.SetCommaText(value);
            const int count = items.Count();
            for (int k = 0; k < count; ++k) {
                if (k < lines->Count())
                    lines->Put(k, items.Get(k));
                else
                    lines->Add(items.Get(k));
            }
            while (lines->Count() > count)
                lines->Delete(lines->Count() - 1);
        }
        break;
    default:
        break;
    }
}

} // namespace

QObject* TtrCustomLang::GetObjByPath(const QString& path) const
{
    if (!m_owner)
        return nullptr;
    const qsizetype dot = path.indexOf(u'.');
    // A path without a dot names no property, so it yields no object.
    if (dot < 0)
        return nullptr;
    // The owner test includes the dot, so a class name that only begins another component's name
    // does not match.
    QObject* object =
        path.startsWith(GetOwnerClassName() + u'.') ? m_ownerObject : m_owner->FindComponent(path.left(dot));
    QString rest = path.mid(dot + 1);
    // Resolves each segment except the last. For "Grid.Columns[1].Title.Caption" it resolves item
    // 1 of Columns, then Title, leaves "Caption" and returns the Title object.
    for (qsizetype next = rest.indexOf(u'.'); object && next >= 0; next = rest.indexOf(u'.')) {
        object = resolveSegment(object, rest);
        rest = rest.mid(next + 1);
    }
    return object;
}

rtti::TypeKind TtrCustomLang::GetPropTypeByPath(const QString& path) const
{
    const QObject* object = GetObjByPath(path);
    const auto prop = object ? rtti::findProp(object, path.section(u'.', -1)) : std::nullopt;
    if (!prop)
        return TypeKind::tkUnknown;
    // An object property counts only when it holds a string list, the one object kind textOf and
    // writeText convert. Otherwise the result is tkUnknown.
    if (prop->kind == TypeKind::tkClass && !qobject_cast<const TStrings*>(rtti::readObject(object, prop->name)))
        return TypeKind::tkUnknown;
    return prop->kind;
}

QString TtrCustomLang::GetPropValueByPath(const QString& path) const
{
    const QObject* object = GetObjByPath(path);
    const auto prop = object ? rtti::findProp(object, path.section(u'.', -1)) : std::nullopt;
    // Empty for an unresolved path or for a missing or write-only property.
    return prop && prop->readable() ? textOf(object, *prop) : QString();
}

void TtrCustomLang::SetPropValueByPath(const QString& path, const QString& value)
{
    try {
        QObject* object = GetObjByPath(path);
        const auto prop = object ? rtti::findProp(object, path.section(u'.', -1)) : std::nullopt;
        // Read-only properties are skipped without an error.
        if (prop && prop->writable())
            writeText(object, *prop, value);
    } catch (...) {
        // A value that cannot be written leaves the property as it was.
    }
}

void TtrCustomLang::ChangeLangForExtended()
{
    const QChar d = Delim();
    for (int i = 0; i < m_extendedTranslations->Count(); ++i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        // Fallback chain: the active language's own field first. Then, in test mode and for
        // languages after the first, a pseudo-translation of language 1. Then the default
        // language, when the translate type or m_useDefaultLanguage asks for it.
        QString value = item->LanguageValue(m_actLang, d);
        if (value.isEmpty() && testModeActive() && m_actLang > 1)
            value = pseudoTranslation(item->LanguageValue(1, d));
        if (value.isEmpty() && (m_translateType == TTranslateType::ttGetDefault || m_useDefaultLanguage))
            value = item->LanguageValue(m_defaultLanguage, d);
        // An item with still no value leaves its property as it is.
        if (value.isEmpty())
            continue;
        if (m_onExtendedChanging)
            m_onExtendedChanging(this, m_actLang, item, value);
        SetPropValueByPath(item->Identifier(), value);
    }
}

void TtrCustomLang::RefreshExtendedItems()
{
    const QChar d = Delim();
    // Walks backwards because items whose path no longer resolves are deleted.
    for (int i = m_extendedTranslations->Count() - 1; i >= 0; --i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        if (!GetObjByPath(item->Identifier())) {
            m_extendedTranslations->Delete(i);
            continue;
        }
        const QString current = GetPropValueByPath(item->Identifier());
        // The property's current text is stored into the active language's field only when it
        // differs.
        if (current == item->LanguageValue(m_actLang, d))
            continue;
        item->SetLanguageValue(m_actLang, current, m_numLang, d);
    }
}

void TtrCustomLang::relateExtendedItems()
{
    const QString ownerClass = GetOwnerClassName();
    for (int i = m_extendedTranslations->Count() - 1; i >= 0; --i) {
        TtrExtendedItem* item = m_extendedTranslations->ItemAt(i);
        const QString first = item->Identifier().section(u'.', 0, 0);
        // The first path segment names the owner, by its class name, or one of its components. An
        // item naming neither is deleted, and the backward walk keeps deletions from skipping
        // items.
        QObject* related = first == ownerClass ? m_ownerObject : m_owner->FindComponent(first);
        if (related)
            item->SetRelComponent(related);
        else
            m_extendedTranslations->Delete(i);
    }
}
