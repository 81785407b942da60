#pragma once
// Stand-ins for two of the program's windows in the translation file tests: an owner with the window's
// class name and a few named components, and its loaded two-language component ("English", "Russian").

#include "I18nTestSupport.h"
#include "i18n/LangDispatcher.h"

#include <QObject>
#include <QStringList>

#include <memory>

class SettingsStandIn : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TSettingsFrm")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    QString caption;
};

class CalcStandIn : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcFrm")
    Q_PROPERTY(QString Caption MEMBER caption)

public:
    QString caption;
};

template <class Owner, class Lang = TtrLangLinked> class StandInWindow {
public:
    explicit StandInWindow(const QStringList& components = {"btOk", "cbMod", "Grid"},
                           const QStringList& languages = {"English", "Russian"})
    {
        owner.setObjectName(QString::fromLatin1(Owner::staticMetaObject.classInfo(0).value()).mid(1));
        owner.BeginLoading();
        lang = new Lang(&owner, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(int(languages.size()));
        TStringList names(languages);
        lang->SetLangNames(&names);
        owner.EndLoading();
        lang->FinishLoading();
        for (const QString& name : components) {
            auto* component = new QObject(&owner);
            component->setObjectName(name);
            owner.InsertComponent(component);
        }
    }

    Owner owner;
    Lang* lang;
};

using SettingsWindow = StandInWindow<SettingsStandIn>;
using CalcWindow = StandInWindow<CalcStandIn>;

// Two windows on one English-Russian dispatcher: the first knows "Close" in Russian (IDS_1), the second
// holds the same base text untranslated (IDS_7), so only the translation memory can give it.
struct TwoWindowsOnADispatcher {
    TwoWindowsOnADispatcher()
    {
        dispatcher.SetLangNames(&names);
        dispatcher.FinishLoading();
        first.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "Close", "Закрыть"})});
        second.lang->Strings()->Assign(QStringList{Entry({"IDS_7", "Close", ""})});
    }

    TtrLangDispatcher dispatcher{nullptr};
    TStringList names{QStringList{"English", "Russian"}};
    SettingsWindow first;
    CalcWindow second;
};
