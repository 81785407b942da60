// The translation lists rebuilt from a window's live components: a component added, renamed (its
// translations carried over by text) and removed; the skipped cases.

#include "../I18nTestSupport.h"
#include "i18n/TranslationComponents.h"
#include "ui/Buttons.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/Menus.h"

#include <gtest/gtest.h>

namespace {

class BuildWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TBuildFrm")

public:
    BuildWindow() : TToolForm(QStringLiteral("BuildFrm"))
    {
        BeginLoading();
        SetCaption(QStringLiteral("Window"));
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label1->SetCaption(QStringLiteral("Label"));
        OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
        OkBtn->SetCaption(QStringLiteral("OK"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        lang->Captions()->Assign(QStringList{Entry({"TBuildFrm", "Window", "Окно"}),
                                             Entry({"Label1", "Label", "Метка"}), Entry({"OkBtn", "OK", "Готово"})});
        EndLoading();
    }

    TtrLangLinked* lang;
    TLabel* Label1;
    TButton* OkBtn;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

QStringList Sorted(const TStrings* list)
{
    QStringList lines = Lines(list);
    lines.sort();
    return lines;
}

TEST(BuildList, FollowsComponentsAddedRenamedAndRemoved)
{
    BuildWindow w;
    auto* added = new TButton(&w, QStringLiteral("btNew"), &w);
    added->SetCaption(QStringLiteral("New"));
    auto* empty = new TButton(&w, QStringLiteral("btEmpty"), &w);
    empty->SetCaption(QString());
    w.lang->BuildList();
    EXPECT_EQ(Sorted(w.lang->Captions()),
              (QStringList{Entry({"Label1", "Label", "Метка"}), Entry({"OkBtn", "OK", "Готово"}),
                           Entry({"TBuildFrm", "Window", "Окно"}), Entry({"btNew", "New", ""})}))
        << "a new component has its text as language 1; an empty caption gets no entry";
    EXPECT_TRUE(Lines(w.lang->Captions()).first().startsWith(QStringLiteral("TBuildFrm")));

    // Renamed: the translations follow the component by its text.
    w.OkBtn->setObjectName(QStringLiteral("btOk"));
    delete w.Label1;
    w.lang->BuildList();
    EXPECT_EQ(Sorted(w.lang->Captions()), (QStringList{Entry({"TBuildFrm", "Window", "Окно"}),
                                                       Entry({"btNew", "New", ""}), Entry({"btOk", "OK", "Готово"})}));

    // In Russian, outside design time the entries keep their texts; the window's own entry takes the
    // window's caption as the active language's text.
    w.lang->SetActiveLanguage(2);
    w.SetCaption(QStringLiteral("Окно программы"));
    w.lang->BuildList();
    EXPECT_EQ(Lines(w.lang->Captions()).first(), Entry({"TBuildFrm", "Window", "Окно программы"}));
    EXPECT_TRUE(Lines(w.lang->Captions()).contains(Entry({"btOk", "OK", "Готово"})));
}

TEST(BuildList, SkippedComponentsAndExcludedProperties)
{
    BuildWindow w;
    auto* edit = new TEdit(&w, QStringLiteral("edName"), &w);
    edit->SetText(QStringLiteral("name"));
    auto* skipped = new TButton(&w, QStringLiteral("btSkip"), &w);
    skipped->SetCaption(QStringLiteral("Skip"));
    TStringList doNot({"btSkip"});
    w.lang->SetDoNotTranslate(&doNot);
    w.lang->BuildList();
    EXPECT_FALSE(Lines(w.lang->Captions()).join(u'|').contains(QStringLiteral("btSkip")));
    EXPECT_TRUE(Lines(w.lang->OtherStrings()).contains(Entry({"edName.Text", "name", ""})));
    EXPECT_FALSE(Lines(w.lang->OtherStrings()).join(u'|').contains(QStringLiteral(".Name")));

    TStringList excluded({"Text"});
    w.lang->SetExcludedProperties(&excluded);
    w.lang->BuildList();
    EXPECT_FALSE(Lines(w.lang->OtherStrings()).join(u'|').contains(QStringLiteral("edName.Text")));
}

} // namespace

#include "BuildListTest.moc"
