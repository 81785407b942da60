#pragma once
// The window of the list-building tests: class "TBuildFrm", name "BuildFrm", caption "Window", with a
// loaded two-language component ("English", "Russian"). With its components it also has a label "Label1"
// ("Label") and a button "OkBtn" ("OK") whose captions are stored with their Russian texts; without, the
// component and its lists are all it has.

#include "../I18nTestSupport.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/Labels.h"

class BuildWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TBuildFrm")

public:
    explicit BuildWindow(bool withComponents = true) : TToolForm(QStringLiteral("BuildFrm"))
    {
        BeginLoading();
        SetCaption(QStringLiteral("Window"));
        if (withComponents) {
            Label1 = new TLabel(this, QStringLiteral("Label1"), this);
            Label1->SetCaption(QStringLiteral("Label"));
            OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
            OkBtn->SetCaption(QStringLiteral("OK"));
        }
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        if (withComponents)
            lang->Captions()->Assign(QStringList{Entry({"TBuildFrm", "Window", "Окно"}),
                                                 Entry({"Label1", "Label", "Метка"}),
                                                 Entry({"OkBtn", "OK", "Готово"})});
        EndLoading();
    }

    TtrLangLinked* lang;
    TLabel* Label1 = nullptr;
    TButton* OkBtn = nullptr;

protected:
    void Loaded() override { lang->FinishLoading(); }
};
