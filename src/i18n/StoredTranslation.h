#pragma once
// What a window's stored form gives its translation component: the stored property values, set in
// their stored order while the component is loading, then the window's stored translation data
// (":/i18n/<WindowClass>.trdata"). The window calls FinishLoading once all its components exist.

#include <QString>
#include <QStringList>

class TtrCustomLang;
class TtrLinkedComponents;

struct TtrStoredProperties {
    int NumOfLanguages = 2;
    int ActiveLanguage = 1;
    TtrLinkedComponents* LangDispatcher = nullptr;
    int LangDelim = 1;
    QStringList LangNames{QStringLiteral("English"), QStringLiteral("Russian")};
    QString Language = QStringLiteral("English");
};

QString StoredTranslationResource(const QString& windowClass);
// The component must be loading. False (and no list read) when the window has no stored data.
bool LoadStoredTranslation(TtrCustomLang& lang, const TtrStoredProperties& stored);
