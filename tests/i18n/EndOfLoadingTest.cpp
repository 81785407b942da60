// The end of loading: what the stored options, the stored lists and the designing state make of a
// component once its window's stored values are set.

#include "FileTestWindows.h"
#include "I18nTestSupport.h"
#include "i18n/ExtendedItems.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QChar D(1);
const QChar Tab(u'\t');

} // namespace

TEST(EndOfLoading, CommonStringsTakenFromOtherComponentsLeaveTheOwnListsEmpty)
{
    const struct {
        const char* what;
        TtrLangOptions options;
        int dialogWords;
        int locales;
    } cases[] = {
        {"common strings", TtrLangOption::loUseExtCommonStrings, 0, 0},
        {"message texts only", TtrLangOption::loUseExtUDStrings, 15, 1},
        {"none", {}, 15, 1},
    };
    for (const auto& c : cases) {
        TestRtdOwner owner;
        owner.BeginLoading();
        TtrLang lang(&owner, "trLang");
        lang.SetOptions(c.options);
        lang.Locales()->Add(Entry({"Decimal Separator", ","}));
        owner.EndLoading();
        lang.FinishLoading();
        EXPECT_EQ(lang.DlgsCaptions()->Count(), c.dialogWords) << c.what;
        EXPECT_EQ(lang.Locales()->Count(), c.locales) << c.what;
    }
}

// A component of a window derived from another applies its language at the end of loading, even the
// language it was stored with.
TEST(EndOfLoading, AnInheritedOwnerAppliesItsStoredLanguageAtOnce)
{
    for (const bool inherited : {false, true}) {
        SettingsStandIn owner;
        owner.caption = QStringLiteral("as designed");
        owner.BeginLoading();
        auto* lang = new TtrLangLinked(&owner, "trLangLinked");
        lang->SetNumOfLanguages(2);
        lang->SetActiveLanguage(2);
        lang->SetIsInheritedOwner(inherited);
        lang->Captions()->Add(Entry({"TSettingsFrm", "Settings", "Настройки"}));
        owner.EndLoading();
        lang->FinishLoading();
        EXPECT_EQ(owner.caption, inherited ? "Настройки" : "as designed") << inherited;
    }
}

// Lists stored with TAB as their delimiter are told by a TAB in the first dialog word or the first
// locale entry, whatever their number (or by N + 1 of them in the first caption, locale or hint).
TEST(EndOfLoading, ATabInTheFirstDialogWordOrLocaleMeansTabDelimitedLists)
{
    const struct {
        const char* what;
        QStringList dialogWords;
        QStringList locales;
        bool converted;
    } cases[] = {
        {"the first dialog word", {Entry({"Warning", "Warning"}, Tab), Entry({"Error", "Error"})}, {}, true},
        {"a later dialog word only", {Entry({"Warning", "Warning"}), Entry({"Error", "Error"}, Tab)}, {}, false},
        {"the first locale", {}, {Entry({"Decimal Separator", ","}, Tab)}, true},
        {"none", {Entry({"Warning", "Warning"})}, {Entry({"Decimal Separator", ","})}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestRtdOwner owner;
        owner.BeginLoading();
        TtrLang lang(&owner, "trLang");
        lang.SetNumOfLanguages(2); // one field each: never N + 1 TABs
        lang.DlgsCaptions()->Assign(c.dialogWords);
        lang.Locales()->Assign(c.locales);
        lang.Hints()->Add(QString("OkBtn") + Tab + "tabbed text" + D + D + D);
        owner.EndLoading();
        lang.FinishLoading();
        EXPECT_EQ(lang.Hints()->Get(0), QString("OkBtn") + (c.converted ? D : Tab) + "tabbed text" + D + D + D);
        if (c.converted) {
            EXPECT_FALSE((Lines(lang.DlgsCaptions()) + Lines(lang.Locales())).join("").contains(Tab));
        }
    }
}

// Without such a dialog word or locale, N + 1 TABs in the first caption or hint (a key and N texts, each
// ended) tell lists stored with TAB; fewer may be TABs within a text.
TEST(EndOfLoading, NPlusOneTabsInTheFirstCaptionOrHintMeanTabDelimitedLists)
{
    const QString tabbed = QString("Label1") + Tab + "Label" + Tab + "Метка" + Tab;
    const QString textTab = QString("Label1") + Tab + "Label" + Tab + "Метка" + D;
    const QString plain = Entry({"OkBtn", "OK", "Готово"});
    const struct {
        const char* what;
        QStringList captions;
        QStringList hints;
        bool converted;
    } cases[] = {
        {"the first caption", {tabbed}, {}, true},
        {"the first hint", {}, {tabbed}, true},
        {"a caption after the first", {plain, tabbed}, {}, false},
        {"N TABs only", {textTab}, {}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestRtdOwner owner;
        owner.BeginLoading();
        TtrLang lang(&owner, "trLang");
        lang.SetNumOfLanguages(2);
        lang.Captions()->Assign(c.captions);
        lang.Hints()->Assign(c.hints);
        owner.EndLoading();
        lang.FinishLoading();
        const QStringList stored = Lines(lang.Captions()) + Lines(lang.Hints());
        EXPECT_EQ(stored.contains(Entry({"Label1", "Label", "Метка"})), c.converted);
        EXPECT_EQ(stored.join("").contains(Tab), !c.converted);
    }
}

// A fonts holder that leaves the window is no longer asked.
TEST(EndOfLoading, AFontsHolderThatLeavesTheWindowIsForgotten)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    TtrLang holder(nullptr);
    holder.setObjectName("holder");
    owner.InsertComponent(&holder);
    lang.SetFontsInfoHolder(&holder);
    owner.RemoveComponent(&holder);
    EXPECT_EQ(lang.FontsInfoHolder(), nullptr);
}

// A designed window's component keeps its message texts in the list it edits, padded to a field per
// language; the running program's builds the sorted table and leaves the entries as stored.
TEST(EndOfLoading, ADesignedWindowPadsTheMessageTexts)
{
    for (const bool designing : {false, true}) {
        TestRtdOwner owner;
        owner.SetDesigning(designing);
        owner.BeginLoading();
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.SetNumOfLanguages(2);
        lang.Strings()->Add(QString("IDS_1") + D + "one");
        owner.EndLoading();
        lang.FinishLoading();
        EXPECT_EQ(Lines(lang.Strings()),
                  QStringList{designing ? Entry({"IDS_1", "one", ""}) : QString("IDS_1") + D + "one"})
            << designing;
    }
}

// While the window is designed, each extended item follows the component its path starts with (the
// window itself by its class name), so that a renamed component keeps its items; an item of a component
// the window lacks is freed. At run time the paths stay as stored.
TEST(EndOfLoading, ADesignedWindowsExtendedItemsFollowTheirComponents)
{
    struct Case {
        bool designing;
        QStringList loaded;
        QStringList renamed;
    };
    const Case cases[] = {
        {false,
         {"TCalcRtdFrm.Caption", "cbMod.Left", "Ghost.Left"},
         {"TCalcRtdFrm.Caption", "cbMod.Left", "Ghost.Left"}},
        {true, {"TCalcRtdFrm.Caption", "cbMod.Left"}, {"TCalcRtdFrm.Caption", "cbModule.Left"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.designing);
        TestRtdOwner owner;
        owner.SetDesigning(c.designing);
        owner.BeginLoading();
        TtrLangLinked lang(&owner, "trLangLinked");
        auto* cbMod = new QObject(&owner);
        cbMod->setObjectName("cbMod");
        owner.InsertComponent(cbMod);
        for (const char* path : {"TCalcRtdFrm.Caption", "cbMod.Left", "Ghost.Left"})
            lang.ExtendedTranslations()->Add()->SetIdentifier(path);
        owner.EndLoading();
        lang.FinishLoading();
        const auto identifiers = [&lang] {
            QStringList list;
            for (int i = 0; i < lang.ExtendedTranslations()->Count(); ++i)
                list << lang.ExtendedTranslations()->ItemAt(i)->Identifier();
            return list;
        };
        EXPECT_EQ(identifiers(), c.loaded);
        EXPECT_TRUE(lang.ExtendedTranslations()->ItemAt(0)->IsRoot());
        EXPECT_EQ(lang.ExtendedTranslations()->ItemAt(0)->RelComponent(), c.designing ? &owner : nullptr);
        cbMod->setObjectName("cbModule");
        EXPECT_EQ(identifiers(), c.renamed);
        // Renaming the keys as well leaves each path naming the component once.
        lang.ComponentRenamed("cbMod", "cbModule");
        EXPECT_EQ(identifiers().value(1), "cbModule.Left");
    }
}

TEST(EndOfLoading, ADesignedLinkedComponentTakesNoCommonListsFromItsContainer)
{
    TtrLang container(nullptr);
    container.Locales()->Assign(QStringList{Entry({"Decimal Separator", ","})});
    for (const bool designing : {false, true}) {
        TestRtdOwner owner;
        owner.SetDesigning(designing);
        owner.BeginLoading();
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.SetCommonContainer(&container);
        owner.EndLoading();
        lang.FinishLoading();
        EXPECT_EQ(Lines(lang.Locales()), designing ? QStringList{} : Lines(container.Locales())) << designing;
        EXPECT_EQ(lang.DlgsCaptions()->Count(), designing ? 0 : 15) << designing;
    }
}
