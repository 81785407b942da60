// The language switch over a window's controls: every list written into the live controls and read
// back, the rules of each category, the pruning of the lists, collection items, test mode.

#include "../I18nTestSupport.h"
#include "SwitchTestComponents.h"
#include "base/LocaleFormats.h"
#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"
#include "i18n/StringProperties.h"
#include "i18n/TestModeInfo.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Containers.h"
#include "ui/Edits.h"
#include "ui/Form.h"
#include "ui/Labels.h"
#include "ui/Memo.h"
#include "ui/Published.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace {

// A relative name that QFileInfo expands against the current directory; the translation lists hold
// it as written, while edPath and Path start out showing the expanded form.
const QString RelativePath = QStringLiteral("../data");

// A window with one control for each category the switch handles, plus a TtrLangLinked whose lists
// the constructor fills, so every test starts from the same English texts and Russian entries.
class SwitchWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestFrm")

public:
    SwitchWindow() : TToolForm(QStringLiteral("TestFrm"))
    {
        // The controls and the language lists are all built between BeginLoading and EndLoading;
        // Loaded, overridden below, passes the end of loading on to the language component.
        BeginLoading();
        SetCaption(QStringLiteral("Window"));
        Label1 = new TLabel(this, QStringLiteral("Label1"), this);
        Label1->SetCaption(QStringLiteral("Label"));
        OkBtn = new TButton(this, QStringLiteral("OkBtn"), this);
        OkBtn->SetCaption(QStringLiteral("OK"));
        OkBtn->SetHint(QStringLiteral("Confirm"));
        edName = new TEdit(this, QStringLiteral("edName"), this);
        edName->SetText(QStringLiteral("name"));
        edPath = new TEdit(this, QStringLiteral("edPath"), this);
        // The text shown is the expanded path, but the edPath.Text entry holds RelativePath in
        // both languages; a relative value that the property already shows expanded is left as it
        // is.
        edPath->SetText(QFileInfo(RelativePath).absoluteFilePath());
        Path = new TLabel(this, QStringLiteral("Path"), this);
        Path->SetCaption(QFileInfo(RelativePath).absoluteFilePath());
        cbKind = new TComboBox(this, QStringLiteral("cbKind"), this);
        // Five English items with the second one selected; the Russian list has only three, and
        // the index must survive the switch.
        cbKind->Items()->Assign(QStringList{"a", "b", "c", "d", "e"});
        cbKind->SetItemIndex(1);
        Memo1 = new TMemo(this, QStringLiteral("Memo1"), this);
        Memo1->Lines()->Assign(QStringList{"x", "y"});
        // Word wrap is turned on so a test can check that replacing the lines does not reset it.
        Memo1->SetWordWrap(true);
        Group = new TGroupBox(this, QStringLiteral("Group"), this);
        Mono = new TLabel(this, QStringLiteral("Mono"), this);
        // Only Mono stops following its parent's font, so only its own font and charset entries
        // apply; Group keeps ParentFont and ignores its entries.
        Mono->SetParentFont(false);
        OpenAction = new TAction(this, QStringLiteral("OpenAction"), this);
        OpenAction->SetCaption(QStringLiteral("Open"));
        OpenBtn = new TButton(this, QStringLiteral("OpenBtn"), this);
        // OpenBtn takes its caption from OpenAction, so its own caption entry is pruned and the
        // action's entry translates it.
        OpenBtn->SetAction(OpenAction);
        Grid = new TTestGrid(this, QStringLiteral("Grid"));

        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        lang->Captions()->Assign(QStringList{
            // Each entry is a key followed by one text per language. Ghost names no component and
            // is moved to the removed entries, Mono's texts are all empty so it is dropped, Group
            // carries surplus delimiters that pruning trims, and Path holds the relative name in
            // both languages.
            Entry({"TTestFrm", "Window", "Окно"}),
            Entry({"Label1", "Label", "Метка"}),
            Entry({"OkBtn", "OK", "Готово"}),
            Entry({"OpenBtn", "Open", "Открыть"}),
            Entry({"OpenAction", "Open", "Открыть"}),
            Entry({"Ghost", "Gone", "Нет"}),
            Entry({"Mono", "", ""}),
            Entry({"Group", "Frame", "Рамка"}) + QChar(1) + QChar(1),
            Entry({"Path", RelativePath, RelativePath}),
        });
        // The Russian hint is empty, so what the control shows then depends on the translate type.
        lang->Hints()->Assign(QStringList{Entry({"OkBtn", "Confirm", ""})});
        lang->DisplayLabels()->Assign(QStringList{Entry({"Label1", "Name", "Имя"})});
        // The window's own entry is at the head of the list; only an entry at the head sets the
        // window's font.
        lang->Fonts()->Assign(QStringList{Entry({"TTestFrm", "Tahoma", "Verdana"}),
                                          Entry({"Group", "Courier New", "Courier New"}),
                                          Entry({"Mono", "Courier New", "Times New Roman"})});
        // Mono's Russian charset is written in lower case and still applies, because a component's
        // charset name is compared without case; the owner's must match exactly.
        lang->CharSets()->Assign(QStringList{Entry({"TTestFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"}),
                                             Entry({"Group", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET"}),
                                             Entry({"Mono", "DEFAULT_CHARSET", "russian_charset"})});
        // Multi-line values are comma text keyed by component and property, and the key may reach
        // a nested object (Grid.Properties.Lines).
        lang->MultiLines()->Assign(QStringList{
            Entry({"cbKind.Items", "a,b,c,d,e", "а,б,в"}),
            Entry({"Memo1.Lines", "x,y", "икс,игрек,зет"}),
            Entry({"Grid.Properties.Lines", "one", "один,два"}),
        });
        lang->OtherStrings()->Assign(QStringList{
            Entry({"edName.Text", "name", "имя"}),
            Entry({"Grid.Properties.Note", "note", "заметка"}),
            Entry({"edPath.Text", RelativePath, RelativePath}),
        });
        // The keys cover the cases of collection items: a numeric index, a non-numeric index, an
        // unassigned intermediate object, a nested title, an index past the last column, an
        // unknown item property, a nested collection, and multi-line and numeric values.
        lang->Collections()->Assign(QStringList{
            Entry({"Grid.Columns[0].Caption", "First", "Первый"}),
            Entry({"Grid.Columns[x].Caption", "Bad", "Плохой"}),
            Entry({"Grid.Unassigned.Columns[0].Caption", "Skipped", "Пропущен"}),
            Entry({"Grid.Columns[1].Title.Caption", "Second", "Второй"}),
            Entry({"Grid.Columns[5].Caption", "Sixth", "Шестой"}),
            Entry({"Grid.Columns[0].Missing", "Missing", "Нет"}),
            Entry({"Grid.Properties.Columns[1].Caption", "Props", "Свойства"}),
            Entry({"Grid.Columns[2].Lines", "up\r\ndown", "вверх\r\nвниз\r\nстоп"}),
            Entry({"Grid.Columns[2].Width", "80", "120"}),
        });
        EndLoading();
    }

    TtrLangLinked* lang;
    TLabel* Label1;
    TButton* OkBtn;
    TEdit* edName;
    TEdit* edPath;
    TLabel* Path;
    TComboBox* cbKind;
    TMemo* Memo1;
    TGroupBox* Group;
    TLabel* Mono;
    TAction* OpenAction;
    TButton* OpenBtn;
    TTestGrid* Grid;

protected:
    // The language component finishes its own loading only once every component above exists.
    void Loaded() override { lang->FinishLoading(); }
};

// What the window shows of each entry, in English and in Russian.
struct Shown {
    const char* what;
    // Reads the live value as a string; numeric properties are passed through QString::number so
    // they compare with the texts.
    std::function<QString(const SwitchWindow&)> read;
    QString english;
    QString russian;
};

// Each row is read after every switch and must show its English or its Russian text;
// Lines()->Text() is expected to end each line with CRLF, hence the trailing break in the
// Grid.Columns[2].Lines row.
const Shown ShownTexts[] = {
    {"window caption", [](const SwitchWindow& w) { return w.Caption(); }, "Window", "Окно"},
    {"Label1.Caption", [](const SwitchWindow& w) { return w.Label1->Caption(); }, "Label", "Метка"},
    {"OkBtn.Caption", [](const SwitchWindow& w) { return w.OkBtn->Caption(); }, "OK", "Готово"},
    // Russian left empty: the text shown stays (no change), in either direction.
    {"OkBtn.Hint", [](const SwitchWindow& w) { return w.OkBtn->Hint(); }, "Confirm", "Confirm"},
    {"OpenBtn follows its action", [](const SwitchWindow& w) { return w.OpenBtn->Caption(); }, "Open", "Открыть"},
    {"Group.Caption", [](const SwitchWindow& w) { return w.Group->Caption(); }, "Frame", "Рамка"},
    {"cbKind.Items", [](const SwitchWindow& w) { return w.cbKind->Items()->CommaText(); }, "a,b,c,d,e", "а,б,в"},
    {"Memo1.Lines", [](const SwitchWindow& w) { return w.Memo1->Lines()->CommaText(); }, "x,y", "икс,игрек,зет"},
    {"Grid.Properties.Lines", [](const SwitchWindow& w) { return w.Grid->properties->lines->CommaText(); }, "one",
     "один,два"},
    {"edName.Text", [](const SwitchWindow& w) { return w.edName->Text(); }, "name", "имя"},
    {"Grid.Properties.Note", [](const SwitchWindow& w) { return w.Grid->properties->note; }, "note", "заметка"},
    {"Grid.Columns[0].Caption", [](const SwitchWindow& w) { return w.Grid->columns->Column(0)->caption; }, "First",
     "Первый"},
    {"Grid.Columns[1].Title.Caption",
     [](const SwitchWindow& w) { return w.Grid->columns->Column(1)->Title()->caption; }, "Second", "Второй"},
    {"Grid.Properties.Columns[1].Caption",
     [](const SwitchWindow& w) { return w.Grid->properties->columns->Column(1)->caption; }, "Props", "Свойства"},
    {"Grid.Columns[2].Lines", [](const SwitchWindow& w) { return w.Grid->columns->Column(2)->Lines()->Text(); },
     "up\r\ndown\r\n", "вверх\r\nвниз\r\nстоп\r\n"},
    {"Grid.Columns[2].Width", [](const SwitchWindow& w) { return QString::number(w.Grid->columns->Column(2)->width); },
     "80", "120"},
    {"Mono.Font.Name", [](const SwitchWindow& w) { return w.Mono->Font()->Name(); }, "Courier New", "Times New Roman"},
    {"Mono.Font.Charset", [](const SwitchWindow& w) { return QString::number(w.Mono->Font()->Charset()); }, "1", "204"},
    {"window font", [](const SwitchWindow& w) { return w.Font()->Name(); }, "Tahoma", "Verdana"},
    {"window charset", [](const SwitchWindow& w) { return QString::number(w.Font()->Charset()); }, "1", "204"},
};

} // namespace

TEST(LanguageSwitch, EveryListReachesTheLiveControlsBothWays)
{
    SwitchWindow window;
    // Two rounds in each direction check that the lists are reapplied on every switch, not only on
    // the first one.
    for (int round = 0; round < 2; ++round) {
        // Language 2 comes first, so the first switch moves away from the texts the constructor
        // set, and the switch back to 1 must restore English from the lists.
        for (int language : {2, 1}) {
            window.lang->SetActiveLanguage(language);
            for (const Shown& s : ShownTexts)
                EXPECT_EQ(s.read(window), language == 1 ? s.english : s.russian)
                    << s.what << " in language " << language << ", round " << round;
        }
    }
}

TEST(LanguageSwitch, AnEmptyTranslationKeepsTheTextOrTakesTheFirstLanguage)
{
    for (TTranslateType type : {TTranslateType::ttNoChange, TTranslateType::ttGetDefault}) {
        SwitchWindow window;
        // A hint that differs from the English entry tells the two modes apart: ttNoChange keeps
        // "as designed", ttGetDefault takes language 1's "Confirm".
        window.OkBtn->SetHint("as designed");
        window.lang->SetTranslateType(type);
        window.lang->SetActiveLanguage(2);
        EXPECT_EQ(window.OkBtn->Hint(), type == TTranslateType::ttNoChange ? "as designed" : "Confirm");
    }
}

TEST(LanguageSwitch, ListControlsKeepTheirChoiceAndMemosTheirWordWrap)
{
    SwitchWindow window;
    // The document's revision grows with each edit, so it shows whether the memo's lines were
    // rewritten.
    const int revision = window.Memo1->document()->revision();
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.cbKind->Items()->Count(), 3);
    // The index stays at 1 after the five items are replaced by three, so the text becomes the
    // second Russian item, "б".
    EXPECT_EQ(window.cbKind->ItemIndex(), 1);
    EXPECT_EQ(window.cbKind->Text(), "б");
    EXPECT_TRUE(window.Memo1->WordWrap());
    EXPECT_NE(window.Memo1->document()->revision(), revision);

    // A list whose comma text equals the value is not touched.
    window.lang->SetActiveLanguage(1);
    const int englishRevision = window.Memo1->document()->revision();
    // The arguments are the list, the new value, the key and the language; Memo1's Russian value
    // now equals the English comma text, so the next switch must find nothing to change.
    window.lang->ReplaceStringValue(window.lang->MultiLines(), "x,y", "Memo1.Lines", 2);
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.Memo1->document()->revision(), englishRevision);
}

TEST(LanguageSwitch, ControlsFollowingTheirParentsFontKeepIt)
{
    SwitchWindow window;
    // The charset before the switch; a control that follows its parent's font must keep it,
    // although its own entry says RUSSIAN_CHARSET.
    const int charset = window.Group->Font()->Charset();
    window.lang->SetActiveLanguage(2);
    EXPECT_TRUE(window.Group->ParentFont());
    EXPECT_EQ(window.Group->Font()->Name(), "Verdana") << "the window's font, not its own entry";
    EXPECT_EQ(window.Group->Font()->Charset(), charset);
}

TEST(LanguageSwitch, TheOwnersCharsetNameMustMatchExactly)
{
    SwitchWindow window;
    // The owner's Russian charset name now differs from the expected spelling only in case, so the
    // window keeps charset 1, the value it shows in English.
    window.lang->ReplaceStringValue(window.lang->CharSets(), "russian_charset", "TTestFrm", 2);
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.Font()->Charset(), 1);
    EXPECT_EQ(window.Mono->Font()->Charset(), 204) << "a component's charset name is compared without case";
}

// The window's font comes only from an entry of its own at the head of the list, never from the first
// component's.
TEST(LanguageSwitch, AFontsListWithoutTheWindowsEntryLeavesTheWindowsFont)
{
    SwitchWindow window;
    // Removing the window's row leaves Group at the head of the list; the window must not take
    // Group's font from there.
    window.lang->Fonts()->Delete(0);
    const QString font = window.Font()->Name();
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.Font()->Name(), font);
    EXPECT_EQ(window.Mono->Font()->Name(), "Times New Roman");
}

// A display label or another string whose value is a relative file name (holding ".." or ".\") that the
// property already shows expanded keeps the expanded name; a caption takes the value as it is.
TEST(LanguageSwitch, ARelativeFileNameAlreadyExpandedIsLeftInDisplayLabelsAndOtherStrings)
{
    for (const QString& relative : {RelativePath, QStringLiteral(".\\data")}) {
        SCOPED_TRACE(relative.toStdString());
        const QString expanded = QFileInfo(relative).absoluteFilePath();
        SwitchWindow window;
        // A field added after construction, with a display label entry appended directly to the
        // list, and a display label that already shows the expanded name.
        auto* field = new TTestField(&window, QStringLiteral("Field"));
        field->displayLabel = expanded;
        window.lang->DisplayLabels()->Add(Entry({"Field", relative, relative}));
        window.edPath->SetText(expanded);
        // edPath's Russian value becomes the relative name while the control shows it expanded, so
        // it must stay expanded.
        window.lang->ReplaceStringValue(window.lang->OtherStrings(), relative, "edPath.Text", 2);
        window.Path->SetCaption(expanded);
        // The same value set for a caption is taken literally, so Path ends up showing the
        // relative name.
        window.lang->ReplaceStringValue(window.lang->Captions(), relative, "Path", 2);
        window.lang->SetActiveLanguage(2);
        EXPECT_EQ(field->displayLabel, expanded);
        EXPECT_EQ(window.edPath->Text(), expanded);
        EXPECT_EQ(window.Path->Caption(), relative);
    }
}

TEST(LanguageSwitch, PruningMovesDeletesAndTrims)
{
    SwitchWindow window;
    // Pruning happens as part of the switch, so the lists are read back after one.
    window.lang->SetActiveLanguage(2);
    const TtrLangLinked& lang = *window.lang;
    // The component is gone: moved. Linked to an action: deleted (the action's entry translates it). All
    // texts empty: dropped. Surplus delimiters: trimmed.
    EXPECT_EQ(Lines(lang.RemovedEntries()),
              (QStringList{Entry({"Ghost", "Gone", "Нет"}), Entry({"Grid.Columns[5].Caption", "Sixth", "Шестой"})}));
    // OpenBtn is gone because of its action, Ghost was moved out, Mono was dropped, and Group's
    // surplus delimiters were trimmed.
    EXPECT_EQ(Lines(lang.Captions()), (QStringList{
                                          Entry({"TTestFrm", "Window", "Окно"}),
                                          Entry({"Label1", "Label", "Метка"}),
                                          Entry({"OkBtn", "OK", "Готово"}),
                                          Entry({"OpenAction", "Open", "Открыть"}),
                                          Entry({"Group", "Frame", "Рамка"}),
                                          Entry({"Path", RelativePath, RelativePath}),
                                      }));
    // A label has no DisplayLabel: the entry is skipped and stays.
    EXPECT_EQ(Lines(lang.DisplayLabels()), QStringList{Entry({"Label1", "Name", "Имя"})});
    // Entries whose item property does not resolve are deleted; a key of another shape and an entry
    // whose intermediate object is unassigned stay.
    EXPECT_EQ(Lines(lang.Collections()), (QStringList{
                                             Entry({"Grid.Columns[0].Caption", "First", "Первый"}),
                                             Entry({"Grid.Columns[x].Caption", "Bad", "Плохой"}),
                                             Entry({"Grid.Unassigned.Columns[0].Caption", "Skipped", "Пропущен"}),
                                             Entry({"Grid.Columns[1].Title.Caption", "Second", "Второй"}),
                                             Entry({"Grid.Properties.Columns[1].Caption", "Props", "Свойства"}),
                                             Entry({"Grid.Columns[2].Lines", "up\r\ndown", "вверх\r\nвниз\r\nстоп"}),
                                             Entry({"Grid.Columns[2].Width", "80", "120"}),
                                         }));
}

TEST(LanguageSwitch, ExcludedComponentsAndOwnerTextsStay)
{
    // An exclusion by component name excludes only that component; the owner's class name in
    // DoNotTranslate, or its Caption in SmartExcludeProps, excludes only the owner's text.
    struct {
        const char* name;
        const char* doNotTranslate;
        const char* smartExclude;
        bool windowTranslated;
        bool labelTranslated;
    } cases[] = {
        {"component", "Label1", "", true, false},
        {"owner", "TTestFrm", "", false, true},
        {"owner caption", "", "TTestFrm.Caption", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SwitchWindow window;
        // An empty name in a case means that list gets no entry.
        if (*c.doNotTranslate)
            window.lang->DoNotTranslate()->Add(QString::fromLatin1(c.doNotTranslate));
        if (*c.smartExclude)
            window.lang->SmartExcludeProps()->Add(QString::fromLatin1(c.smartExclude));
        window.lang->SetActiveLanguage(2);
        EXPECT_EQ(window.Caption(), c.windowTranslated ? "Окно" : "Window");
        EXPECT_EQ(window.Label1->Caption(), c.labelTranslated ? "Метка" : "Label");
    }
}

TEST(LanguageSwitch, BlockedComponentAppliesNothingButTellsNothingEither)
{
    SwitchWindow window;
    int told = 0;
    window.lang->SetOnChangeLanguage([&](QObject*) { ++told; });
    // While blocked, the active language is recorded but no text is applied and OnChangeLanguage
    // is not fired; a later ChangeLanguage applies the recorded language and notifies exactly
    // once.
    window.lang->BlockLanguageChanging = true;
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(window.lang->ActiveLanguage(), 2);
    EXPECT_EQ(window.Label1->Caption(), "Label");
    EXPECT_EQ(told, 0);
    window.lang->BlockLanguageChanging = false;
    window.lang->ChangeLanguage();
    EXPECT_EQ(window.Label1->Caption(), "Метка");
    EXPECT_EQ(told, 1);
}

TEST(LanguageSwitch, EveryStringSetPassesTheHook)
{
    SwitchWindow window;
    QStringList seen;
    // The hook receives each object, property name and text about to be set, and may change the
    // text by reference; the change reaches the control.
    SetStringHook([&](QObject* object, const QString& property, QString& text) {
        seen << object->objectName() + u'.' + property;
        if (object == window.Label1)
            text += QStringLiteral("!");
    });
    window.lang->SetActiveLanguage(2);
    // An empty function clears the hook so later tests run without it.
    SetStringHook({});
    EXPECT_EQ(window.Label1->Caption(), "Метка!");
    EXPECT_TRUE(seen.contains("TestFrm.Caption"));
    EXPECT_TRUE(seen.contains("edName.Text"));
    // edPath's entry holds the relative name that the control already shows expanded, so the
    // switch sets nothing there and the hook never sees it.
    EXPECT_FALSE(seen.contains("edPath.Text"));
}

namespace {

// A label whose caption cannot be set.
class TTestRefusingLabel : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTestRefusingLabel")
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)

public:
    // The component is registered with its owner so that FindComponent and the language switch can
    // reach it; its setter throws on every call while its getter always returns the same text.
    TTestRefusingLabel(TComponentOwner* owner, const QString& name) : QObject(dynamic_cast<QObject*>(owner))
    {
        setObjectName(name);
        owner->InsertComponent(this);
    }
    QString Caption() const { return QStringLiteral("as it was"); }
    void SetCaption(const QString&) { throw std::runtime_error("refused"); }
};

} // namespace

// A text that cannot be set stays as it was and the switch goes on with the rest: the window's own
// caption and a component's string may fail in any way (the window has a component whose setter
// refuses in every case), a line of a list with an index error.
TEST(LanguageSwitch, ATextThatCannotBeSetDoesNotStopTheSwitch)
{
    // Wraps an error value in a function that throws a copy of it each time it is called.
    const auto refuse = [](auto error) { return std::function<void()>([error] { throw error; }); };
    const struct {
        const char* what;
        // An empty name never matches, because the name built in the hook always contains a dot,
        // so the empty raise function of the last case is never called.
        QString refused; // object name "." property, refused by the set-string hook
        std::function<void()> raise;
        std::function<QString(const SwitchWindow&)> read;
        QString kept;
    } cases[] = {
        {"the window's caption", "TestFrm.Caption", refuse(std::runtime_error("refused")),
         [](const SwitchWindow& w) { return w.Caption(); }, "Window"},
        {"a component's caption", "Label1.Caption", refuse(std::runtime_error("refused")),
         [](const SwitchWindow& w) { return w.Label1->Caption(); }, "Label"},
        {"a line of a list", "cbKind.Items", refuse(EListError("refused")),
         [](const SwitchWindow& w) { return w.cbKind->Items()->CommaText(); }, "a,b,c,d,e"},
        {"a property setter",
         "",
         {},
         [](const SwitchWindow& w) { return rtti::readString(w.FindComponent("Refusing"), "Caption"); },
         "as it was"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SwitchWindow window;
        // Every case adds the refusing label with a Russian caption entry, so its setter throws in
        // every case as well as whatever the hook refuses.
        new TTestRefusingLabel(&window, QStringLiteral("Refusing"));
        window.lang->Captions()->Add(Entry({"Refusing", "No", "Нет"}));
        int told = 0;
        window.lang->SetOnChangeLanguage([&](QObject*) { ++told; });
        SetStringHook([&](QObject* object, const QString& property, QString&) {
            if (object->objectName() + u'.' + property == c.refused)
                c.raise();
        });
        // No failure may escape the switch; each one is absorbed where it happens.
        EXPECT_NO_THROW(window.lang->SetActiveLanguage(2));
        SetStringHook({});
        EXPECT_EQ(c.read(window), c.kept);
        // What comes after it in the switch is applied all the same.
        EXPECT_EQ(window.OkBtn->Caption(), "Готово");
        EXPECT_EQ(window.Memo1->Lines()->CommaText(), "икс,игрек,зет");
        EXPECT_EQ(window.edName->Text(), "имя");
        EXPECT_EQ(window.Grid->columns->Column(0)->caption, "Первый");
        // The change event still fires exactly once after the failures.
        EXPECT_EQ(told, 1);
    }
}

TEST(LanguageSwitch, LocalesApplyOnlyWhenAskedFor)
{
    // LocaleFormat holds shared settings, so it is saved here and restored at the end to keep
    // other tests unaffected.
    const TFormatSettings saved = LocaleFormat;
    LocaleFormat.DecimalSeparator = u'.';
    LocaleFormat.ShortMonthNames = QStringList(12, QStringLiteral("m"));
    SwitchWindow window;
    // The exact key takes the first character of ",;"; two month names replace only the first two
    // of twelve; the lower-case key is not the exact key, so "!" is never applied.
    window.lang->Locales()->Assign(QStringList{Entry({"Decimal Separator", ".", ",;"}),
                                               Entry({"Short Month Names", "Jan", "янв,фев"}),
                                               Entry({"decimal separator", "", "!"})});
    window.lang->SetActiveLanguage(2);
    // ChangeLocales is off here, so the switch leaves the locale untouched.
    EXPECT_EQ(LocaleFormat.DecimalSeparator, u'.');
    // Back to English first, so that the following switch to language 2 is a real change.
    window.lang->SetActiveLanguage(1);
    window.lang->SetChangeLocales(true);
    window.lang->SetActiveLanguage(2);
    EXPECT_EQ(LocaleFormat.DecimalSeparator, u',') << "the first character, from the exact key only";
    EXPECT_EQ(LocaleFormat.ShortMonthNames.mid(0, 3), (QStringList{"янв", "фев", "m"}));
    LocaleFormat.DecimalSeparator = u'.';
    TStringList captions(Lines(window.lang->Captions()));
    // Assigning a new captions list must not apply the locales a second time, which the reset
    // separator shows.
    window.lang->SetCaptions(&captions);
    EXPECT_EQ(LocaleFormat.DecimalSeparator, u'.') << "another list assigned: the locales are not applied again";
    LocaleFormat = saved;
}

// The test mode shows untranslated texts as pseudo-translations of the first language's text.
class TestModeSwitch : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The dispatcher drives the window's language component; test mode is turned on in the
        // dispatcher's own settings.
        dispatcher.SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        dispatcher.SetLangNames(&names);
        window.lang->SetLangDispatcher(&dispatcher);
        dispatcher.TestModeInfo()->SetActive(true);
        // Label1's Russian caption is emptied, so it is the one untranslated text that test mode
        // pseudo-translates.
        window.lang->ReplaceStringValue(window.lang->Captions(), QString(), "Label1", 2);
    }

    // Declared before the window, so it is constructed first and destroyed after it.
    TtrLangDispatcher dispatcher{nullptr};
    SwitchWindow window;
};

TEST_F(TestModeSwitch, KindsOfPseudoTranslation)
{
    // Tahoma with its fallback families at size 8, used to measure the widths of the texts.
    const QFontMetrics metrics(QFont(QStringList{"Tahoma"} + FontFamiliesFor("Tahoma"), 8));
    dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
    dispatcher.SetActiveLanguage(2);
    // Flip case swaps the case of each letter of the English text.
    EXPECT_EQ(window.Label1->Caption(), "lABEL");
    EXPECT_EQ(window.Caption(), "Окно") << "translated texts stay";
    dispatcher.SetActiveLanguage(1);
    EXPECT_EQ(window.Label1->Caption(), "Label");

    dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmExpandChars);
    dispatcher.SetActiveLanguage(2);
    // Expand chars adds '*' after each character.
    EXPECT_EQ(window.Label1->Caption(), "L*a*b*e*l*");
    dispatcher.SetActiveLanguage(1);

    dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmExpandWidth);
    dispatcher.SetActiveLanguage(2);
    const QString wide = window.Label1->Caption();
    EXPECT_TRUE(wide.startsWith("L")) << wide.toStdString();
    // Expand width upper-cases the text and pads it with '*'; removing the padding gives back
    // "LABEL", and the result must be at least twice as wide.
    EXPECT_EQ(QString(wide).remove(u'*'), "LABEL");
    EXPECT_GE(metrics.horizontalAdvance(wide), 2 * metrics.horizontalAdvance("Label"));
}

TEST_F(TestModeSwitch, ExpandWidthEndsWhenThePaddingAddsNoWidth)
{
    // A padding character of zero width cannot make the text wider, so the expansion must stop and
    // leave only the upper-cased text.
    dispatcher.TestModeInfo()->SetPaddingChar(QChar(0x200B)); // zero width
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(window.Label1->Caption(), "LABEL");
    TTestModeInfo info;
    // 100000 percent means 1000 times the width; the length may exceed the source by at most the
    // width in pixels times 1000.
    info.SetExpandWidthPercent(100000);
    const QString huge = PseudoTranslate(info, "ab");
    EXPECT_GT(huge.size(), 2);
    EXPECT_LE(huge.size(),
              2 + QFontMetrics(QFont(QStringList{"Tahoma"} + FontFamiliesFor("Tahoma"), 8)).horizontalAdvance("ab") *
                      1000);
}

// Font names and locale settings are not texts: left untranslated, they keep their values in test mode.
TEST_F(TestModeSwitch, FontsAndLocalesHaveNoPseudoTranslation)
{
    const TFormatSettings saved = LocaleFormat;
    LocaleFormat.ShortMonthNames = QStringList(12, QStringLiteral("m"));
    window.lang->SetChangeLocales(true);
    // The Russian month names are empty; locales are not texts, so test mode must not
    // pseudo-translate them.
    window.lang->Locales()->Assign(QStringList{Entry({"Short Month Names", "Jan", ""})});
    // Mono's Russian font name is emptied, so in test mode it must keep the font it shows.
    window.lang->ReplaceStringValue(window.lang->Fonts(), QString(), "Mono", 2);
    const QString font = window.Mono->Font()->Name();
    dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
    dispatcher.SetActiveLanguage(2);
    EXPECT_EQ(window.Label1->Caption(), "lABEL") << "the texts have";
    EXPECT_EQ(window.Mono->Font()->Name(), font);
    EXPECT_EQ(LocaleFormat.ShortMonthNames.first(), "m");
    LocaleFormat = saved;
}

#include "LanguageSwitchTest.moc"
