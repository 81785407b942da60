// A component's "Properties" sub-object when the lists are built: its string lists in MultiLines, its
// strings in OtherStrings, its collections' item strings in Collections, each under the component's name
// and ".Properties."; what each exclusion does to them; and the entries built there switching the
// sub-object's values to another language and back.

#include "BuildWindow.h"
#include "SwitchTestComponents.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

namespace {

// A grid whose sub-object holds the lines "a", "b", the note "note" and two columns "p0", "p1".
struct SubObjectFixture {
    SubObjectFixture() : w(false), grid(new TTestGrid(&w, QStringLiteral("Grid")))
    {
        // The sub-object's lines are joined as "a,b" in their entry, and the two column captions
        // give two Collections entries.
        grid->properties->lines->Assign(QStringList{"a", "b"});
        grid->properties->note = QStringLiteral("note");
        grid->properties->columns->Column(0)->caption = QStringLiteral("p0");
        grid->properties->columns->Column(1)->caption = QStringLiteral("p1");
    }
    BuildWindow w;
    TTestGrid* grid;
};

// The sub-object's entries of the three lists, with their Russian texts or none.
struct SubObjectEntries {
    QStringList multiLines;
    QStringList otherStrings;
    QStringList collections;
};

SubObjectEntries AllEntries(bool translated)
{
    // The Russian text is returned only when translated is true, so one function yields both the
    // stored form and the form BuildList makes.
    const auto russian = [translated](const char* text) { return translated ? QString::fromUtf8(text) : QString(); };
    // Every key starts with "Grid.Properties.". The collection keys add the column's index and the
    // property name.
    return {{Entry({"Grid.Properties.Lines", "a,b", russian("а,б")})},
            {Entry({"Grid.Properties.Note", "note", russian("заметка")})},
            {Entry({"Grid.Properties.Columns[0].Caption", "p0", russian("п0")}),
             Entry({"Grid.Properties.Columns[1].Caption", "p1", russian("п1")})}};
}

TEST(BuildListSubObject, ItsListsStringsAndItemStringsAreListedUnlessExcluded)
{
    // excluded goes to ExcludedProperties as names or name paths. smartExcluded goes to
    // SmartExcludeProps as full paths from the component. stored says whether the translated
    // entries are put in the three lists first.
    struct Case {
        const char* what;
        QStringList excluded;
        QStringList smartExcluded;
        bool stored;
        SubObjectEntries expected;
    };
    const SubObjectEntries fresh = AllEntries(false);
    const SubObjectEntries stored = AllEntries(true);
    // The cases show these rules. Excluding "Properties" deletes only the sub-object's plain
    // string Note, keeping its Lines and Columns entries, and with nothing stored it lists nothing
    // at all. "Note" excluded by name reaches the string inside the sub-object.
    // "Grid.Properties.Columns.Caption", without an index, removes every column's caption entry.
    const Case cases[] = {
        {"none stored: all listed", {}, {}, false, fresh},
        {"all stored: all kept", {}, {}, true, stored},
        {"the sub-object excluded, none stored: nothing listed", {"Properties"}, {}, false, {}},
        {"the sub-object excluded: the strings' entries deleted",
         {"Properties"},
         {},
         true,
         {stored.multiLines, {}, stored.collections}},
        {"its list excluded: deleted", {"Properties.Lines"}, {}, true, {{}, stored.otherStrings, stored.collections}},
        {"its list smart-excluded, none stored: not listed",
         {},
         {"Grid.Properties.Lines"},
         false,
         {{}, fresh.otherStrings, fresh.collections}},
        {"its string excluded by name: deleted", {"Note"}, {}, true, {stored.multiLines, {}, stored.collections}},
        {"its string smart-excluded: deleted",
         {},
         {"Grid.Properties.Note"},
         true,
         {stored.multiLines, {}, stored.collections}},
        {"its collection smart-excluded, none stored: not listed",
         {},
         {"Grid.Properties.Columns"},
         false,
         {fresh.multiLines, fresh.otherStrings, {}}},
        {"its items' caption smart-excluded: deleted",
         {},
         {"Grid.Properties.Columns.Caption"},
         true,
         {stored.multiLines, stored.otherStrings, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SubObjectFixture f;
        TtrCustomLang* lang = f.w.lang;
        lang->ExcludedProperties()->Assign(c.excluded);
        lang->SmartExcludeProps()->Assign(c.smartExcluded);
        // The stored lists hold translated entries, so an entry that is kept can be told from a
        // newly made one by its Russian text.
        if (c.stored) {
            lang->MultiLines()->Assign(stored.multiLines);
            lang->OtherStrings()->Assign(stored.otherStrings);
            lang->Collections()->Assign(stored.collections);
        }
        lang->BuildList();
        EXPECT_EQ(Lines(lang->MultiLines()), c.expected.multiLines);
        EXPECT_EQ(Lines(lang->OtherStrings()), c.expected.otherStrings);
        EXPECT_EQ(Lines(lang->Collections()), c.expected.collections);
    }
}

TEST(BuildListSubObject, ItsEntriesSwitchItsValuesToAnotherLanguageAndBack)
{
    SubObjectFixture f;
    TtrCustomLang* lang = f.w.lang;
    // BuildList first makes the entries with empty second texts. ReplaceStringValue then sets
    // language 2's text of one entry in each list, found by its key. Column 0 keeps an empty
    // translation and is not checked.
    lang->BuildList();
    lang->ReplaceStringValue(lang->MultiLines(), QStringLiteral("а,б"), QStringLiteral("Grid.Properties.Lines"), 2);
    lang->ReplaceStringValue(lang->OtherStrings(), QStringLiteral("заметка"), QStringLiteral("Grid.Properties.Note"),
                             2);
    lang->ReplaceStringValue(lang->Collections(), QStringLiteral("п1"),
                             QStringLiteral("Grid.Properties.Columns[1].Caption"), 2);
    TTestGridProperties* sub = f.grid->properties;

    // Switching to language 2 writes the Russian texts into the sub-object. The list entry's comma
    // text "а,б" comes back as two lines.
    lang->SetActiveLanguage(2);
    EXPECT_EQ(sub->lines->ToStringList(), (QStringList{"а", "б"}));
    EXPECT_EQ(sub->note, QStringLiteral("заметка"));
    EXPECT_EQ(sub->columns->Column(1)->caption, QStringLiteral("п1"));

    // Switching back to language 1 restores each value from its entry's first-language text.
    lang->SetActiveLanguage(1);
    EXPECT_EQ(sub->lines->ToStringList(), (QStringList{"a", "b"}));
    EXPECT_EQ(sub->note, QStringLiteral("note"));
    EXPECT_EQ(sub->columns->Column(1)->caption, QStringLiteral("p1"));
}

} // namespace
