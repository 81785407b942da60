// Excluded properties and components, the list setters, and the list operations that follow a window's
// components: deleting an entry, purging entries that no longer resolve, renaming.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "i18n/ExtendedItems.h"
#include "support/PrintQt.h"
#include "ui/Buttons.h"
#include "ui/DialogComponents.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

namespace {

class ExclusionWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TExclFrm")

public:
    ExclusionWindow() : TToolForm(QStringLiteral("ExclFrm"))
    {
        // Loading starts before any component exists, so the lists assigned below are not checked
        // against exclusions until Finish ends loading and Loaded hands over to
        // lang->FinishLoading.
        BeginLoading();
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
        SaveDlg = new TSaveDialog(this, QStringLiteral("SaveDlg"), this);
        OpenDlg = new TOpenDialog(this, QStringLiteral("OpenDlg"), this);
        // The Grid is built with an owner and a name only; the MultiLines and Collections keys
        // below reach into its Properties and Columns.
        Grid = new TTestGrid(this, QStringLiteral("Grid"));
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        // With two languages each Entry holds a key followed by an English and a Russian value.
        lang->SetNumOfLanguages(2);
        // The window's own entries are keyed by its class name "TExclFrm", not by its object name
        // "ExclFrm".
        lang->Captions()->Assign(QStringList{Entry({"TExclFrm", "Window", "Окно"}), Entry({"Label1", "Label", "Метка"}),
                                             Entry({"OkBtn", "OK", "Да"})});
        lang->Hints()->Assign(QStringList{Entry({"OkBtn", "Confirm", "Подтвердить"})});
        lang->DisplayLabels()->Assign(QStringList{Entry({"Label1", "Name", "Имя"})});
        lang->Fonts()->Assign(QStringList{Entry({"TExclFrm", "Tahoma", "Tahoma"})});
        lang->CharSets()->Assign(QStringList{Entry({"TExclFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
        lang->MultiLines()->Assign(QStringList{Entry({"Grid.Properties.Lines", "a", "б"})});
        lang->OtherStrings()->Assign(QStringList{Entry({"SaveDlg.Filter", "Text|*.txt", "Текст|*.txt"}),
                                                 Entry({"SaveDlg.Title", "Save", "Сохранить"}),
                                                 Entry({"OpenDlg.Filter", "Text|*.txt", "Текст|*.txt"})});
        // Collection keys run component, collection, item index, item property, so "Width" or
        // "Caption" exclusions can hit a single item's entry.
        lang->Collections()->Assign(QStringList{Entry({"Grid.Columns[0].Caption", "First", "Первый"}),
                                                Entry({"Grid.Columns[1].Width", "10", "20"})});
    }

    // Ends loading: the exclusions apply.
    void Finish() { EndLoading(); }

    // Ends loading with these properties excluded beside the default ones, and these smart exclusions.
    void Finish(const QStringList& excluded, const QStringList& smart)
    {
        // The given names go in front of the current ExcludedProperties, so the defaults such as
        // FileName stay in the list the setter receives.
        TStringList all(excluded + Lines(lang->ExcludedProperties()));
        lang->SetExcludedProperties(&all);
        TStringList smartList(smart);
        // Smart exclusions take component paths such as "Label1.Caption" or class paths such as
        // "!TSaveDialog.Filter", and they are set before loading ends so the purge at EndLoading
        // sees both lists.
        lang->SetSmartExcludeProps(&smartList);
        Finish();
    }

    TLabel* Label1;
    TButton* OkBtn;
    TSaveDialog* SaveDlg;
    TOpenDialog* OpenDlg;
    TTestGrid* Grid;
    TtrLangLinked* lang;

protected:
    // Loaded is the override reached when loading ends; forwarding to FinishLoading is what lets
    // lang drop the excluded entries from its lists.
    void Loaded() override { lang->FinishLoading(); }
};

// Returns each entry's key, the text before the first QChar(1), in list order; a line without that
// character yields the whole line, and an empty list gives an empty QStringList, so expectations
// can compare against {}.
QStringList Keys(const TStrings* list)
{
    QStringList keys;
    for (const QString& entry : Lines(list))
        keys << entry.section(QChar(1), 0, 0);
    return keys;
}

} // namespace

TEST(Exclusions, ExcludedPropertiesAndComponentPaths)
{
    struct {
        const char* name;
        QStringList excluded;
        // A smart path removes only the named component's entry: "Label1.Caption" takes Label1 but
        // leaves OkBtn, and "SaveDlg.Filter" leaves OpenDlg.Filter; "!TOpenDialog.Title" removes
        // nothing, as only SaveDlg has a Title entry.
        QStringList smart;
        // Expected surviving keys for each list, in list order; an empty list means every entry of
        // that kind went. "Font" empties both fonts and charsets, while "Charset" empties charsets
        // alone.
        QStringList captions, hints, fonts, charsets, multiLines, otherStrings, collections;
    } cases[] = {
        {"defaults",
         {},
         {},
         {"TExclFrm", "Label1", "OkBtn"},
         {"OkBtn"},
         {"TExclFrm"},
         {"TExclFrm"},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Filter", "SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
        // Excluding Caption also takes the collection items' captions.
        {"whole lists",
         {"Caption", "Hint"},
         {},
         {},
         {},
         {"TExclFrm"},
         {"TExclFrm"},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Filter", "SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[1].Width"}},
        {"fonts and charsets",
         {"Font"},
         {},
         {"TExclFrm", "Label1", "OkBtn"},
         {"OkBtn"},
         {},
         {},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Filter", "SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
        {"charsets alone",
         {"Charset"},
         {},
         {"TExclFrm", "Label1", "OkBtn"},
         {"OkBtn"},
         {"TExclFrm"},
         {},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Filter", "SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
        // A property name excludes the paths it is a dotted part of.
        {"dotted part",
         {"Filter", "Properties", "Width"},
         {},
         {"TExclFrm", "Label1", "OkBtn"},
         {"OkBtn"},
         {"TExclFrm"},
         {"TExclFrm"},
         {},
         {"SaveDlg.Title"},
         {"Grid.Columns[0].Caption"}},
        {"component path",
         {},
         {"SaveDlg.Filter", "Label1.Caption"},
         {"TExclFrm", "OkBtn"},
         {"OkBtn"},
         {"TExclFrm"},
         {"TExclFrm"},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
        // "!" and a class name: every component of that class.
        {"class path",
         {},
         {"!TSaveDialog.Filter", "!TOpenDialog.Title"},
         {"TExclFrm", "Label1", "OkBtn"},
         {"OkBtn"},
         {"TExclFrm"},
         {"TExclFrm"},
         {"Grid.Properties.Lines"},
         {"SaveDlg.Title", "OpenDlg.Filter"},
         {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh window per case, so one case's exclusions never carry into the next.
        ExclusionWindow window;
        window.Finish(c.excluded, c.smart);
        const TtrLangLinked& lang = *window.lang;
        EXPECT_EQ(Keys(lang.Captions()), c.captions);
        EXPECT_EQ(Keys(lang.Hints()), c.hints);
        // No case names DisplayLabel, and excluding Caption leaves this list alone, so Label1's
        // entry survives in each.
        EXPECT_EQ(Keys(lang.DisplayLabels()), QStringList{"Label1"}) << "the property tested is DisplayLabel";
        EXPECT_EQ(Keys(lang.Fonts()), c.fonts);
        EXPECT_EQ(Keys(lang.CharSets()), c.charsets);
        EXPECT_EQ(Keys(lang.MultiLines()), c.multiLines);
        EXPECT_EQ(Keys(lang.OtherStrings()), c.otherStrings);
        EXPECT_EQ(Keys(lang.Collections()), c.collections);
    }
}

// A collection's stored entries go by the collection (the key's second field) or by the items' property
// (its fourth), each as a name, a component path or a class path.
TEST(Exclusions, ACollectionsEntriesGoByTheCollectionOrTheItemsProperty)
{
    const struct {
        const char* name;
        QStringList excluded;
        QStringList smart;
        // "Columns" by name, by "Grid.Columns" or by "!TTestGrid.Columns" empties the list;
        // "Grid.Width" matches the items' property through the component's path and takes only
        // Columns[1].Width; "Grid.Rows" names another collection and takes nothing.
        QStringList collections;
    } cases[] = {
        {"the collection by name", {"Columns"}, {}, {}},
        {"the collection by its path", {}, {"Grid.Columns"}, {}},
        {"the collection by its class path", {}, {"!TTestGrid.Columns"}, {}},
        {"the items' property by the component's path", {}, {"Grid.Width"}, {"Grid.Columns[0].Caption"}},
        {"another collection's path", {}, {"Grid.Rows"}, {"Grid.Columns[0].Caption", "Grid.Columns[1].Width"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExclusionWindow window;
        window.Finish(c.excluded, c.smart);
        EXPECT_EQ(Keys(window.lang->Collections()), c.collections);
    }
}

TEST(Exclusions, NameIsAlwaysExcludedAsAWholePath)
{
    ExclusionWindow window;
    window.Finish();
    const TtrLangLinked& lang = *window.lang;
    // Name is matched with its exact case and only as the whole path, so "name" and
    // "Properties.Name" are not excluded.
    EXPECT_TRUE(lang.IsPropertyExcluded("Label1", "Name"));
    EXPECT_FALSE(lang.IsPropertyExcluded("Label1", "name"));
    EXPECT_FALSE(lang.IsPropertyExcluded("Grid", "Properties.Name"));
    EXPECT_TRUE(lang.IsPropertyExcluded("SaveDlg", "FileName")) << "a default exclusion";
    EXPECT_TRUE(lang.IsPropertyExcluded("Grid", "Columns.filename")) << "parts compare without case";
}

// Loading is over once Finish returns, so the setter purges at once. The new list holds only
// "Title", and SaveDlg.Title goes while both Filter entries stay.
TEST(Exclusions, OutsideLoadingANewExclusionPurgesAtOnce)
{
    ExclusionWindow window;
    window.Finish();
    TStringList excluded({"Title"});
    window.lang->SetExcludedProperties(&excluded);
    EXPECT_EQ(Keys(window.lang->OtherStrings()), (QStringList{"SaveDlg.Filter", "OpenDlg.Filter"}));
}

// Each list setter applies only its own list to the components: the captions and hints are
// overwritten by hand to spot which list was applied.
TEST(ListSetters, AnAssignedListIsAppliedAlone)
{
    ExclusionWindow window;
    window.Finish();
    TtrLangLinked& lang = *window.lang;
    // Language 2 makes the Russian values the ones a setter writes.
    lang.SetActiveLanguage(2);
    window.Label1->SetCaption("shown");
    window.OkBtn->SetHint("shown");

    TStringList hints({Entry({"OkBtn", "Confirm", "Проверить"})});
    lang.SetHints(&hints);
    EXPECT_EQ(window.OkBtn->Hint(), "Проверить");
    EXPECT_EQ(window.Label1->Caption(), "shown") << "the other lists are not applied";

    TStringList strings({Entry({"IDS_1", "one", "один"})});
    // The strings list feeds GetTextOrDefault and touches no component.
    lang.SetStrings(&strings);
    EXPECT_EQ(window.Label1->Caption(), "shown");
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "один");

    // A copy of the current captions, passed back, re-applies them, so Label1 shows its Russian
    // caption again.
    TStringList captions(Lines(lang.Captions()));
    lang.SetCaptions(&captions);
    EXPECT_EQ(window.Label1->Caption(), "Метка");
    lang.SetCaptions(lang.Captions()); // its own list: nothing
}

// Purging keeps an entry whose key names a property of its list's kind: of the window (by its name or its
// class name) or of a component; an entry naming no such property, or one of another kind, goes.
TEST(ListOperations, PurgingKeepsOnlyEntriesNamingAPropertyOfTheirKind)
{
    const struct {
        TStringsType type;
        QString entry;
        bool kept;
    } cases[] = {
        {TStringsType::stCaptions, Entry({"ExclFrm", "x", "y"}), true}, // the window by its name
        {TStringsType::stHints, Entry({"TExclFrm", "x", "y"}), true},   // the window by its class name
        {TStringsType::stCaptions, QStringLiteral("Label1"), true},     // a key alone
        {TStringsType::stFonts, Entry({"Grid", "x", "y"}), false},      // no font
        {TStringsType::stOtherStrings, Entry({"Grid.Unassigned.Note", "x", "y"}), false},
        {TStringsType::stOtherStrings, Entry({"Grid.Columns", "x", "y"}), false}, // an object is no text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry.toStdString());
        ExclusionWindow window;
        window.Finish();
        TStrings* list = window.lang->GetPropListByType(c.type);
        // Clearing the list leaves the single entry alone in it, so the result shows that entry's
        // fate only.
        list->Clear();
        list->Add(c.entry);
        window.lang->PurgeInvalidEntries();
        EXPECT_EQ(Lines(list), c.kept ? QStringList{c.entry} : QStringList{});
    }
}

TEST(ListOperations, DeleteEntryPurgeAndRename)
{
    ExclusionWindow window;
    window.Finish();
    TtrLangLinked& lang = *window.lang;

    // Only SaveDlg's Filter entry goes; the same property on OpenDlg stays.
    lang.DeleteEntry(lang.OtherStrings(), "SaveDlg", TStringsType::stOtherStrings, "Filter");
    EXPECT_EQ(Keys(lang.OtherStrings()), (QStringList{"SaveDlg.Title", "OpenDlg.Filter"}));
    // Naming the collection removes its entries for every item index and item property.
    lang.DeleteEntry(lang.Collections(), "Grid", TStringsType::stCollections, "Columns");
    EXPECT_TRUE(Keys(lang.Collections()).isEmpty()) << "every entry of the collection";
    // An empty property removes the entry keyed by the component alone.
    lang.DeleteEntry(lang.Captions(), "Label1", TStringsType::stCaptions, QString());
    EXPECT_EQ(Keys(lang.Captions()), (QStringList{"TExclFrm", "OkBtn"}));

    lang.Captions()->Add(Entry({"Gone", "x", "y"}));
    lang.Hints()->Add(Entry({"Label1", "x", "y"}));
    lang.OtherStrings()->Add(Entry({"SaveDlg.Nothing", "x", "y"}));
    lang.OtherStrings()->Add(Entry({"Grid.Properties.Note", "x", "y"}));
    lang.MultiLines()->Add(Entry({"SaveDlg.Title", "x", "y"}));
    lang.Collections()->Add(Entry({"Grid.Columns[0].Caption", "x", "y"}));
    lang.Collections()->Add(Entry({"Grid.Rows[0].Caption", "x", "y"}));
    // Of the added entries, "Gone" names no component, SaveDlg.Nothing no property, SaveDlg.Title
    // in MultiLines is a string rather than a list, and Grid.Rows is no collection of Grid, so
    // these four go; Label1's hint, Grid.Properties.Note and Columns[0].Caption stay.
    lang.PurgeInvalidEntries();
    EXPECT_EQ(Keys(lang.Captions()), (QStringList{"TExclFrm", "OkBtn"}));
    // Kept entries keep their places, so Label1's hint stays after OkBtn's.
    EXPECT_EQ(Keys(lang.Hints()), (QStringList{"OkBtn", "Label1"}));
    EXPECT_EQ(Keys(lang.OtherStrings()), (QStringList{"SaveDlg.Title", "OpenDlg.Filter", "Grid.Properties.Note"}));
    EXPECT_EQ(Keys(lang.MultiLines()), QStringList{"Grid.Properties.Lines"}) << "a string is no list";
    EXPECT_EQ(Keys(lang.Collections()), QStringList{"Grid.Columns[0].Caption"});

    lang.DoNotTranslate()->Add("OkBtn");
    lang.Captions()->Add(Entry({"OkBtnX", "x", "y"}));
    TtrExtendedItem* item = lang.ExtendedTranslations()->Add();
    item->SetIdentifier("OkBtn.Width");
    // Renaming rewrites keys whose component part is exactly "OkBtn": "OkBtnX" is left alone,
    // while the DoNotTranslate line and the extended item's identifier follow the new name too.
    lang.ComponentRenamed("OkBtn", "YesBtn");
    EXPECT_EQ(Keys(lang.Captions()), (QStringList{"TExclFrm", "YesBtn", "OkBtnX"}));
    EXPECT_EQ(Keys(lang.Hints()), (QStringList{"YesBtn", "Label1"}));
    EXPECT_EQ(Lines(lang.DoNotTranslate()), QStringList{"YesBtn"});
    EXPECT_EQ(item->Identifier(), "YesBtn.Width");
    // Renaming the window turns the "TExclFrm" key into "TOtherFrm", the new name with a leading
    // T.
    lang.ComponentRenamed("ExclFrm", "OtherFrm");
    EXPECT_EQ(Keys(lang.Captions()).first(), "TOtherFrm") << "the window's entries follow its class name";

    // The class name is compared without case, and TStrings itself is not one of the names
    // accepted.
    EXPECT_TRUE(lang.IsStringsTypeClass("tstringlist"));
    EXPECT_FALSE(lang.IsStringsTypeClass("TStrings"));
}

#include "ExclusionsTest.moc"
