#pragma once
// Small helpers of the translation tests: entries written as field lists, and a window stand-in.

#include "base/Strings.h"
#include "i18n/TranslationComponents.h"
#include "ui/ComponentOwner.h"

#include <QObject>
#include <QString>

#include <initializer_list>

// key D field D ... D with D = U+0001 (or another delimiter).
inline QString Entry(std::initializer_list<QString> fields, QChar delim = QChar(1))
{
    QString entry;
    for (const QString& field : fields)
        entry += field + delim;
    return entry;
}

inline QStringList Lines(const TStrings* list)
{
    return list ? list->ToStringList() : QStringList();
}

// An owner without widgets, with a Windows class name of one of the program's windows.
class TestRtdOwner : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TCalcRtdFrm")
};

// A loaded two-language component ("English", "Russian") of an owner, counting its applications.
class CountingComponent {
public:
    explicit CountingComponent(int activeLanguage = 1)
    {
        owner.BeginLoading();
        lang = new TtrLangLinked(&owner, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        lang->SetActiveLanguage(activeLanguage);
        TStringList names({QStringLiteral("English"), QStringLiteral("Russian")});
        lang->SetLangNames(&names);
        owner.EndLoading();
        lang->FinishLoading();
        lang->SetOnChangeLanguage([this](QObject*) { ++applied; });
    }

    TestRtdOwner owner;
    TtrLangLinked* lang;
    int applied = 0;
};
