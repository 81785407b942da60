#pragma once
// What a window's stored form gives its translation component: the stored property values, set in
// their stored order while the component is loading, then the window's stored translation data
// (":/i18n/<WindowClass>.trdata"), read after the window's extended items (":/i18n/<WindowClass>.trext",
// when it has any). The window calls FinishLoading once all its components exist.
// The main window's stored form also gives its language dispatcher its values.

#include <QString>
#include <QStringList>

class TtrCustomLang;
class TtrLangDispatcher;

struct TtrStoredProperties {
    int NumOfLanguages = 2;
    int ActiveLanguage = 1;
    // The dispatcher the component links to, as the stored form names it: a component of its own window,
    // or "FormName.Component" of another window; the secondary windows name the main window's.
    QString LangDispatcher = QStringLiteral("MainFrm.trLangDispatcher");
    int LangDelim = 1;
    QStringList LangNames{QStringLiteral("English"), QStringLiteral("Russian")};
    QString Language = QStringLiteral("English");
    // "trForceLangUpdate": the active language is applied at the end of loading, so that a window whose
    // components carry no designed texts of their own shows the stored ones from the start.
    bool ForceLangUpdate = false;
};

QString StoredTranslationResource(const QString& windowClass);
QString StoredExtendedItemsResource(const QString& windowClass);
// The component must be loading. False (and no list read) when the window has no stored data.
bool LoadStoredTranslation(TtrCustomLang& lang, const TtrStoredProperties& stored);
// The dispatcher must be loading: two languages, "English" and "Russian", English active.
void LoadStoredDispatcher(TtrLangDispatcher& dispatcher);
