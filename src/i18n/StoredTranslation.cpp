/*
 * Builds the resource paths of a window's stored translation data and applies the stored values to
 * a translation component or to the language dispatcher, one setter after another.
 */
#include "i18n/StoredTranslation.h"

#include "base/Strings.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponent.h"
#include "ui/ComponentOwner.h"
#include "ui/Form.h"

#include <QFile>

namespace {

const QStringList StoredLanguageNames{QStringLiteral("English"), QStringLiteral("Russian")};

TtrLangDispatcher* ResolveDispatcher(const TtrCustomLang& lang, const QString& reference)
{
    // A dotted reference such as "MainFrm.trLangDispatcher" is looked up among the global
    // components, and a plain name among the component's owner. With no owner the link stays null,
    // and a component of another type also yields null through qobject_cast.
    QObject* found = reference.contains(u'.') ? FindGlobalComponent(reference)
                     : lang.Owner()           ? lang.Owner()->FindComponent(reference)
                                              : nullptr;
    return qobject_cast<TtrLangDispatcher*>(found);
}

} // namespace

QString StoredTranslationResource(const QString& windowClass)
{
    return QStringLiteral(":/i18n/%1.trdata").arg(windowClass);
}

QString StoredExtendedItemsResource(const QString& windowClass)
{
    return QStringLiteral(":/i18n/%1.trext").arg(windowClass);
}

bool LoadStoredTranslation(TtrCustomLang& lang, const TtrStoredProperties& stored)
{
    lang.SetNumOfLanguages(stored.NumOfLanguages);
    lang.SetActiveLanguage(stored.ActiveLanguage);
    lang.SetLangDispatcher(ResolveDispatcher(lang, stored.LangDispatcher));
    lang.SetLangDelim(stored.LangDelim);
    TStringList names(stored.LangNames);
    lang.SetLangNames(&names);
    lang.SetLanguage(stored.Language);
    lang.ReadForceLangUpdate(stored.ForceLangUpdate);

    QFile extended(StoredExtendedItemsResource(lang.GetOwnerClassName()));
    // The extended items are optional and are read first. A missing .trext leaves them untouched,
    // while a missing .trdata returns false after the properties and any extended items are
    // already set.
    if (extended.open(QIODevice::ReadOnly))
        ReadStoredExtendedItems(*lang.ExtendedTranslations(), extended.readAll());
    QFile resource(StoredTranslationResource(lang.GetOwnerClassName()));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    lang.ReadTranslationData(resource.readAll());
    return true;
}

void LoadStoredDispatcher(TtrLangDispatcher& dispatcher)
{
    dispatcher.SetActiveLanguage(1);
    dispatcher.SetNumOfLanguages(2);
    TStringList names(StoredLanguageNames);
    dispatcher.SetLangNames(&names);
    dispatcher.SetLanguage(QStringLiteral("English"));
}
