// The window's own entries when the lists are built: its caption and hint first in their lists, keyed by
// its class name (an entry stored under its name or with its text taken over, a new one put first), its
// font and charset likewise; and each setting that deletes them or leaves them alone.

#include "BuildWindow.h"
#include "base/Charsets.h"

#include "support/PrintQt.h"

#include <gtest/gtest.h>

namespace {

// What the lists are built with besides the stored entries.
struct Settings {
    // All settings start empty, with AutoSkipEmpties on. The cases use designated initializers to
    // set only what differs from this.
    QStringList excluded{};
    QStringList smartExcluded{};
    QStringList doNotTranslate{};
    bool autoSkipEmpties = true;
};

void Apply(TtrCustomLang* lang, const Settings& settings)
{
    // The lists themselves, so that no setter purges or builds before the case's own build.
    lang->ExcludedProperties()->Assign(settings.excluded);
    lang->SmartExcludeProps()->Assign(settings.smartExcluded);
    lang->DoNotTranslate()->Assign(settings.doNotTranslate);
    lang->SetAutoSkipEmpties(settings.autoSkipEmpties);
}

// The window without components but a button "OkBtn" captioned "OK" whose font is its own ("Courier
// New", east European charset).
struct OwnerFixture {
    // The button gives each case a component entry after the window's own, which shows where the
    // window's entry is put. Its font and charset 238 feed the font test.
    OwnerFixture() : w(false), button(new TButton(&w, QStringLiteral("OkBtn"), &w))
    {
        button->SetCaption(QStringLiteral("OK"));
        button->SetParentFont(false);
        button->Font()->SetName(QStringLiteral("Courier New"));
        button->Font()->SetCharset(238);
    }
    BuildWindow w;
    TButton* button;
};

TEST(BuildListOwner, TheWindowsCaptionAndHintEntriesComeFirstUnderItsClassName)
{
    // hints chooses both the list under test and which of the window's texts is set to text.
    // stored is put into that list before BuildList, and expected is what the list must hold
    // afterwards.
    struct Case {
        const char* what;
        bool hints;
        const char* text;
        Settings settings;
        QStringList stored;
        QStringList expected;
    };
    // ok is the button's translated entry and newOk is the one BuildList makes when none is
    // stored. window is the window's entry keyed by its class name "TBuildFrm".
    const QString ok = Entry({"OkBtn", "OK", "Готово"});
    const QString newOk = Entry({"OkBtn", "OK", ""});
    const QString window = Entry({"TBuildFrm", "Window", "Окно"});
    // The cases show these rules. An entry keyed by the window's name "BuildFrm", or by any key
    // with the window's text, is re-keyed to "TBuildFrm", keeping its Russian text and taking the
    // current text. An empty caption never takes over a component's entry that has an empty text.
    // An empty caption with AutoSkipEmpties on leaves a stored window entry as it is. Excluding
    // "Caption" or "Hint" by name leaves the whole list untouched, so not even the button's entry
    // is added.
    const Case cases[] = {
        {"an empty list takes the window's entry",
         false,
         "Window",
         {},
         {},
         {Entry({"TBuildFrm", "Window", ""}), newOk}},
        {"the window's entry first stays as it is", false, "Window", {}, {window, ok}, {window, ok}},
        {"under the window's name: re-keyed",
         false,
         "Window",
         {},
         {Entry({"BuildFrm", "Window", "Окно"}), ok},
         {window, ok}},
        {"under the window's name with an older text: re-keyed, the text replaced",
         false,
         "Window",
         {},
         {Entry({"BuildFrm", "Old", "Окно"}), ok},
         {window, ok}},
        {"under another key with the window's text: re-keyed",
         false,
         "Window",
         {},
         {Entry({"Form1", "Window", "Окно"}), ok},
         {window, ok}},
        {"first a component's entry: the window's put before it",
         false,
         "Window",
         {},
         {ok},
         {Entry({"TBuildFrm", "Window", ""}), ok}},
        {"an empty caption takes over no entry of an empty text",
         false,
         "",
         {.autoSkipEmpties = false},
         {Entry({"OkBtn", "", "Готово"})},
         {Entry({"TBuildFrm", "", ""}), Entry({"OkBtn", "", "Готово"})}},
        {"smart-excluded: the window's entry deleted",
         false,
         "Window",
         {.smartExcluded = {"TBuildFrm.Caption"}},
         {window, ok},
         {ok}},
        {"Caption excluded: the list is left alone", false, "Window", {.excluded = {"Caption"}}, {}, {}},
        {"the window not translated: no entry of it", false, "Window", {.doNotTranslate = {"TBuildFrm"}}, {}, {newOk}},
        {"an empty caption leaves the window's entry as it is", false, "", {}, {window, ok}, {window, ok}},
        {"an empty caption, AutoSkipEmpties off: listed",
         false,
         "",
         {.autoSkipEmpties = false},
         {},
         {Entry({"TBuildFrm", "", ""}), newOk}},
        {"hints: an empty list takes the window's hint", true, "Tip", {}, {}, {Entry({"TBuildFrm", "Tip", ""})}},
        {"hints, smart-excluded: the window's entry deleted",
         true,
         "Tip",
         {.smartExcluded = {"TBuildFrm.Hint"}},
         {Entry({"TBuildFrm", "Tip", "Совет"})},
         {}},
        {"Hint excluded: the list is left alone",
         true,
         "Tip",
         {.excluded = {"Hint"}},
         {Entry({"OkBtn", "Tip", "Совет"})},
         {Entry({"OkBtn", "Tip", "Совет"})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnerFixture f;
        // The list is chosen before the text is set, so the same list gets the stored entries and
        // is checked afterwards.
        TStrings* list = c.hints ? f.w.lang->Hints() : f.w.lang->Captions();
        if (c.hints)
            f.w.SetHint(QString::fromUtf8(c.text));
        else
            f.w.SetCaption(QString::fromUtf8(c.text));
        Apply(f.w.lang, c.settings);
        // The stored entries go in after Apply, so BuildList is the step that changes them.
        list->Assign(c.stored);
        f.w.lang->BuildList();
        EXPECT_EQ(Lines(list), c.expected);
    }
}

TEST(BuildListOwner, TheWindowsFontAndCharsetEntriesComeFirstUnderItsClassName)
{
    struct Case {
        const char* what;
        Settings settings;
        QStringList storedFonts;
        QStringList storedCharsets;
        QStringList expectedFonts;
        QStringList expectedCharsets;
    };
    // This fixture only reads the window's and the button's font values, so the expected entries
    // follow whatever default font the window has. Each case still builds its own fixture.
    OwnerFixture sample;
    const QString font = sample.w.Font()->Name();
    const QString charset = i18n::CharsetName(sample.w.Font()->Charset());
    const QString buttonFont = sample.button->Font()->Name();
    // Stored entries carry "Arial" and "RUSSIAN_CHARSET" as translations; the new ones, as
    // BuildList makes them, leave the second text empty.
    const QString windowFont = Entry({"TBuildFrm", font, "Arial"});
    const QString windowCharset = Entry({"TBuildFrm", charset, "RUSSIAN_CHARSET"});
    const QString newFont = Entry({"TBuildFrm", font, ""});
    const QString newCharset = Entry({"TBuildFrm", charset, ""});
    const QString okFont = Entry({"OkBtn", buttonFont, "Arial"});
    const QString okCharset = Entry({"OkBtn", "EASTEUROPE_CHARSET", "RUSSIAN_CHARSET"});
    // Excluding "Charset" by name leaves the CharSets list as stored: empty stays empty, and
    // okCharset is kept without the window's charset being added. Smart-excluding "TBuildFrm.Font"
    // deletes the window's font and charset entries together. Excluding "Font" leaves both lists
    // untouched, so the button is not added either.
    const Case cases[] = {
        {"empty lists take the window's font and charset",
         {},
         {},
         {},
         {newFont, Entry({"OkBtn", buttonFont, ""})},
         {newCharset, Entry({"OkBtn", "EASTEUROPE_CHARSET", ""})}},
        {"empty lists, Charset excluded: the font only",
         {.excluded = {"Charset"}},
         {},
         {},
         {newFont, Entry({"OkBtn", buttonFont, ""})},
         {}},
        {"fonts listed, no charsets: the window's charset added",
         {},
         {windowFont, okFont},
         {},
         {windowFont, okFont},
         {newCharset, Entry({"OkBtn", "EASTEUROPE_CHARSET", ""})}},
        {"under the window's name: both re-keyed",
         {},
         {Entry({"BuildFrm", font, "Arial"}), okFont},
         {Entry({"BuildFrm", charset, "RUSSIAN_CHARSET"}), okCharset},
         {windowFont, okFont},
         {windowCharset, okCharset}},
        {"under another key with the window's font and charset: both re-keyed",
         {},
         {Entry({"Form1", font, "Arial"}), okFont},
         {Entry({"Form1", charset, "RUSSIAN_CHARSET"}), okCharset},
         {windowFont, okFont},
         {windowCharset, okCharset}},
        {"first a component's entries: the window's put before them",
         {},
         {okFont},
         {okCharset},
         {newFont, okFont},
         {newCharset, okCharset}},
        {"first a component's entries, Charset excluded: the font only",
         {.excluded = {"Charset"}},
         {okFont},
         {okCharset},
         {newFont, okFont},
         {okCharset}},
        {"smart-excluded: both entries deleted",
         {.smartExcluded = {"TBuildFrm.Font"}},
         {windowFont, okFont},
         {windowCharset, okCharset},
         {okFont},
         {okCharset}},
        {"Font excluded: the lists are left alone", {.excluded = {"Font"}}, {}, {}, {}, {}},
        {"the window not translated: no entries of it",
         {.doNotTranslate = {"TBuildFrm"}},
         {okFont},
         {okCharset},
         {okFont},
         {okCharset}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OwnerFixture f;
        Apply(f.w.lang, c.settings);
        f.w.lang->Fonts()->Assign(c.storedFonts);
        f.w.lang->CharSets()->Assign(c.storedCharsets);
        f.w.lang->BuildList();
        EXPECT_EQ(Lines(f.w.lang->Fonts()), c.expectedFonts);
        EXPECT_EQ(Lines(f.w.lang->CharSets()), c.expectedCharsets);
    }
}

} // namespace
