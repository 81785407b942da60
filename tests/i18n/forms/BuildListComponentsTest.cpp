// The components' entries when the lists are built: a control's own font with its charset (new, kept,
// carried over from a renamed control's key, dropped with the parent's font or an exclusion); the string
// lists a component holds, never a form storage's; the captions a menu separator or an action supplies;
// empty texts with and without AutoSkipEmpties.

#include "BuildTestComponents.h"
#include "BuildWindow.h"
#include "base/Charsets.h"
#include "ui/Action.h"
#include "ui/Menus.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

namespace {

TEST(BuildListComponents, AControlsOwnFontIsListedWithItsCharset)
{
    // Each case sets the button's parent-font flag, the smart exclusions and the stored font and
    // charset entries, and gives both lists as BuildList must leave them. The window's own entries
    // are put in front of both the stored and the expected lists.
    struct Case {
        const char* what;
        bool parentFont;
        bool otherButton; // "OtherOkBtn", with a font of its own too
        QStringList smartExcluded;
        QStringList storedFonts;
        QStringList storedCharsets;
        QStringList expectedFonts;
        QStringList expectedCharsets;
    };
    const QString font = QStringLiteral("Courier New");
    // The button's entry with its current font as the first language's text and "Arial" as the
    // second; storedCharset pairs the name of charset 238 with "RUSSIAN_CHARSET".
    const QString stored = Entry({"OkBtn", font, "Arial"});
    const QString storedCharset = Entry({"OkBtn", "EASTEUROPE_CHARSET", "RUSSIAN_CHARSET"});
    // The same font texts under "OldBtn", a key no component has. The cases expect it re-keyed to
    // "OkBtn", and the charset values stored under "OldBtn" are carried over with it.
    const QString renamed = Entry({"OldBtn", font, "Arial"});
    // "OtherOkBtn" ends in "OkBtn". A charset entry under that key must not be taken as OkBtn's,
    // so OkBtn's own charset entry is appended after it.
    const QString other = Entry({"OtherOkBtn", "Arial", ""});
    const QString otherCharset = Entry({"OtherOkBtn", "ANSI_CHARSET", ""});
    // Rules that the cases show: a new or added charset entry keeps its second text empty. A
    // carried-over charset with an empty second text gets the first language's name in it, so
    // "ANSI_CHARSET" appears twice. Excluding "OkBtn.Charset" drops only the charset entries. The
    // parent's font, or excluding "OkBtn.Font", deletes both the font and the charset entries.
    const Case cases[] = {
        {"new: its font and charset listed",
         false,
         false,
         {},
         {},
         {},
         {Entry({"OkBtn", font, ""})},
         {Entry({"OkBtn", "EASTEUROPE_CHARSET", ""})}},
        {"new, its charset excluded: the font only",
         false,
         false,
         {"OkBtn.Charset"},
         {},
         {},
         {Entry({"OkBtn", font, ""})},
         {}},
        {"listed without a charset: the charset added",
         false,
         false,
         {},
         {stored},
         {},
         {stored},
         {Entry({"OkBtn", "EASTEUROPE_CHARSET", ""})}},
        {"listed without a charset, its charset excluded: none added",
         false,
         false,
         {"OkBtn.Charset"},
         {stored},
         {},
         {stored},
         {}},
        {"listed with its charset: both kept", false, false, {}, {stored}, {storedCharset}, {stored}, {storedCharset}},
        {"listed, only another control's charset under a key ending in its name: its own added",
         false,
         true,
         {},
         {stored, other},
         {otherCharset},
         {stored, other},
         {otherCharset, Entry({"OkBtn", "EASTEUROPE_CHARSET", ""})}},
        {"renamed: the old key's charsets carried over",
         false,
         false,
         {},
         {renamed},
         {Entry({"OldBtn", "ANSI_CHARSET", "RUSSIAN_CHARSET"})},
         {stored},
         {Entry({"OkBtn", "ANSI_CHARSET", "RUSSIAN_CHARSET"})}},
        {"renamed, an untranslated charset: the first language's",
         false,
         false,
         {},
         {renamed},
         {Entry({"OldBtn", "ANSI_CHARSET", ""})},
         {stored},
         {Entry({"OkBtn", "ANSI_CHARSET", "ANSI_CHARSET"})}},
        {"renamed, its charset excluded: the font only",
         false,
         false,
         {"OkBtn.Charset"},
         {renamed},
         {Entry({"OldBtn", "ANSI_CHARSET", "RUSSIAN_CHARSET"})},
         {stored},
         {}},
        {"the parent's font: both deleted", true, false, {}, {stored}, {storedCharset}, {}, {}},
        {"its font excluded: both deleted", false, false, {"OkBtn.Font"}, {stored}, {storedCharset}, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so only this case's settings and stored entries take part.
        BuildWindow w(false);
        // The window's own entries as they are, so that only the button's change.
        const QString windowFont = Entry({"TBuildFrm", w.Font()->Name(), w.Font()->Name()});
        // CharsetName turns the window's charset number into the name the lists use. Giving that
        // name for both languages leaves BuildList nothing to change in the window's entry.
        const QString windowCharset = i18n::CharsetName(w.Font()->Charset());
        const QString windowCharsets = Entry({"TBuildFrm", windowCharset, windowCharset});
        auto* button = new TButton(&w, QStringLiteral("OkBtn"), &w);
        button->Font()->SetName(font);
        // 238 is the number that the expected entries name "EASTEUROPE_CHARSET".
        button->Font()->SetCharset(238);
        // When this is true the button uses its parent's font, and the cases expect both of its
        // entries deleted.
        button->SetParentFont(c.parentFont);
        if (c.otherButton)
            (new TButton(&w, QStringLiteral("OtherOkBtn"), &w))->SetParentFont(false);
        w.lang->SmartExcludeProps()->Assign(c.smartExcluded);
        w.lang->Fonts()->Assign(QStringList{windowFont} + c.storedFonts);
        w.lang->CharSets()->Assign(QStringList{windowCharsets} + c.storedCharsets);
        w.lang->BuildList();
        EXPECT_EQ(Lines(w.lang->Fonts()), QStringList{windowFont} + c.expectedFonts);
        EXPECT_EQ(Lines(w.lang->CharSets()), QStringList{windowCharsets} + c.expectedCharsets);
    }
}

TEST(BuildListComponents, AComponentsStringListsAreListedButNoFormStorages)
{
    struct Case {
        const char* what;
        bool autoSkipEmpties;
        QStringList expected;
    };
    // Holder's lists "Custom" and "Unset" are empty, so they get entries only with AutoSkipEmpties
    // off. Items is listed as comma text, with "two words" quoted because it holds a space. The
    // list filled with "fixed" gets no entry in either case.
    const Case cases[] = {
        {"empty lists skipped", true, {Entry({"Holder.Items", "one,\"two words\"", ""})}},
        {"empty lists listed",
         false,
         {Entry({"Holder.Custom", "", ""}), Entry({"Holder.Items", "one,\"two words\"", ""}),
          Entry({"Holder.Unset", "", ""})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWindow w(false);
        auto* holder = new TTestListHolder(&w, QStringLiteral("Holder"));
        holder->items->Assign(QStringList{"one", "two words"});
        holder->fixed->Assign(QStringList{"fixed"});
        auto* storage = new TTestFormStorage(&w, QStringLiteral("Storage"));
        // The storage's property names are a string list too, yet they never appear in MultiLines.
        storage->storedProps->Assign(QStringList{"Left", "Top"});
        // Not a list, but counted as one.
        w.lang->StringsTypes()->Assign(QStringList{"TTestTitle"});
        // The cases differ only in this flag, which decides whether empty lists are skipped.
        w.lang->SetAutoSkipEmpties(c.autoSkipEmpties);
        w.lang->BuildList();
        EXPECT_EQ(Lines(w.lang->MultiLines()), c.expected);
    }
}

TEST(BuildListComponents, NoCaptionOfAMenuSeparatorNorTextsAnActionSupplies)
{
    BuildWindow w(false);
    // The popup menu gets two items. "miLine" is captioned "-", and the expected captions hold no
    // entry for it.
    auto* menu = new TPopupMenu(&w, QStringLiteral("pmMain"), &w);
    (new TMenuItem(&w, QStringLiteral("miOpen"), menu))->SetCaption(QStringLiteral("Open"));
    (new TMenuItem(&w, QStringLiteral("miLine"), menu))->SetCaption(QStringLiteral("-"));
    auto* action = new TAction(&w, QStringLiteral("acSave"), &w);
    action->SetCaption(QStringLiteral("Save"));
    action->SetHint(QStringLiteral("Saves the file"));
    // btSave takes its caption from acSave, so only the action gets an entry. btSaveAs sets its
    // own caption after the action is linked, so it is listed under its own name.
    auto* linked = new TButton(&w, QStringLiteral("btSave"), &w);
    linked->SetAction(action);
    auto* own = new TButton(&w, QStringLiteral("btSaveAs"), &w);
    own->SetAction(action);
    own->SetCaption(QStringLiteral("Save as"));
    w.lang->BuildList();
    EXPECT_EQ(Lines(w.lang->Captions()),
              (QStringList{Entry({"TBuildFrm", "Window", ""}), Entry({"miOpen", "Open", ""}),
                           Entry({"acSave", "Save", ""}), Entry({"btSaveAs", "Save as", ""})}));
    QStringList hints = Lines(w.lang->Hints());
    // Only the entries keyed "ac..." or "bt..." are kept, so the window's and the menu items'
    // hints do not affect the check. The hint that the action supplies to both buttons must appear
    // only under acSave.
    hints.removeIf([](const QString& entry) { return !entry.startsWith(u"ac") && !entry.startsWith(u"bt"); });
    EXPECT_EQ(hints, QStringList{Entry({"acSave", "Saves the file", ""})});
}

TEST(BuildListComponents, AnEmptyCaptionIsListedOnlyWithoutAutoSkipEmptiesOrByARemovedEntry)
{
    struct Case {
        const char* what;
        bool autoSkipEmpties;
        QStringList stored;
        QStringList expected;
    };
    const QString window = Entry({"TBuildFrm", "Window", "Окно"});
    // In the third case "btOld" belongs to no component, and its entry has an empty first text
    // with the Russian "Пусто". BuildList gives that entry to btEmpty, keeping the translation
    // even though AutoSkipEmpties is on.
    const Case cases[] = {
        {"skipped", true, {window}, {window}},
        {"listed without AutoSkipEmpties", false, {window}, {window, Entry({"btEmpty", "", ""})}},
        {"a removed entry of an empty text reused",
         true,
         {window, Entry({"btOld", "", "Пусто"})},
         {window, Entry({"btEmpty", "", "Пусто"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BuildWindow w(false);
        (new TButton(&w, QStringLiteral("btEmpty"), &w))->SetCaption(QString());
        w.lang->SetAutoSkipEmpties(c.autoSkipEmpties);
        w.lang->Captions()->Assign(c.stored);
        w.lang->BuildList();
        EXPECT_EQ(Lines(w.lang->Captions()), c.expected);
    }
}

} // namespace
