// A window being designed: a language switch keeps what the designer set as the texts of the language
// left, a component taken off the window takes its entries with it, and the settings that name components
// or common lists purge the lists at once.

#include "../I18nTestSupport.h"
#include "i18n/ExtendedItems.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Splits an entry's key from its language texts; Keys cuts each line at the first one.
const QChar D(1);

class DesignWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TDesignFrm")

public:
    // Designing is set before loading starts, and the constructor leaves loading open: Finish ends
    // it, so a test can switch languages while the window is still loading. Captions stores
    // entries for the window, Label1 and OkBtn but not OkBtn2, so an OkBtn2 key in Captions shows
    // that the lists were built.
    explicit DesignWindow(bool designing, TtrLangDispatcher* dispatcher = nullptr)
        : TToolForm(QStringLiteral("DesignFrm"))
    {
        SetDesigning(designing);
        BeginLoading();
        SetCaption(QStringLiteral("Window"));
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label1->SetCaption(QStringLiteral("Label"));
        OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
        OkBtn->SetCaption(QStringLiteral("OK"));
        OkBtn2 = new TButton(this, QStringLiteral("OkBtn2"), this);
        OkBtn2->SetCaption(QStringLiteral("OK 2"));
        lang = new TtrLang(this, QStringLiteral("trLang"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        if (dispatcher)
            lang->SetLangDispatcher(dispatcher);
        lang->Captions()->Assign(QStringList{Entry({"TDesignFrm", "Window", "Окно"}),
                                             Entry({"Label1", "Label", "Метка"}), Entry({"OkBtn", "OK", "Да"})});
    }

    // Ends loading: the component finishes its loading.
    void Finish() { EndLoading(); }

    TLabel* Label1;
    TButton* OkBtn;
    TButton* OkBtn2;
    TtrLang* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

// Gives each line's part before the first separator; for the Label1 entry that is "Label1", and a
// line without a separator comes back whole.
QStringList Keys(const TStrings* list)
{
    QStringList keys;
    for (const QString& entry : Lines(list))
        keys << entry.section(D, 0, 0);
    return keys;
}

} // namespace

// Today's designer types a caption, switches to Russian and back: the caption typed is still there.
TEST(DesignTime, ASwitchKeepsWhatTheDesignerSetAsTheLanguageLeft)
{
    // At run time, going back to English restores the stored "Label". Only while designing does
    // the typed caption survive the round trip.
    for (const bool designing : {false, true}) {
        SCOPED_TRACE(designing);
        DesignWindow w(designing);
        w.Finish();
        w.Label1->SetCaption(QStringLiteral("Typed"));
        w.lang->SetActiveLanguage(2);
        EXPECT_EQ(w.Label1->Caption(), "Метка");
        w.lang->SetActiveLanguage(1);
        EXPECT_EQ(w.Label1->Caption(), designing ? "Typed" : "Label");
    }
}

// The lists are built before a switch of a designed window, except while it is loaded without a
// dispatcher (its lists are not read yet).
TEST(DesignTime, TheListsAreBuiltBeforeASwitchOfADesignedWindow)
{
    // built says whether an OkBtn2 key shows up in Captions after the switch. No stored entry has
    // that key, so only a build puts it there.
    const struct {
        const char* what;
        bool designing;
        bool loading;
        bool dispatcher;
        bool built;
    } cases[] = {
        {"run time", false, false, false, false},
        {"designed", true, false, false, true},
        {"designed while loading", true, true, false, false},
        {"designed while loading, with a dispatcher", true, true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A dispatcher with the two language names is made for every case but given to the window
        // only where c.dispatcher is set.
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names({"English", "Russian"});
        dispatcher.SetLangNames(&names);
        DesignWindow w(c.designing, c.dispatcher ? &dispatcher : nullptr);
        if (!c.loading)
            w.Finish();
        w.lang->SetActiveLanguage(2);
        EXPECT_EQ(Keys(w.lang->Captions()).contains("OkBtn2"), c.built);
        // The loading cases switch first and end loading only afterwards, so the switch happens
        // while the window is still loading.
        if (c.loading)
            w.Finish();
    }
}

namespace {

// What each list holds of the component taken off (OkBtn) and of the others, and whether its entries go.
struct ListOfEntries {
    const char* name;
    // Picks the same list out of whichever component the case builds.
    std::function<TStrings*(TtrCustomLang&)> list;
    // removedEntries are OkBtn's entries, which go when the component is taken off. otherEntries
    // stay in every case.
    QStringList removedEntries;
    QStringList otherEntries;
};

// Fills each list of the component and returns the descriptions, so the test can compare every
// list against its own expectation. In OtherStrings, the bare "OkBtn" key with no property path is
// expected to stay. DisplayLabels shows that a list whose first line is empty keeps even an OkBtn
// entry.
std::vector<ListOfEntries> FilledLists(TtrCustomLang& lang)
{
    std::vector<ListOfEntries> lists{
        {"Captions",
         [](TtrCustomLang& l) { return l.Captions(); },
         {Entry({"OkBtn", "OK", "Да"})},
         {Entry({"TDesignFrm", "Window", "Окно"}), Entry({"OkBtn2", "OK", "Да"})}},
        {"Hints",
         [](TtrCustomLang& l) { return l.Hints(); },
         {Entry({"OkBtn", "Go", "Вперёд"})},
         {Entry({"OkBtn2", "Go", "Вперёд"})}},
        {"Fonts",
         [](TtrCustomLang& l) { return l.Fonts(); },
         {Entry({"OkBtn", "Tahoma", "Arial"})},
         {Entry({"OkBtn2", "Tahoma", "Arial"})}},
        {"MultiLines",
         [](TtrCustomLang& l) { return l.MultiLines(); },
         {Entry({"OkBtn.Items", "a", "б"})},
         {Entry({"OkBtn2.Items", "a", "б"})}},
        {"OtherStrings",
         [](TtrCustomLang& l) { return l.OtherStrings(); },
         {Entry({"OkBtn.Text", "a", "б"})},
         {Entry({"OkBtn2.Text", "a", "б"}), Entry({"OkBtn", "not a path", ""})}},
        {"CharSets",
         [](TtrCustomLang& l) { return l.CharSets(); },
         {Entry({"OkBtn", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})},
         {Entry({"OkBtn2", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})}},
        {"Collections",
         [](TtrCustomLang& l) { return l.Collections(); },
         {Entry({"OkBtn.Columns[0].Caption", "a", "б"})},
         {Entry({"OkBtn2.Columns[0].Caption", "a", "б"})}},
        {"SmartExcludeProps",
         [](TtrCustomLang& l) { return l.SmartExcludeProps(); },
         {"OkBtn.Hint"},
         {"OkBtn2.Hint", "!TButton.Hint"}},
        // A list whose first entry is empty is left alone.
        {"DisplayLabels",
         [](TtrCustomLang& l) { return l.DisplayLabels(); },
         {},
         {QString(), Entry({"OkBtn", "Name", "Имя"})}},
    };
    for (const ListOfEntries& l : lists)
        l.list(lang)->Assign(l.otherEntries + l.removedEntries);
    return lists;
}

} // namespace

TEST(DesignTime, AComponentTakenOffTheWindowTakesItsEntriesUnlessRemovalsAreIgnored)
{
    const struct {
        const char* what;
        bool designing;
        bool ignoreRemoval;
        bool destroyed;
        bool entriesGo;
        // Its DoNotTranslate line and its extended item go in every case except "designed,
        // removals ignored". They go even at run time, where the entries themselves stay.
        bool restGoes; // its DoNotTranslate line and its extended items
    } cases[] = {
        {"run time", false, false, false, false, true},
        {"designed", true, false, false, true, true},
        {"designed, destroyed", true, false, true, true, true},
        {"designed, removals ignored", true, true, false, false, false},
        {"run time, removals ignored", false, true, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignWindow w(c.designing);
        w.Finish();
        // Filled after Finish, so loading does not touch the lists before the removal.
        const std::vector<ListOfEntries> lists = FilledLists(*w.lang);
        w.lang->DoNotTranslate()->Assign(QStringList{"OkBtn", "OkBtn2"});
        w.lang->ExtendedTranslations()->Add()->SetIdentifier("OkBtn.Left");
        w.lang->ExtendedTranslations()->Add()->SetIdentifier("OkBtn2.Left");
        w.lang->IgnoreRemoval = c.ignoreRemoval;
        // Deleting the button and removing it from the window are expected to purge the same
        // entries.
        if (c.destroyed) {
            delete w.OkBtn;
        } else {
            w.RemoveComponent(w.OkBtn);
        }
        // Each list's name is streamed into the failure message, so a failing list can be told
        // apart.
        for (const ListOfEntries& l : lists)
            EXPECT_EQ(Lines(l.list(*w.lang)), c.entriesGo ? l.otherEntries : l.otherEntries + l.removedEntries)
                << l.name;
        const QStringList doNotTranslate = c.restGoes ? QStringList{"OkBtn2"} : QStringList{"OkBtn", "OkBtn2"};
        EXPECT_EQ(Lines(w.lang->DoNotTranslate()), doNotTranslate);
        // Of the two extended items, only the one for OkBtn2 is left when the rest goes.
        EXPECT_EQ(w.lang->ExtendedTranslations()->Count(), c.restGoes ? 1 : 2);
    }
}

// Outside loading, DoNotTranslate purges at once, while the window is designed, the entries of the
// components it names: by name, the window by its class name, every component of a class by "!" and the
// class name (with case).
TEST(DesignTime, DoNotTranslatePurgesTheEntriesOfTheComponentsItNames)
{
    // A component's name matches in any case ("label1" takes Label1's entries). A class after "!"
    // must match exactly: "!TBUTTON" purges nothing, while "!TButton" takes both buttons' entries.
    // The window's class name takes its own entries, TDesignFrm.Hint2 included.
    const struct {
        const char* what;
        bool designing;
        bool loading;
        QString line;
        QStringList captions;
        QStringList otherStrings;
    } cases[] = {
        {"a component",
         true,
         false,
         "label1",
         {"TDesignFrm", "OkBtn", "OkBtn2"},
         {"TDesignFrm.Hint2", "OkBtn.Text", "OkBtn2.Text"}},
        {"the window",
         true,
         false,
         "TDesignFrm",
         {"Label1", "OkBtn", "OkBtn2"},
         {"Label1.Text", "OkBtn.Text", "OkBtn2.Text"}},
        {"a class", true, false, "!TButton", {"TDesignFrm", "Label1"}, {"TDesignFrm.Hint2", "Label1.Text"}},
        {"a class in other letters",
         true,
         false,
         "!TBUTTON",
         {"TDesignFrm", "Label1", "OkBtn", "OkBtn2"},
         {"TDesignFrm.Hint2", "Label1.Text", "OkBtn.Text", "OkBtn2.Text"}},
        {"run time",
         false,
         false,
         "Label1",
         {"TDesignFrm", "Label1", "OkBtn", "OkBtn2"},
         {"TDesignFrm.Hint2", "Label1.Text", "OkBtn.Text", "OkBtn2.Text"}},
        {"while loading",
         true,
         true,
         "Label1",
         {"TDesignFrm", "Label1", "OkBtn", "OkBtn2"},
         {"TDesignFrm.Hint2", "Label1.Text", "OkBtn.Text", "OkBtn2.Text"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignWindow w(c.designing);
        w.Finish();
        // These replace the constructor's captions, so every component, OkBtn2 included, starts
        // with an entry.
        w.lang->Captions()->Assign(QStringList{Entry({"TDesignFrm", "Window", ""}), Entry({"Label1", "Label", ""}),
                                               Entry({"OkBtn", "OK", ""}), Entry({"OkBtn2", "OK", ""})});
        w.lang->OtherStrings()->Assign(QStringList{Entry({"TDesignFrm.Hint2", "a", ""}),
                                                   Entry({"Label1.Text", "a", ""}), Entry({"OkBtn.Text", "a", ""}),
                                                   Entry({"OkBtn2.Text", "a", ""})});
        // Loading begins on the component and is never ended here, so the line is stored without
        // purging anything.
        if (c.loading)
            w.lang->BeginLoading();
        TStringList lines({c.line});
        w.lang->SetDoNotTranslate(&lines);
        EXPECT_EQ(Keys(w.lang->Captions()), c.captions);
        EXPECT_EQ(Keys(w.lang->OtherStrings()), c.otherStrings);
        // The line is kept as given, case included, whatever was purged.
        EXPECT_EQ(Lines(w.lang->DoNotTranslate()), QStringList{c.line});
    }
}

// A designer who takes the common strings from the other components keeps no copy of them.
TEST(DesignTime, TakingTheCommonStringsEmptiesTheCommonListsOfADesignedWindow)
{
    // Only the designed case where loUseExtCommonStrings is newly set empties DlgsCaptions and
    // Locales. loUseExtUDStrings alone leaves them filled, and so does setting an option that was
    // already set.
    const struct {
        const char* what;
        bool designing;
        TtrLangOptions before;
        TtrLangOptions after;
        bool emptied;
    } cases[] = {
        {"designed", true, {}, TtrLangOption::loUseExtCommonStrings, true},
        {"designed, both options",
         true,
         {},
         TtrLangOptions(TtrLangOption::loUseExtCommonStrings) | TtrLangOption::loUseExtUDStrings,
         true},
        {"designed, message texts only", true, {}, TtrLangOption::loUseExtUDStrings, false},
        {"run time", false, {}, TtrLangOption::loUseExtCommonStrings, false},
        {"designed, the options unchanged", true, TtrLangOption::loUseExtCommonStrings,
         TtrLangOption::loUseExtCommonStrings, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DesignWindow w(c.designing);
        w.Finish();
        w.lang->SetOptions(c.before);
        // The dialog captions and locales are set under the old options, so any emptying comes
        // from the change to the new ones.
        TStringList dialogs({Entry({"OK", "OK"})});
        w.lang->SetDlgsCaptions(&dialogs);
        w.lang->Locales()->Assign(QStringList{Entry({"Decimal Separator", ","})});
        w.lang->SetOptions(c.after);
        // The new options are stored as given whether or not the lists are emptied.
        EXPECT_EQ(w.lang->Options(), c.after);
        EXPECT_EQ(w.lang->DlgsCaptions()->Count(), c.emptied ? 0 : 1);
        EXPECT_EQ(w.lang->Locales()->Count(), c.emptied ? 0 : 1);
    }
}

#include "DesignTimeTest.moc"
