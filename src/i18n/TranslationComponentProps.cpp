// The translation component's access to published properties by name, and the tests the applier makes
// on components: action-linked texts, untranslated owners, pseudo-translations.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TestModeInfo.h"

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

bool TtrCustomLang::HasProperty(const QObject* component, const QString& name, rtti::TypeKinds kinds,
                                const QString& typeName)
{
    if (!component)
        return false;
    const auto prop = rtti::findProp(component, name);
    return prop && (kinds & rtti::kind(prop->kind)) &&
           (typeName.isEmpty() || QString::compare(prop->typeName, typeName, Qt::CaseInsensitive) == 0);
}

QString TtrCustomLang::GetStringPropByName(const QObject* component, const QString& name)
{
    const auto prop = component ? rtti::findProp(component, name) : std::nullopt;
    return prop ? GetStringPropValue(component, *prop) : QString();
}

QString TtrCustomLang::GetStringPropValue(const QObject* object, const rtti::PropInfo& prop)
{
    return object && prop.readable() ? prop.meta.read(object).toString() : QString();
}

void TtrCustomLang::SetStringPropByName(QObject* component, const QString& name, const QString& text)
{
    if (const auto prop = component ? rtti::findProp(component, name) : std::nullopt)
        SetStringPropValue(component, *prop, text);
}

void TtrCustomLang::SetStringPropValue(QObject* object, const rtti::PropInfo& prop, const QString& text)
{
    if (!object)
        return;
    QString value = text;
    if (const TSetStringHook& hook = setStringHook())
        hook(object, prop.name, value);
    // A character property takes the text's first character.
    if (prop.kind == rtti::TypeKind::tkWChar)
        prop.meta.write(object, value.isEmpty() ? QChar() : value.front());
    else
        prop.meta.write(object, value);
}

bool TtrCustomLang::IsValueFromAction(const QObject* component, TStringsType category) const
{
    if (m_overrideActionsValues || !component ||
        (category != TStringsType::stCaptions && category != TStringsType::stHints))
        return false;
    const QString property = category == TStringsType::stCaptions ? QStringLiteral("Caption") : QStringLiteral("Hint");
    const QObject* action = rtti::readObject(component, QStringLiteral("Action"));
    const auto own = rtti::findProp(component, property, rtti::tkStrings);
    const auto actions = action ? rtti::findProp(action, property, rtti::tkStrings) : std::nullopt;
    return own && actions && GetStringPropValue(component, *own) == GetStringPropValue(action, *actions);
}

bool TtrCustomLang::IsOwnerTranslated() const
{
    return m_doNotTranslate->IndexOf(GetOwnerClassName()) < 0;
}

QString TtrCustomLang::GetPseudoTranslation(const QString& entry, QChar delim) const
{
    const QString text = i18n::ExtractLangField(entry, delim, 1);
    if (text.isEmpty() || !m_dispatcher)
        return {};
    return PseudoTranslate(*m_dispatcher->TestModeInfo(), text);
}
