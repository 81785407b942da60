#include "i18n/StoredTranslation.h"

#include "base/Strings.h"
#include "i18n/TranslationComponent.h"

#include <QFile>

QString StoredTranslationResource(const QString& windowClass)
{
    return QStringLiteral(":/i18n/%1.trdata").arg(windowClass);
}

bool LoadStoredTranslation(TtrCustomLang& lang, const TtrStoredProperties& stored)
{
    lang.SetNumOfLanguages(stored.NumOfLanguages);
    lang.SetActiveLanguage(stored.ActiveLanguage);
    lang.SetLangDispatcher(stored.LangDispatcher);
    lang.SetLangDelim(stored.LangDelim);
    TStringList names(stored.LangNames);
    lang.SetLangNames(&names);
    lang.SetLanguage(stored.Language);

    QFile resource(StoredTranslationResource(lang.GetOwnerClassName()));
    if (!resource.open(QIODevice::ReadOnly))
        return false;
    lang.ReadTranslationData(resource.readAll());
    return true;
}
