/*
 * Applies a window's stored translation to the listed components in the active language. Captions
 * and hints come from their own tables first. After that, any other property named as
 * Component.Property in the other strings is set.
 */
#include "mainwin/StoredTexts.h"

#include "base/Strings.h"
#include "i18n/EntryFields.h"
#include "i18n/TranslationComponent.h"
#include "ui/ComponentOwner.h"
#include "ui/Published.h"

void ShowStoredTexts(const TtrCustomLang& lang, const TComponentOwner& owner, const QStringList& components)
{
    const int language = lang.ActiveLanguage();
    for (const QString& name : components) {
        QObject* component = owner.FindComponent(name);
        if (!component)
            continue;
        const QString caption = lang.GetStringValue(lang.Captions(), name, language);
        // An empty caption or hint leaves the component's current text.
        if (!caption.isEmpty())
            rtti::writeString(component, QStringLiteral("Caption"), caption);
        const QString hint = lang.GetStringValue(lang.Hints(), name, language);
        if (!hint.isEmpty())
            rtti::writeString(component, QStringLiteral("Hint"), hint);
    }
    const TStrings& others = *lang.OtherStrings();
    for (int i = 0; i < others.Count(); ++i) {
        const QString entry = others.Get(i);
        const QString key = i18n::ExtractLangField(entry, lang.Delim(), 0);
        const qsizetype dot = key.indexOf(u'.');
        // An entry's first field is the key. Only keys whose component part is in the list are
        // used, compared without regard to case, and the value is the field at the language's
        // index.
        if (dot < 0 || !components.contains(key.left(dot), Qt::CaseInsensitive))
            continue;
        if (QObject* component = owner.FindComponent(key.left(dot)))
            rtti::writeString(component, key.mid(dot + 1), i18n::ExtractLangField(entry, lang.Delim(), language));
    }
}
