// The language dispatcher: linking, the switch of every linked component with its vetoes, the checks
// made before anything changes, the setters, and detaching whichever side goes first.

#include "I18nTestSupport.h"
#include "i18n/LangDispatcher.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// A dispatcher with two languages, "English" and "Russian", English active.
std::unique_ptr<TtrLangDispatcher> TwoLanguages()
{
    // A dispatcher without an owner, so no window decides whether it is designed.
    auto dispatcher = std::make_unique<TtrLangDispatcher>(nullptr);
    // The count is set before the names, so both names fit within it.
    dispatcher->SetNumOfLanguages(2);
    TStringList names({"English", "Russian"});
    dispatcher->SetLangNames(&names);
    return dispatcher;
}

} // namespace

TEST(Dispatcher, NewDispatcherDefaults)
{
    TtrLangDispatcher dispatcher(nullptr);
    // A new dispatcher has one language, the first active, with a generated name, while Language()
    // is still empty and no component is linked.
    EXPECT_EQ(dispatcher.ActiveLanguage(), 1);
    EXPECT_EQ(dispatcher.NumOfLanguages(), 1);
    EXPECT_EQ(Lines(dispatcher.LangNames()), QStringList{"Language N1"});
    EXPECT_EQ(dispatcher.Language(), "");
    EXPECT_EQ(dispatcher.TrLangsCount(), 0);
}

TEST(Dispatcher, LinkingGivesTheComponentItsLanguages)
{
    auto dispatcher = TwoLanguages();
    dispatcher->SetActiveLanguage(2);
    // The numbers given to the constructor are the languages the components are stored with: the
    // first matches the dispatcher's active language, the second does not.
    CountingComponent russian(2);
    CountingComponent english(1);
    QList<TtrCustomLang*> told;
    dispatcher->SetOnLinkToDispatcher([&](TtrLangDispatcher*, TtrCustomLang* c) { told << c; });

    // Its own names give it another name for the dispatcher's language; linking gives it the dispatcher's.
    TStringList ownNames({"Englisch", "Russisch"});
    russian.lang->SetLangNames(&ownNames);
    // Before linking, the component reports the name from its own list.
    ASSERT_EQ(russian.lang->Language(), "Russisch");
    russian.lang->SetLangDispatcher(dispatcher.get());
    english.lang->SetLangDispatcher(dispatcher.get());
    // Linking to the same dispatcher a second time neither adds the component again nor tells the
    // handler again.
    english.lang->SetLangDispatcher(dispatcher.get()); // linked once only

    // Components are kept, and reported to the handler, in the order they were linked.
    EXPECT_EQ(dispatcher->LinkedComponents(), (QList<TtrCustomLang*>{russian.lang, english.lang}));
    EXPECT_EQ(told, (QList<TtrCustomLang*>{russian.lang, english.lang}));
    // Stored with the dispatcher's language: nothing applied. Stored with another: switched.
    EXPECT_EQ(russian.applied, 0);
    EXPECT_EQ(english.applied, 1);
    // After linking, both components carry the dispatcher's active language and its names, and
    // their own names are replaced.
    for (const CountingComponent* c : {&russian, &english}) {
        EXPECT_EQ(c->lang->ActiveLanguage(), 2);
        EXPECT_EQ(c->lang->Language(), "Russian");
        EXPECT_EQ(Lines(c->lang->LangNames()), (QStringList{"English", "Russian"}));
    }
}

TEST(Dispatcher, SwitchesEveryComponentInLinkOrderAndTells)
{
    auto dispatcher = TwoLanguages();
    CountingComponent first;
    CountingComponent second;
    QStringList events;
    int asked[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        CountingComponent& c = i == 0 ? first : second;
        c.lang->SetLangDispatcher(dispatcher.get());
        // Each handler captures its own index by value, so it counts and names only its component.
        c.lang->SetOnLanguageChanging([&, i](QObject*, int, bool&) { ++asked[i]; });
        c.lang->SetOnChangeLanguage([&, i](QObject*) { events << QStringLiteral("applied %1").arg(i); });
    }
    dispatcher->SetOnLanguageChanging(
        [&](QObject*, int language, bool&) { events << QStringLiteral("asked %1").arg(language); });
    dispatcher->SetOnLanguageChanged([&](QObject*) { events << QStringLiteral("changed"); });

    dispatcher->SetActiveLanguage(2);
    // The dispatcher's own handler is asked first, then each component applies the language in
    // link order, and the changed handler runs last, once.
    EXPECT_EQ(events, (QStringList{"asked 2", "applied 0", "applied 1", "changed"}));
    // Each component is asked once, by the dispatcher, not a second time by itself.
    EXPECT_EQ(asked[0], 1);
    EXPECT_EQ(asked[1], 1);
    EXPECT_EQ(dispatcher->Language(), "Russian");
    EXPECT_EQ(second.lang->ActiveLanguage(), 2);

    events.clear();
    // Setting the active language again leaves every handler silent.
    dispatcher->SetActiveLanguage(2);
    EXPECT_TRUE(events.isEmpty()) << "the same language again changes nothing";
}

TEST(Dispatcher, ARefusalLeavesEveryoneAsTheyWere)
{
    enum Refuser { DispatcherItself, FirstComponent, SecondComponent };
    for (Refuser refuser : {DispatcherItself, FirstComponent, SecondComponent}) {
        // The enum is printed as its number in the trace: 0, 1 or 2.
        SCOPED_TRACE(refuser);
        auto dispatcher = TwoLanguages();
        CountingComponent first;
        CountingComponent second;
        int asked[2] = {0, 0};
        for (int i = 0; i < 2; ++i) {
            CountingComponent& c = i == 0 ? first : second;
            c.lang->SetLangDispatcher(dispatcher.get());
            c.lang->SetOnLanguageChanging([&, i](QObject*, int, bool& allow) {
                ++asked[i];
                // Only the refuser sets allow to false; the others leave the change allowed.
                allow = refuser != (i == 0 ? FirstComponent : SecondComponent);
            });
        }
        dispatcher->SetOnLanguageChanging([&](QObject*, int, bool& allow) { allow = refuser != DispatcherItself; });
        bool changed = false;
        dispatcher->SetOnLanguageChanged([&](QObject*) { changed = true; });

        // Any refusal stops the whole switch, so nothing is applied, the changed handler does not
        // run and every language stays 1.
        dispatcher->SetActiveLanguage(2);
        EXPECT_EQ(dispatcher->ActiveLanguage(), 1);
        EXPECT_EQ(dispatcher->Language(), "English");
        EXPECT_FALSE(changed);
        for (const CountingComponent* c : {&first, &second}) {
            EXPECT_EQ(c->lang->ActiveLanguage(), 1);
            EXPECT_EQ(c->applied, 0);
        }
        // A dispatcher that refuses asks no component; when the first component refuses, the
        // second is never asked; when the second refuses, both have been asked.
        EXPECT_EQ(asked[0], refuser == DispatcherItself ? 0 : 1);
        EXPECT_EQ(asked[1], refuser == SecondComponent ? 1 : 0);
    }
}

TEST(Dispatcher, AnInvalidLanguageChangesNothing)
{
    struct {
        const char* name;
        int language;
        int componentLanguages; // the second component's own number, set after linking
    } cases[] = {{"zero", 0, 2}, {"negative", -1, 2}, {"above the count", 3, 2}, {"beyond a component", 2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto dispatcher = TwoLanguages();
        CountingComponent first;
        CountingComponent second;
        first.lang->SetLangDispatcher(dispatcher.get());
        second.lang->SetLangDispatcher(dispatcher.get());
        second.lang->SetNumOfLanguages(c.componentLanguages);
        int events = 0;
        dispatcher->SetOnLanguageChanging([&](QObject*, int, bool&) { ++events; });
        dispatcher->SetOnLanguageChanged([&](QObject*) { ++events; });

        // The checks throw before any handler runs, so neither the changing nor the changed
        // handler is called and no component is touched.
        EXPECT_THROW(dispatcher->SetActiveLanguage(c.language), ELanguageError);
        EXPECT_EQ(dispatcher->ActiveLanguage(), 1);
        EXPECT_EQ(dispatcher->Language(), "English");
        EXPECT_EQ(events, 0);
        for (const CountingComponent* component : {&first, &second}) {
            EXPECT_EQ(component->lang->ActiveLanguage(), 1);
            EXPECT_EQ(component->lang->Language(), "English");
            EXPECT_EQ(component->applied, 0);
        }
    }
}

// The stored values come in their stored order: the active language before the number of languages. A
// language the stored languages lack falls back to the first when loading ends.
TEST(Dispatcher, LoadingTakesTheStoredLanguageBeforeTheNumberOfLanguages)
{
    const struct {
        const char* what;
        int stored;
        const char* storedName;
        int active;
        const char* name;
    } cases[] = {
        {"the second of two", 2, "Russian", 2, "Russian"},
        {"beyond the stored languages", 3, "English", 1, "English"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TtrLangDispatcher dispatcher(nullptr);
        // Between BeginLoading and FinishLoading, values are taken in stored order without being
        // checked, so an active language of 3 is accepted before the count of 2 arrives.
        dispatcher.BeginLoading();
        dispatcher.SetActiveLanguage(c.stored);
        dispatcher.SetNumOfLanguages(2);
        TStringList names({"English", "Russian"});
        dispatcher.SetLangNames(&names);
        dispatcher.SetLanguage(c.storedName);
        // Finishing checks the stored active language against the count: 2 of 2 stays, while 3 of
        // 2 falls back to 1, whose name is "English".
        dispatcher.FinishLoading();
        EXPECT_EQ(dispatcher.ActiveLanguage(), c.active);
        EXPECT_EQ(dispatcher.Language(), c.name);
        // Loaded, it checks again, also with no component to check.
        EXPECT_THROW(dispatcher.SetActiveLanguage(3), ELanguageError);
        EXPECT_EQ(dispatcher.ActiveLanguage(), c.active);

        CountingComponent component;
        // A component linked later takes the active language settled by FinishLoading.
        component.lang->SetLangDispatcher(&dispatcher);
        EXPECT_EQ(component.lang->ActiveLanguage(), c.active);
        EXPECT_EQ(component.lang->Language(), c.name);
    }
}

TEST(Dispatcher, NumberOfLanguages)
{
    auto dispatcher = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(dispatcher.get());

    // A count below one throws and leaves the dispatcher's count and names and the component's
    // count as they were.
    for (int invalid : {0, -2}) {
        EXPECT_THROW(dispatcher->SetNumOfLanguages(invalid), ELanguageError) << invalid;
        EXPECT_EQ(dispatcher->NumOfLanguages(), 2);
        EXPECT_EQ(Lines(dispatcher->LangNames()), (QStringList{"English", "Russian"}));
        EXPECT_EQ(component.lang->NumOfLanguages(), 2);
    }
    // Growing the count to 3 adds a generated name for the new language, on the dispatcher and on
    // every linked component.
    dispatcher->SetNumOfLanguages(3);
    EXPECT_EQ(Lines(dispatcher->LangNames()), (QStringList{"English", "Russian", "Language N3"}));
    EXPECT_EQ(component.lang->NumOfLanguages(), 3);
    EXPECT_EQ(Lines(component.lang->LangNames()), (QStringList{"English", "Russian", "Language N3"}));
    dispatcher->SetActiveLanguage(3);
    EXPECT_EQ(component.lang->Language(), "Language N3");
    // The active language is set back to 1 before the count drops to 1, so it stays within the
    // count; the names are then cut to the first.
    dispatcher->SetActiveLanguage(1);
    dispatcher->SetNumOfLanguages(1);
    EXPECT_EQ(Lines(dispatcher->LangNames()), QStringList{"English"});
}

TEST(Dispatcher, LanguageByName)
{
    auto dispatcher = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(dispatcher.get());

    // The name is found regardless of letter case.
    dispatcher->SetLanguage("russian");
    EXPECT_EQ(dispatcher->ActiveLanguage(), 2);
    EXPECT_EQ(dispatcher->Language(), "Russian") << "spelt as in the names";
    EXPECT_EQ(component.lang->ActiveLanguage(), 2);
    // An unknown name throws and keeps the active language and its name.
    EXPECT_THROW(dispatcher->SetLanguage("German"), ELanguageError);
    EXPECT_EQ(dispatcher->ActiveLanguage(), 2);
    EXPECT_EQ(dispatcher->Language(), "Russian");
}

TEST(Dispatcher, NamesReachTheLinkedComponents)
{
    auto dispatcher = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(dispatcher.get());
    dispatcher->SetActiveLanguage(2);

    TStringList names({"Englisch", "Russisch"});
    // New names reach the dispatcher and the linked component; the active number stays 2 and now
    // names "Russisch".
    dispatcher->SetLangNames(&names);
    EXPECT_EQ(dispatcher->Language(), "Russisch");
    EXPECT_EQ(component.lang->Language(), "Russisch");
    EXPECT_EQ(Lines(component.lang->LangNames()), (QStringList{"Englisch", "Russisch"}));
    EXPECT_EQ(component.lang->ActiveLanguage(), 2);
}

TEST(Dispatcher, DefaultLanguageSettingsReachTheLinkedComponents)
{
    auto dispatcher = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(dispatcher.get());

    dispatcher->SetDefaultLanguage(2);
    dispatcher->SetUseDefaultLanguage(true);
    EXPECT_EQ(component.lang->DefaultLanguage(), 2);
    EXPECT_TRUE(component.lang->UseDefaultLanguage());
    for (int ignored : {0, 3}) {
        // Default language numbers outside 1 to the count are ignored without an exception, on the
        // dispatcher and on the component.
        dispatcher->SetDefaultLanguage(ignored);
        EXPECT_EQ(dispatcher->DefaultLanguage(), 2) << ignored;
        EXPECT_EQ(component.lang->DefaultLanguage(), 2) << ignored;
    }
}

TEST(Dispatcher, WhicheverGoesFirstLeavesTheOtherDetached)
{
    {
        auto dispatcher = TwoLanguages();
        auto component = std::make_unique<CountingComponent>();
        CountingComponent other;
        component->lang->SetLangDispatcher(dispatcher.get());
        other.lang->SetLangDispatcher(dispatcher.get());
        // Destroying a linked component removes it from the dispatcher's list, so a later switch
        // reaches only the components still linked.
        component.reset();
        EXPECT_EQ(dispatcher->LinkedComponents(), QList<TtrCustomLang*>{other.lang});
        dispatcher->SetActiveLanguage(2); // reaches only the living component
        EXPECT_EQ(other.lang->ActiveLanguage(), 2);
    }
    {
        auto dispatcher = TwoLanguages();
        CountingComponent first;
        CountingComponent second;
        first.lang->SetLangDispatcher(dispatcher.get());
        second.lang->SetLangDispatcher(dispatcher.get());
        // Destroying the dispatcher clears the dispatcher pointer of every linked component.
        dispatcher.reset();
        EXPECT_EQ(first.lang->LangDispatcher(), nullptr);
        EXPECT_EQ(second.lang->LangDispatcher(), nullptr);
        // With no dispatcher left, the component switches itself and applies the language once.
        first.lang->SetActiveLanguage(2); // no dispatcher to reach any more
        EXPECT_EQ(first.applied, 1);
    }
}

// A component set straight from one dispatcher to another follows only the second.
TEST(Dispatcher, AComponentMovedToAnotherDispatcherLeavesTheFirst)
{
    auto first = TwoLanguages();
    auto second = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(first.get());
    // Linking to a second dispatcher removes the component from the first one's list.
    component.lang->SetLangDispatcher(second.get());
    EXPECT_TRUE(first->LinkedComponents().isEmpty());
    EXPECT_EQ(second->LinkedComponents(), QList<TtrCustomLang*>{component.lang});

    // A switch on the first dispatcher no longer reaches the component, which stays on language 1
    // with nothing applied.
    first->SetActiveLanguage(2);
    EXPECT_EQ(component.lang->ActiveLanguage(), 1);
    EXPECT_EQ(component.applied, 0);
    // A first dispatcher still holding the component would wait for it to leave when destroyed.
    first->UnlinkComponent(component.lang);
}

TEST(Dispatcher, AComponentThatFailsIsAskedAgainNextTime)
{
    auto dispatcher = TwoLanguages();
    CountingComponent component;
    component.lang->SetLangDispatcher(dispatcher.get());
    int asked = 0;
    component.lang->SetOnLanguageChanging([&](QObject*, int, bool&) { ++asked; });
    // The exception from applying is passed out of the dispatcher's SetActiveLanguage to its
    // caller.
    component.lang->SetOnChangeLanguage([](QObject*) { throw std::runtime_error("failed"); });
    EXPECT_THROW(dispatcher->SetActiveLanguage(2), std::runtime_error);
    EXPECT_EQ(asked, 1);
    component.lang->SetOnChangeLanguage({});
    // With the throwing handler removed, the component's own switch calls its changing handler
    // again, so a failure does not leave the component marked as already asked.
    component.lang->SetActiveLanguage(1);
    EXPECT_EQ(asked, 2) << "the component asks its own handler again once the dispatcher is done";
}

// The test-mode number and flag are kept for whoever sets them; the pseudo-translations follow only the
// test-mode settings.
TEST(Dispatcher, TestModeAndPercentageAreKeptAndChangeNoText)
{
    auto dispatcher = TwoLanguages();
    EXPECT_FALSE(dispatcher->TestMode());
    EXPECT_EQ(dispatcher->TestPercentage(), 0);
    CountingComponent component;
    // The entry's second field is empty, so after the switch to language 2 the lookup has only the
    // first field's "one" to base any pseudo-translation on.
    component.lang->Strings()->Assign(QStringList{Entry({"IDS_1", "one", ""})});
    component.lang->SetLangDispatcher(dispatcher.get());
    dispatcher->SetTestMode(true);
    dispatcher->SetTestPercentage(50);
    dispatcher->SetActiveLanguage(2);
    EXPECT_TRUE(dispatcher->TestMode());
    EXPECT_EQ(dispatcher->TestPercentage(), 50);
    // The test-mode flag and percentage are stored and read back, but leave the looked-up text
    // empty.
    EXPECT_EQ(component.lang->GetText("IDS_1"), "") << "no pseudo-translation";
    // A flip-case kind, once made active in the test-mode settings, changes the first field's
    // "one" to "ONE".
    dispatcher->TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
    dispatcher->TestModeInfo()->SetActive(true);
    EXPECT_EQ(component.lang->GetText("IDS_1"), "ONE") << "the test-mode settings decide";
}

// A translation component taken out of the dispatcher's window, not destroyed, is unlinked as a destroyed
// one is; another component leaving changes nothing.
TEST(Dispatcher, AComponentLeavingTheDispatchersWindowIsUnlinked)
{
    for (const bool translation : {true, false}) {
        TestRtdOwner owner;
        TtrLangDispatcher dispatcher(&owner, QStringLiteral("trLangDispatcher"));
        dispatcher.SetNumOfLanguages(2);
        // A linked component placed in the dispatcher's own window, next to a plain object named
        // btOk.
        auto* lang = new TtrLangLinked(&owner, QStringLiteral("trLangLinked"));
        lang->SetNumOfLanguages(2);
        lang->SetLangDispatcher(&dispatcher);
        auto* other = new QObject(&owner);
        other->setObjectName(QStringLiteral("btOk"));
        owner.InsertComponent(other);
        ASSERT_EQ(dispatcher.TrLangsCount(), 1);

        // Taking the translation component out of the window unlinks it just as destroying it
        // would, while taking out the plain object leaves the link count at 1.
        owner.RemoveComponent(translation ? static_cast<QObject*>(lang) : other);
        EXPECT_EQ(dispatcher.TrLangsCount(), translation ? 0 : 1) << (translation ? "translation" : "other");
        // Only a component that is still linked follows the switch to language 2; the removed one
        // stays on 1.
        dispatcher.SetActiveLanguage(2);
        EXPECT_EQ(lang->ActiveLanguage(), translation ? 1 : 2) << (translation ? "translation" : "other");
    }
}
