// A translation component and the dispatcher while their window is designed: the texts are the ones to
// store, so stored data replace the lists, no other window's translation is taken, the table of messages
// is not rebuilt, and linking gives only the active language.

#include "I18nTestSupport.h"
#include "i18n/LangDispatcher.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The separator passed to GetLangValue, the character with code 1.
const QChar D(1);

// A dispatcher with two languages, "English" and "Russian", on a window of its own.
struct DispatcherWindow {
    DispatcherWindow()
    {
        dispatcher.SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        dispatcher.SetLangNames(&names);
    }
    // The owner is declared first, so it is constructed before the dispatcher that is given its
    // address and destroyed after it.
    TestRtdOwner owner;
    TtrLangDispatcher dispatcher{&owner, QStringLiteral("trLangDispatcher")};
};

TEST(DesignedWindow, StoredDataReplaceTheListsOfAnInheritedOwner)
{
    // The lists as they stood before parsing: an entry for "k" with both language fields filled,
    // and an entry for "z" that the parsed section does not mention.
    const QStringList held{Entry({"k", "a", "x"}), Entry({"z", "1", "2"})};
    const struct {
        const char* what;
        bool inherited, designing;
        QStringList expected;
    } cases[] = {
        {"a window of its own", false, false, {Entry({"k", "", "b"})}},
        {"an inherited window, running", true, false, {Entry({"k", "a", "b"}), held[1]}},
        {"an inherited window, designed", true, true, {Entry({"k", "", "b"})}},
    };
    // For a window of its own, and for an inherited window while designed, the parsed section
    // replaces the whole list, so "z" is dropped and "k" keeps an empty first field. For an
    // inherited window at run time the parsed entry is merged in: "k" keeps its stored "a" and
    // takes "b", and "z" stays.
    for (const auto& c : cases) {
        CountingComponent component;
        component.lang->SetIsInheritedOwner(c.inherited);
        component.owner.SetDesigning(c.designing);
        component.lang->Captions()->Assign(held);
        // The first line names the section the entries that follow belong to.
        component.lang->ParseTranslationLines({QStringLiteral("stCaptions_Unicode"), Entry({"k", "", "b"})});
        EXPECT_EQ(Lines(component.lang->Captions()), c.expected) << c.what;
    }
}

TEST(DesignedWindow, NoTranslationIsTakenFromTheMemory)
{
    DispatcherWindow window;
    window.dispatcher.TranslationMemoryOptions()->SetActive(true);
    window.dispatcher.TranslationMemoryOptions()->SetAutoUseForComponents(true);
    window.dispatcher.PrepareTranslationMemory();
    // A negative result from UpdateTranslation would leave the memory without the Russian text the
    // run-time case needs.
    ASSERT_GE(window.dispatcher.Memory().UpdateTranslation("Cancel", "Russian", "Отмена"), 0);
    CountingComponent component;
    component.lang->SetLangDispatcher(&window.dispatcher);
    const QString untranslated = Entry({"btCancel", "Cancel", ""});
    for (const bool designing : {false, true}) {
        component.owner.SetDesigning(designing);
        // Language 2 of the entry is empty, so any text returned at run time can only come from
        // the memory; while designed the empty field is returned as it is.
        EXPECT_EQ(component.lang->GetLangValue(untranslated, D, 2), designing ? "" : "Отмена")
            << (designing ? "designed" : "running");
    }
}

TEST(DesignedWindow, LookupsReadTheListWhileDesignedAndTheTableFollowsOnceDesigningEnds)
{
    CountingComponent component;
    component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", "один"})});
    // At run time the lookup reads the table built from the list, which gives the first field.
    EXPECT_EQ(component.lang->GetTextOrDefault("IDS_1"), "one");
    component.owner.SetDesigning(true);
    // While designed, a new list is read straight away, with no rebuilt table needed.
    component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "uno", "один"})});
    EXPECT_EQ(component.lang->GetTextOrDefault("IDS_1"), "uno") << "the list as the designer left it";
    // The list is changed while still designed, so the table can only show "eins" if it is made
    // anew when designing ends.
    component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "eins", "один"})});
    component.owner.SetDesigning(false);
    EXPECT_EQ(component.lang->GetTextOrDefault("IDS_1"), "eins") << "the table made anew";
}

TEST(DesignedWindow, LinkingGivesOnlyTheActiveLanguage)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("linked.lng"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The file names the two languages, holds one string of the window TCalcRtdFrm with its fields
    // in UTF-8, and flags itself as UTF-8.
    file.write("[Language names - for internal use only!]\r\nLanguage_1=English\r\nLanguage_2=Russian\r\n"
               "[Strings]\r\nTCalcRtdFrm.IDS_1=one~!@#\xD0\xBE\xD0\xB4\xD0\xB8\xD0\xBD~!@#\r\n"
               "[OPTIONS]\r\nIsUTF8File=1\r\n");
    file.close();
    const struct {
        const char* what;
        bool dispatcherDesigned, componentDesigned;
        bool atRunTime;
    } cases[] = {
        {"both running", false, false, true},
        {"the component's window designed", false, true, false},
        {"the dispatcher's window designed", true, false, false},
    };
    for (const auto& c : cases) {
        DispatcherWindow window;
        window.dispatcher.SetActiveLanguage(2);
        window.dispatcher.SetFileName(path);
        window.dispatcher.TranslationMemoryOptions()->SetActive(true);
        window.dispatcher.PrepareTranslationMemory();
        int told = 0;
        // Counts the components the dispatcher reports as linked.
        window.dispatcher.SetOnLinkToDispatcher([&](TtrLangDispatcher*, TtrCustomLang*) { ++told; });
        window.owner.SetDesigning(c.dispatcherDesigned);
        CountingComponent component;
        component.owner.SetDesigning(c.componentDesigned);
        component.lang->SetLangDispatcher(&window.dispatcher);

        // The active language is passed on by linking in every case, designed or not.
        EXPECT_EQ(component.lang->ActiveLanguage(), 2) << c.what;
        // Only at run time does linking tell the handler, load the dispatcher's file into the
        // component, and give the memory the window's owner name.
        EXPECT_EQ(told, c.atRunTime ? 1 : 0) << c.what;
        EXPECT_EQ(Lines(component.lang->Strings()),
                  c.atRunTime ? QStringList{Entry({"IDS_1", "one", "один"})} : QStringList())
            << c.what << ": the dispatcher's file";
        EXPECT_EQ(window.dispatcher.Memory().OwnerNames(), c.atRunTime ? QStringList{"TCalcRtdFrm"} : QStringList())
            << c.what << ": the translation memory";
    }
}

TEST(DesignedWindow, TheDispatchersMemoryTakesItsLanguagesOnlyAtRunTime)
{
    for (const bool designing : {false, true}) {
        DispatcherWindow window;
        window.owner.SetDesigning(designing);
        // BeginLoading and FinishLoading bracket the reading of stored values; the memory's
        // languages are taken from the dispatcher's names when loading finishes, and only at run
        // time.
        window.dispatcher.BeginLoading();
        window.dispatcher.FinishLoading();
        EXPECT_EQ(window.dispatcher.Memory().BaseLanguageName, designing ? "" : "English");
        EXPECT_EQ(window.dispatcher.Memory().OtherLanguages, designing ? QStringList() : QStringList{"Russian"});
    }
}

} // namespace
