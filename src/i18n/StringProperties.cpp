/*
 * Keeps one process-wide set-string hook in a function-local static. Published properties are read
 * and written by name through rtti lookups, and every write passes through that hook.
 */
#include "i18n/StringProperties.h"

namespace {

TSetStringHook& setStringHook()
{
    static TSetStringHook hook;
    return hook;
}

} // namespace

void SetStringHook(TSetStringHook hook)
{
    setStringHook() = std::move(hook);
}

QString HookedString(QObject* object, const QString& property, const QString& text)
{
    // The hook edits a copy, so the caller's text is never changed. For example, a hook that
    // appends "*" returns "Open*" while text stays "Open".
    QString value = text;
    if (const TSetStringHook& hook = setStringHook())
        hook(object, property, value);
    return value;
}

bool HasProperty(const QObject* component, const QString& name, rtti::TypeKinds kinds, const QString& typeName)
{
    if (!component)
        return false;
    const auto prop = rtti::findProp(component, name);
    // All three must hold: the property exists, its kind is in kinds, and its type name matches
    // without regard to case when typeName is given.
    return prop && (kinds & rtti::kind(prop->kind)) &&
           (typeName.isEmpty() || QString::compare(prop->typeName, typeName, Qt::CaseInsensitive) == 0);
}

QString GetStringPropByName(const QObject* component, const QString& name)
{
    const auto prop = component ? rtti::findProp(component, name) : std::nullopt;
    return prop ? GetStringPropValue(component, *prop) : QString();
}

QString GetStringPropValue(const QObject* object, const rtti::PropInfo& prop)
{
    // A null object or a property that cannot be read gives empty text.
    return object && prop.readable() ? prop.meta.read(object).toString() : QString();
}

void SetStringPropByName(QObject* component, const QString& name, const QString& text)
{
    if (const auto prop = component ? rtti::findProp(component, name) : std::nullopt)
        SetStringPropValue(component, *prop, text);
}

void SetStringPropValue(QObject* object, const rtti::PropInfo& prop, const QString& text)
{
    if (!object)
        return;
    const QString value = HookedString(object, prop.name, text);
    // A character property takes the text's first character.
    if (prop.kind == rtti::TypeKind::tkWChar)
        prop.meta.write(object, value.isEmpty() ? QChar() : value.front());
    else
        prop.meta.write(object, value);
}
