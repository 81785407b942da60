// The translation lists rebuilt from a window's live components: a component added, renamed (its
// translations carried over by text) and removed; the skipped cases; the stored texts that follow the
// window's own values, and the components' while the window is designed, each replacement told.

#include "BuildWindow.h"
#include "SwitchTestComponents.h"
#include "ui/Edits.h"

#include <gtest/gtest.h>

namespace {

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

// Counts the notices that a stored text was replaced.
struct DataChanges {
    explicit DataChanges(TtrCustomLang* lang)
    {
        lang->SetOnDFMDataChangedEvent([this, lang](QObject* sender) {
            ++count;
            EXPECT_EQ(sender, lang);
        });
    }
    int count = 0;
};

// The window's font as the Fonts list stores it, in both languages, so that only what a case changes
// differs from what is stored.
void StoreWindowFont(BuildWindow& w)
{
    const QString font = w.Font()->Name();
    w.lang->Fonts()->Assign(QStringList{Entry({"TBuildFrm", font, font})});
}

TEST(BuildList, TheWindowsOwnTextsFollowItsValuesAndEachReplacementIsTold)
{
    // The stored first caption entry (its key's component made when it is not the window), the window's
    // caption and hint, the replacements told and the first entry after the build.
    struct Case {
        const char* what;
        QString stored;
        const char* caption;
        const char* hint;
        int replaced;
        QString first;
    };
    const QString window = Entry({"TBuildFrm", "Window", "Окно"});
    const QString renamed = Entry({"TBuildFrm", "Main window", "Окно"});
    // The first entry names the window only inside its key: no entry of the window's key to replace.
    const QString inside = Entry({"btTBuildFrm", "x", "y"});
    const Case cases[] = {
        {"all as stored", window, "Window", "", 0, window},
        {"a new caption", window, "Main window", "", 1, renamed},
        {"a new caption and a hint", window, "Main window", "Tip", 2, renamed},
        {"no entry of the window's key", inside, "Main window", "", 0, inside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWindow w;
        StoreWindowFont(w);
        if (!c.stored.startsWith(QStringLiteral("TBuildFrm")))
            (new TButton(&w, c.stored.left(c.stored.indexOf(QChar(1))), &w))->SetCaption(QStringLiteral("x"));
        w.lang->Captions()->Assign(QStringList{c.stored});
        w.lang->Hints()->Assign(QStringList{Entry({"TBuildFrm", "", ""})});
        w.SetCaption(QString::fromUtf8(c.caption));
        w.SetHint(QString::fromUtf8(c.hint));
        DataChanges changes(w.lang);
        w.lang->BuildList();
        EXPECT_EQ(changes.count, c.replaced);
        EXPECT_EQ(Lines(w.lang->Captions()).first(), c.first);
        w.lang->BuildList();
        EXPECT_EQ(changes.count, c.replaced) << "built again, nothing more to replace";
    }

    // Without a handler the text is replaced all the same.
    BuildWindow w;
    StoreWindowFont(w);
    w.SetCaption(QStringLiteral("Main window"));
    w.lang->BuildList();
    EXPECT_EQ(Lines(w.lang->Captions()).first(), renamed);
}

TEST(BuildList, TheWindowsFontFollowsItsValueAndTheReplacementIsTold)
{
    BuildWindow w;
    const QString font = w.Font()->Name();
    w.lang->SetActiveLanguage(2);
    w.lang->Fonts()->Assign(QStringList{Entry({"TBuildFrm", font, "Stored font"})});
    DataChanges changes(w.lang);
    w.lang->BuildList();
    EXPECT_EQ(changes.count, 1);
    EXPECT_EQ(Lines(w.lang->Fonts()).first(), Entry({"TBuildFrm", font, font}));
    w.lang->BuildList();
    EXPECT_EQ(changes.count, 1) << "the font as stored";
}

TEST(BuildList, WhileTheWindowIsDesignedAComponentsValueBecomesTheActiveLanguagesText)
{
    struct Case {
        const char* what;
        bool designing;
        int language;
        QString storedEnglish;
        QString storedRussian;
        QString caption;
        int replaced;
        QString entry;
    };
    const Case cases[] = {
        {"not designed", false, 1, "Label", "Метка", "Name", 0, Entry({"Label1", "Label", "Метка"})},
        {"designed, language 1", true, 1, "Label", "Метка", "Name", 1, Entry({"Label1", "Name", "Метка"})},
        {"designed, language 1 empty", true, 1, "", "Метка", "Name", 1, Entry({"Label1", "Name", "Метка"})},
        {"designed, the text as stored", true, 1, "Label", "Метка", "Label", 0, Entry({"Label1", "Label", "Метка"})},
        {"designed, language 2 translated", true, 2, "Label", "Метка", "Имя", 1, Entry({"Label1", "Label", "Имя"})},
        {"designed, language 2 untranslated", true, 2, "Label", "", "Имя", 0, Entry({"Label1", "Label", ""})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWindow w;
        StoreWindowFont(w);
        w.lang->Captions()->Assign(QStringList{Entry({"TBuildFrm", "Window", "Окно"}),
                                               Entry({"Label1", c.storedEnglish, c.storedRussian}),
                                               Entry({"OkBtn", "OK", "Готово"})});
        w.lang->SetActiveLanguage(c.language);
        w.Label1->SetCaption(c.caption);
        w.SetDesigning(c.designing);
        DataChanges changes(w.lang);
        w.lang->BuildList();
        EXPECT_EQ(changes.count, c.replaced);
        EXPECT_TRUE(Lines(w.lang->Captions()).contains(c.entry)) << Lines(w.lang->Captions()).join(u'|').toStdString();
    }
}

TEST(BuildList, ADesignedStringListsTextEqualsItsStoredTextWithoutTheLastLineBreak)
{
    BuildWindow w;
    StoreWindowFont(w);
    auto* grid = new TTestGrid(&w, QStringLiteral("Grid"));
    grid->columns->Column(0)->Lines()->Assign(QStringList{"one", "two"});
    w.lang->Collections()->Assign(QStringList{Entry({"Grid.Columns[0].Lines", "one\r\ntwo", ""})});
    w.SetDesigning(true);
    DataChanges changes(w.lang);
    w.lang->BuildList();
    EXPECT_EQ(changes.count, 0);
    EXPECT_TRUE(Lines(w.lang->Collections()).contains(Entry({"Grid.Columns[0].Lines", "one\r\ntwo", ""})));

    grid->columns->Column(0)->Lines()->Assign(QStringList{"one", "three"});
    w.lang->BuildList();
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(Lines(w.lang->Collections()).contains(Entry({"Grid.Columns[0].Lines", "one\r\nthree\r\n", ""})));
}

} // namespace
