// The window's own caption, hint and font on a language switch: their fall-backs for an untranslated
// text, and the pruning of the entries keyed by the window's class.

#include "../I18nTestSupport.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TestModeInfo.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"
#include "ui/Action.h"
#include "ui/Form.h"
#include "ui/Labels.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// A window whose caption, hint and font each have a first-language entry keyed by its class name,
// TOwnFrm, with an empty second-language field, so switching to language 2 finds all three
// untranslated.
class OwnerWindow : public TToolForm {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TOwnFrm")

public:
    OwnerWindow() : TToolForm(QStringLiteral("OwnFrm"))
    {
        BeginLoading();
        lang = new TtrLangLinked(this, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        lang->SetLangNames(&names);
        lang->Captions()->Assign(QStringList{Entry({"TOwnFrm", "Window", ""})});
        lang->Hints()->Assign(QStringList{Entry({"TOwnFrm", "Tip", ""})});
        lang->Fonts()->Assign(QStringList{Entry({"TOwnFrm", "Tahoma", ""})});
        // Keyed by the window's class: kept, though no component has that name.
        lang->MultiLines()->Assign(QStringList{Entry({"TOwnFrm.Lines", "a", "б"})});
        lang->OtherStrings()->Assign(QStringList{Entry({"TOwnFrm.Note", "a", "б"})});
        EndLoading();
        // Set after EndLoading, so the values on screen differ from the stored first-language
        // texts (Window, Tip, Tahoma) and each case can tell which of the two it got.
        SetCaption(QStringLiteral("as shown"));
        SetHint(QStringLiteral("as shown"));
        Font()->SetName(QStringLiteral("Courier New"));
    }

    TtrLangLinked* lang;

protected:
    void Loaded() override { lang->FinishLoading(); }
};

// How an untranslated text is treated: kept as it is, replaced by the first-language text through
// ttGetDefault, or replaced by a pseudo-translation while the dispatcher's test mode is active.
enum class Untranslated { Kept, FirstLanguage, TestMode };

} // namespace

TEST(OwnerTexts, AnUntranslatedOwnTextKeepsItsValueOrFallsBack)
{
    const struct {
        const char* what;
        Untranslated mode;
        std::function<QString(const OwnerWindow&)> read;
        QString expected;
    } cases[] = {
        {"caption", Untranslated::Kept, [](const OwnerWindow& w) { return w.Caption(); }, "as shown"},
        {"caption", Untranslated::FirstLanguage, [](const OwnerWindow& w) { return w.Caption(); }, "Window"},
        {"caption", Untranslated::TestMode, [](const OwnerWindow& w) { return w.Caption(); }, "wINDOW"},
        {"hint", Untranslated::Kept, [](const OwnerWindow& w) { return w.Hint(); }, "as shown"},
        {"hint", Untranslated::FirstLanguage, [](const OwnerWindow& w) { return w.Hint(); }, "Tip"},
        {"hint", Untranslated::TestMode, [](const OwnerWindow& w) { return w.Hint(); }, "tIP"},
        {"font", Untranslated::Kept, [](const OwnerWindow& w) { return w.Font()->Name(); }, "Courier New"},
        {"font", Untranslated::FirstLanguage, [](const OwnerWindow& w) { return w.Font()->Name(); }, "Tahoma"},
        // A font name has no pseudo-translation.
        {"font", Untranslated::TestMode, [](const OwnerWindow& w) { return w.Font()->Name(); }, "Courier New"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh dispatcher for each case, with no owner. Its flip-case test mode is switched on
        // only for the TestMode cases; for example, Window becomes wINDOW.
        TtrLangDispatcher dispatcher(nullptr);
        TStringList names({"English", "Russian"});
        dispatcher.SetLangNames(&names);
        dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
        dispatcher.TestModeInfo()->SetActive(c.mode == Untranslated::TestMode);
        OwnerWindow w;
        // Linked after the window is built. Switching the dispatcher to language 2 then switches
        // this component, which meets the empty second-language fields and takes the case's
        // fall-back.
        w.lang->SetLangDispatcher(&dispatcher);
        if (c.mode == Untranslated::FirstLanguage)
            w.lang->SetTranslateType(TTranslateType::ttGetDefault);
        dispatcher.SetActiveLanguage(2);
        // The mode's number is streamed so that a failure shows which fall-back was under test.
        EXPECT_EQ(c.read(w), c.expected) << static_cast<int>(c.mode);
    }
}

TEST(OwnerTexts, EntriesKeyedByTheWindowsClassAreNotTakenForMissingComponents)
{
    OwnerWindow w;
    w.lang->SetActiveLanguage(2);
    EXPECT_EQ(Lines(w.lang->MultiLines()), QStringList{Entry({"TOwnFrm.Lines", "a", "б"})});
    EXPECT_EQ(Lines(w.lang->OtherStrings()), QStringList{Entry({"TOwnFrm.Note", "a", "б"})});
    // Besides staying in their lists, none of the class-keyed entries is moved to RemovedEntries
    // by the switch.
    EXPECT_EQ(Lines(w.lang->RemovedEntries()), QStringList{});
}

namespace {

// A window-like owner whose caption and hint may come from an action.
class ActionOwner : public QObject, public TComponentOwner {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TActFrm")
    Q_PROPERTY(QString Caption MEMBER caption)
    Q_PROPERTY(QString Hint MEMBER hint)
    Q_PROPERTY(TAction* Action MEMBER action)

public:
    // Caption and Hint are plain members published as properties, so the component reads them by
    // name just as it reads a window's own texts.
    QString caption;
    QString hint;
    // Published as Action, so the component can compare the owner's caption and hint with this
    // action's; it stays null until a case sets it.
    TAction* action = nullptr;
};

} // namespace

// The window's own first entry goes, not kept among the removed entries, when its text is its action's.
TEST(OwnerTexts, TheWindowsFirstEntryGoesWhenItsTextIsItsActions)
{
    // captionKept and hintKept tell whether the owner's own entry is still in its list after the
    // switch. With OverrideActionsValues off, an entry goes when the owner's text equals the
    // action's. For example, in the caption-only case the caption Open equals the action's, so
    // that entry goes, while the hint its own differs and stays.
    const struct {
        const char* what;
        QString caption;
        QString hint;
        bool overrideActions;
        bool captionKept;
        bool hintKept;
    } cases[] = {
        {"both from the action", "Open", "Open a file", false, false, false},
        {"the caption only", "Open", "its own", false, false, true},
        {"neither", "Window", "its own", false, true, true},
        {"the action's values overridden", "Open", "Open a file", true, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ActionOwner owner;
        owner.BeginLoading();
        auto* lang = new TtrLangLinked(&owner, "trLangLinked");
        lang->SetNumOfLanguages(2);
        owner.action = new TAction(&owner, "OpenAction", nullptr);
        // The action was made without a parent. Making the owner its QObject parent ties the
        // action's lifetime to the owner.
        owner.action->setParent(&owner);
        owner.action->SetCaption("Open");
        owner.action->SetHint("Open a file");
        owner.caption = c.caption;
        owner.hint = c.hint;
        // Untranslated, so that the window still shows its first-language texts when its entries are pruned.
        const QString caption = Entry({"TActFrm", c.caption, ""});
        const QString hint = Entry({"TActFrm", c.hint, ""});
        // The action's own caption entry sits beside the owner's and, unlike the owner's, is
        // translated.
        lang->Captions()->Assign(QStringList{caption, Entry({"OpenAction", "Open", "Открыть"})});
        lang->Hints()->Assign(QStringList{hint});
        lang->SetOverrideActionsValues(c.overrideActions);
        // ActionOwner has no Loaded hook, so the component's loading is finished by hand, after
        // the owner's.
        owner.EndLoading();
        lang->FinishLoading();
        lang->SetActiveLanguage(2);
        EXPECT_EQ(Lines(lang->Captions()).contains(caption), c.captionKept);
        EXPECT_EQ(Lines(lang->Hints()).contains(hint), c.hintKept);
        // A dropped owner entry is discarded outright: in every case RemovedEntries stays empty.
        EXPECT_EQ(Lines(lang->RemovedEntries()), QStringList{});
    }
}

// An owner without a font of its own: the fonts list is not applied, not even to a control with a font
// of its own.
TEST(OwnerTexts, AnOwnerWithoutAFontLeavesItsControlsFonts)
{
    // ActionOwner publishes no Font, and that is what leads the component to leave fonts alone.
    ActionOwner owner;
    owner.BeginLoading();
    auto* label = new TLabel(&owner, "Mono");
    // The guard deletes the label at the end of the test. Because it is declared after owner, it
    // is destroyed before owner.
    const std::unique_ptr<TLabel> labelGuard(label);
    label->SetParentFont(false);
    label->Font()->SetName("Arial");
    auto* lang = new TtrLangLinked(&owner, "trLangLinked");
    lang->SetNumOfLanguages(2);
    lang->Fonts()->Assign(QStringList{Entry({"Mono", "Arial", "Verdana"})});
    lang->CharSets()->Assign(QStringList{Entry({"Mono", "DEFAULT_CHARSET", "RUSSIAN_CHARSET"})});
    owner.EndLoading();
    lang->FinishLoading();
    // Only after FinishLoading is DontHandleFonts set. From then on, the Fonts and CharSets
    // entries for Mono, Verdana and RUSSIAN_CHARSET, are not applied on a switch.
    EXPECT_TRUE(lang->DontHandleFonts());
    // The charset is taken before the switch, so the check does not depend on the value a label
    // starts with.
    const int charset = label->Font()->Charset();
    lang->SetActiveLanguage(2);
    EXPECT_EQ(label->Font()->Name(), "Arial");
    EXPECT_EQ(label->Font()->Charset(), charset);
}

#include "OwnerTextsTest.moc"
