// The tests the applier makes on components: action-linked texts, untranslated owners, pseudo-translations.

#include "i18n/TranslationComponent.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StringProperties.h"
#include "i18n/TestModeInfo.h"

// Only captions and hints can come from an action, and m_overrideActionsValues turns the test off.
// The result is true only when the component and the object read from its Action property both
// have a string property named after the category ("Caption" or "Hint") holding the same value. It
// is false when there is no action or either property is missing.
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

// IndexOf gives a negative index when the owner's class name is absent from m_doNotTranslate, so
// any listed class counts as untranslated.
bool TtrCustomLang::IsOwnerTranslated() const
{
    return m_doNotTranslate->IndexOf(GetOwnerClassName()) < 0;
}

// Field 1 of the entry, the text that follows the key in field 0, is what gets pseudo-translated.
QString TtrCustomLang::GetPseudoTranslation(const QString& entry, QChar delim) const
{
    return pseudoTranslation(i18n::ExtractLangField(entry, delim, 1));
}

QString TtrCustomLang::pseudoTranslation(const QString& firstLanguageText) const
{
    // An empty text or a missing dispatcher yields an empty string. Otherwise the dispatcher's
    // test-mode settings drive PseudoTranslate.
    if (firstLanguageText.isEmpty() || !m_dispatcher)
        return {};
    return PseudoTranslate(*m_dispatcher->TestModeInfo(), firstLanguageText);
}
