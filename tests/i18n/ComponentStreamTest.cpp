// The stored record of a translation component: its settings kept, and a component written
// against the component of the window its window derives from (the ancestor), where only what differs
// from the ancestor is stored, unless the component uses the inherited data.

#include "i18n/ComponentStream.h"
#include "FileTestWindows.h"
#include "i18n/ExtendedItems.h"
#include "support/PrintQt.h"

#include <QVariant>

#include <functional>

#include <gtest/gtest.h>

namespace {

// Each value is tried on a fresh window: true is also the value a new component starts with, so
// the false pass is the one that shows the record carries a change.
TEST(ComponentStream, KeepsWhetherTaskDialogsAreUsed)
{
    for (const bool use : {true, false}) {
        SettingsWindow window;
        EXPECT_TRUE(window.lang->property("UseTaskMsgDlg").toBool()) << "on for a new component";
        // Qt's setProperty returns true only for a declared property, so this assertion also fails
        // if UseTaskMsgDlg stops being a declared property of this component.
        ASSERT_TRUE(window.lang->setProperty("UseTaskMsgDlg", use));
        // The reader returns a separate component, so the comparison below sees only what the
        // written record carried.
        const auto read = i18n::ReadComponentStream(i18n::WriteComponentStream(*window.lang), 0);
        EXPECT_EQ(read->property("UseTaskMsgDlg").toBool(), use);
    }
}

// The main window's kind of component keeps whether it wants every dialog word.
TEST(ComponentStream, KeepsWhetherEveryDialogWordIsWanted)
{
    for (const bool need : {true, false}) {
        StandInWindow<SettingsStandIn, TtrLang> window;
        ASSERT_TRUE(window.lang->setProperty("NeedAllDlgs", need));
        const auto read = i18n::ReadComponentStream(i18n::WriteComponentStream(*window.lang), 0);
        EXPECT_EQ(read->property("NeedAllDlgs").toBool(), need);
    }
}

// The settings a stored form leaves out at their defaults: left out of the record too, and read back when
// set.
TEST(ComponentStream, KeepsTheSettingsThatDifferFromTheirDefaults)
{
    const struct {
        const char* property;
        // The getters convert every value to int, so one comparison serves the Booleans, the enum,
        // the option set and the cursors alike.
        std::function<void(TtrCustomLang&)> set;
        std::function<int(const TtrCustomLang&)> get;
    } cases[] = {
        {"ChangeLocales", [](TtrCustomLang& l) { l.SetChangeLocales(true); },
         [](const TtrCustomLang& l) { return int(l.ChangeLocales()); }},
        {"TranslateType", [](TtrCustomLang& l) { l.SetTranslateType(TTranslateType::ttGetDefault); },
         [](const TtrCustomLang& l) { return int(l.TranslateType()); }},
        {"Options", [](TtrCustomLang& l) { l.SetOptions(TtrLangOption::loUseExtUDStrings); },
         [](const TtrCustomLang& l) { return l.Options().toInt(); }},
        {"Options", [](TtrCustomLang& l) { l.SetOptions(TtrLangOption::loUseExtCommonStrings); },
         [](const TtrCustomLang& l) { return l.Options().toInt(); }},
        {"ChangingCursor", [](TtrCustomLang& l) { l.SetChangingCursor(Qt::WaitCursor); },
         [](const TtrCustomLang& l) { return l.ChangingCursor(); }},
        {"ChangingCursor", [](TtrCustomLang& l) { l.SetChangingCursor(Qt::ArrowCursor); },
         [](const TtrCustomLang& l) { return l.ChangingCursor(); }},
        {"TranslateExtendedFirst", [](TtrCustomLang& l) { l.SetTranslateExtendedFirst(true); },
         [](const TtrCustomLang& l) { return int(l.TranslateExtendedFirst()); }},
    };
    for (const auto& c : cases) {
        SettingsWindow window;
        // A name is looked for as the record stores it, a length byte followed by its letters; for
        // example "Options" is searched as the byte 7 and then the seven letters.
        const QByteArray name = char(qstrlen(c.property)) + QByteArray(c.property);
        // The default is read before the setter runs, so that the change can be checked against
        // it.
        const int byDefault = c.get(*window.lang);
        EXPECT_FALSE(i18n::WriteComponentStream(*window.lang).contains(name)) << c.property << " at its default";

        c.set(*window.lang);
        // Without this guard a setter that left the value at its default would make the presence
        // check meaningless; both cursor cases must differ from whatever the default is.
        ASSERT_NE(c.get(*window.lang), byDefault) << c.property;
        const QByteArray record = i18n::WriteComponentStream(*window.lang);
        EXPECT_TRUE(record.contains(name)) << c.property;
        // The value read back must equal the value set.
        EXPECT_EQ(c.get(*i18n::ReadComponentStream(record, 0)), c.get(*window.lang)) << c.property;
    }
}

// The components the reader makes have no window: the end of loading leaves their lists as stored (a
// window's component completes or empties them at its own end of loading).
TEST(ComponentStream, AComponentReadWithoutAWindowKeepsItsListsAsStored)
{
    const struct {
        const char* what;
        std::function<void(TtrCustomLang&)> set;
    } cases[] = {
        {"the older locales layout",
         [](TtrCustomLang& l) {
             // Eleven entries is the older locales layout that a window's component extends to
             // fifteen at its end of loading; read here, the eleven must stay as they are.
             for (int i = 0; i < 11; ++i)
                 l.Locales()->Add(Entry({QStringLiteral("key %1").arg(i), "v"}));
         }},
        {"common strings taken from other components",
         [](TtrCustomLang& l) {
             // With loUseExtCommonStrings set, a window's component would not keep this list as
             // stored at its end of loading; a read component has no window, so the one entry must
             // survive.
             l.Locales()->Add(Entry({"Decimal Separator", ","}));
             l.SetOptions(TtrLangOption::loUseExtCommonStrings);
         }},
    };
    for (const auto& c : cases) {
        StandInWindow<SettingsStandIn, TtrLang> window;
        c.set(*window.lang);
        const auto read = i18n::ReadComponentStream(i18n::WriteComponentStream(*window.lang), 0);
        EXPECT_EQ(Lines(read->Locales()), Lines(window.lang->Locales())) << c.what;
        EXPECT_EQ(Lines(read->DlgsCaptions()), Lines(window.lang->DlgsCaptions())) << c.what;
    }
}

// Two windows' components with the same texts: the derived window's and its ancestor's.
struct DerivedAndAncestor {
    // Both components get equal captions, strings and one extended item, so every case starts from
    // equal data and changes only what it tests.
    DerivedAndAncestor()
    {
        for (TtrCustomLang* lang : {derived.lang, ancestor.lang}) {
            lang->Captions()->Assign(QStringList{Entry({"TSettingsFrm", "Settings", "Настройки"})});
            lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
            TtrExtendedItem* item = lang->ExtendedTranslations()->Add();
            item->SetIdentifier(QStringLiteral("btOk.Left"));
            item->SetValues(Entry({"10", "20"}));
        }
    }
    // ItemAt(0) is the item the constructor added to each component.
    TtrExtendedItem* DerivedItem() const { return derived.lang->ExtendedTranslations()->ItemAt(0); }
    TtrExtendedItem* AncestorItem() const { return ancestor.lang->ExtendedTranslations()->ItemAt(0); }

    SettingsWindow derived;
    SettingsWindow ancestor;
};

TEST(ComponentStream, TranslationsAreWrittenAgainstAnAncestorOnlyWhereTheyDiffer)
{
    // listsWritten is what TranslationDataDiffers must report for the translation lists, and
    // valuesWritten is what HasValuesExData must report for the item; each also decides what the
    // record read back must hold.
    struct Case {
        const char* what;
        std::function<void(DerivedAndAncestor&)> change;
        bool listsWritten;
        bool valuesWritten;
    };
    const Case cases[] = {
        {"equal", [](DerivedAndAncestor&) {}, false, false},
        {"a list differs",
         [](DerivedAndAncestor& w) {
             // Only the strings change, so the item's values still match and stay out of the
             // record.
             w.derived.lang->Strings()->Add(Entry({"IDS_2", "two", "два"}));
         },
         true, false},
        {"an entry differs in letter case",
         [](DerivedAndAncestor& w) {
             // "One" against "one": the comparison counts a change of letter case as a difference.
             w.derived.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "One", "один"})});
         },
         true, false},
        // Joined by line breaks these two lists would read the same.
        {"entries that join to the same text",
         [](DerivedAndAncestor& w) {
             // The lists are compared entry by entry: one entry "a\r\nb" against the two entries
             // "a" and "b" differs, although the joined texts match.
             w.derived.lang->Strings()->Assign(QStringList{"a\r\nb"});
             w.ancestor.lang->Strings()->Assign(QStringList{"a", "b"});
         },
         true, false},
        {"an item's values differ",
         [](DerivedAndAncestor& w) {
             // Only the item's values change; the lists are still equal and are left out.
             w.DerivedItem()->SetValues(Entry({"10", "30"}));
         },
         false, true},
        {"using the inherited data, everything differs",
         [](DerivedAndAncestor& w) {
             // Strings are emptied and the values changed, yet UseInheritedData makes both checks
             // report no difference, so nothing of either is written.
             w.derived.lang->Strings()->Clear();
             w.DerivedItem()->SetValues(Entry({"10", "30"}));
             w.derived.lang->SetUseInheritedData(true);
         },
         false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DerivedAndAncestor w;
        EXPECT_FALSE(w.derived.lang->UseInheritedData()) << "off for a new component";
        c.change(w);
        // The two predicates are what the writer consults, so they are checked directly before the
        // record is.
        EXPECT_EQ(w.derived.lang->TranslationDataDiffers(w.ancestor.lang), c.listsWritten);
        EXPECT_EQ(w.DerivedItem()->HasValuesExData(w.AncestorItem()), c.valuesWritten);

        // What the record leaves out reads back empty: the ancestor's record holds it.
        const auto read = i18n::ReadComponentStream(i18n::WriteComponentStream(*w.derived.lang, w.ancestor.lang), 0);
        EXPECT_EQ(Lines(read->Strings()), c.listsWritten ? Lines(w.derived.lang->Strings()) : QStringList());
        EXPECT_EQ(Lines(read->Captions()), c.listsWritten ? Lines(w.derived.lang->Captions()) : QStringList());
        // The item itself is written even when its values are not, so it reads back with empty
        // values.
        ASSERT_EQ(read->ExtendedTranslations()->Count(), 1);
        EXPECT_EQ(read->ExtendedTranslations()->ItemAt(0)->Values(),
                  c.valuesWritten ? w.DerivedItem()->Values() : QString());

        // Without an ancestor everything is written, whatever UseInheritedData says.
        EXPECT_TRUE(w.derived.lang->TranslationDataDiffers(nullptr));
        // Every case here leaves the item with values, so without an ancestor this is expected
        // true in each case.
        EXPECT_EQ(w.DerivedItem()->HasValuesExData(nullptr), !w.DerivedItem()->Values().isEmpty());
        // Written without an ancestor, the strings and item values read back in full even in the
        // UseInheritedData case.
        const auto whole = i18n::ReadComponentStream(i18n::WriteComponentStream(*w.derived.lang), 0);
        EXPECT_EQ(Lines(whole->Strings()), Lines(w.derived.lang->Strings()));
        EXPECT_EQ(whole->ExtendedTranslations()->ItemAt(0)->Values(), w.DerivedItem()->Values());
    }
}

TEST(ComponentStream, OnlyTheListsBothComponentsHaveAreCompared)
{
    // The main window's component has dialog captions; a secondary window's has none to compare them with.
    StandInWindow<SettingsStandIn, TtrLang> derived;
    SettingsWindow ancestor;
    // The ancestor's component has no dialog captions list, so this extra entry is not compared
    // and the data still counts as equal.
    derived.lang->DlgsCaptions()->Add(Entry({"Extra", "Extra"}));
    EXPECT_FALSE(derived.lang->TranslationDataDiffers(ancestor.lang));
    // Hints is a list both components have, so one added hint is a difference.
    derived.lang->Hints()->Add(Entry({"btOk", "Close", "Закрыть"}));
    EXPECT_TRUE(derived.lang->TranslationDataDiffers(ancestor.lang));
}

TEST(ComponentStream, AnItemBeyondTheAncestorsItemsIsWrittenWhenItHasValues)
{
    DerivedAndAncestor w;
    // The ancestor has one item; this second item has no counterpart to compare with and carries
    // values.
    TtrExtendedItem* added = w.derived.lang->ExtendedTranslations()->Add();
    added->SetIdentifier(QStringLiteral("cbMod.Left"));
    added->SetValues(Entry({"5", "6"}));
    // A third item with an identifier but no values.
    w.derived.lang->ExtendedTranslations()->Add()->SetIdentifier(QStringLiteral("btOk.Width"));
    const auto read = i18n::ReadComponentStream(i18n::WriteComponentStream(*w.derived.lang, w.ancestor.lang), 0);
    ASSERT_EQ(read->ExtendedTranslations()->Count(), 3);
    // The first item matches the ancestor's, so its values are left out.
    EXPECT_EQ(read->ExtendedTranslations()->ItemAt(0)->Values(), QString()) << "as the ancestor's";
    // With no ancestor item to compare, values are written.
    EXPECT_EQ(read->ExtendedTranslations()->ItemAt(1)->Values(), Entry({"5", "6"}));
    // No ancestor item and no values: the item is written, its values are empty.
    EXPECT_EQ(read->ExtendedTranslations()->ItemAt(2)->Values(), QString());
}

} // namespace
