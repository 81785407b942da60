// The translation component: creation, defaults, the end of loading and the string operations.

#include "FileTestWindows.h"
#include "I18nTestSupport.h"
#include "i18n/EntryFields.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

TEST(Component, CharsetsOfAllLanguagesTakeTheHoldersNamesWhereTheWindowHasNone)
{
    CalcWindow holder;
    holder.lang->SetNumOfLanguages(3);
    // The holder's entry is keyed by its window's class name and gives a charset for each of the
    // three languages.
    holder.lang->CharSets()->Assign(
        QStringList{Entry({"TCalcFrm", "DEFAULT_CHARSET", "RUSSIAN_CHARSET", "GREEK_CHARSET"})});
    SettingsWindow window;
    window.lang->SetNumOfLanguages(3);
    // The window's own entry names only the first language's charset and leaves the other two
    // fields empty.
    window.lang->CharSets()->Assign(QStringList{Entry({"TSettingsFrm", "EASTEUROPE_CHARSET", "", ""})});
    window.lang->SetFontsInfoHolder(holder.lang);
    window.lang->SetActiveLanguage(3);
    // Language 1 takes the window's own EASTEUROPE_CHARSET (238); languages 2 and 3 are empty
    // there and take the holder's RUSSIAN_CHARSET (204) and GREEK_CHARSET (161); the holder's
    // first field is not used.
    EXPECT_EQ(window.lang->CharsetArray(), (QList<int>{238, 204, 161}));
    // Languages are numbered from 1, so language n reads index n - 1 of the array.
    for (int n = 1; n <= 3; ++n)
        EXPECT_EQ(window.lang->GetCharsetForLanguage(n), window.lang->CharsetArray()[n - 1]);
    // The value 1 is the one DEFAULT_CHARSET gives in the owner's-entry test below.
    EXPECT_EQ(window.lang->GetCharsetForLanguage(4), 1); // no such language anywhere
}

TEST(Component, OneTranslationComponentPerOwner)
{
    TestRtdOwner owner;
    // The owner takes this component, so the test does not delete it.
    auto* first = new TtrLangLinked(&owner, "trLangLinked"); // owned by its owner
    // A second component of either class under the same owner throws from its constructor.
    EXPECT_THROW(TtrLang(&owner, "trLang"), std::runtime_error);
    EXPECT_THROW(TtrLangLinked(&owner, "another"), std::runtime_error);
    // The refused constructions leave no component registered with the owner.
    EXPECT_EQ(owner.ComponentCount(), 1);
    // The upper-case name still finds the component, so the owner's lookup ignores letter case.
    EXPECT_EQ(owner.FindComponent("TRLANGLINKED"), first);
}

TEST(Component, NewComponentDefaults)
{
    TtrLang lang(nullptr);
    EXPECT_EQ(Lines(lang.LangNames()), QStringList{"Language N1"});
    EXPECT_EQ(lang.Language(), "Language N1");
    EXPECT_EQ(lang.NumOfLanguages(), 1);
    EXPECT_EQ(lang.ActiveLanguage(), 1);
    // Delimiter 1 is the character 1 that separates fields in every entry checked below.
    EXPECT_EQ(lang.LangDelim(), 1);
    EXPECT_EQ(lang.ExcludedProperties()->Count(), 30);
    EXPECT_EQ(Lines(lang.StringsTypes()), (QStringList{"TIB_STRINGLIST", "TSTRINGLIST"}));
    EXPECT_TRUE(lang.AutoSkipEmpties());
    const QStringList dialogs = Lines(lang.DlgsCaptions());
    ASSERT_EQ(dialogs.size(), 15);
    EXPECT_EQ(dialogs[13], Entry({"Yes To All", "Yes to &All"}));
    EXPECT_EQ(dialogs[12], Entry({"No To All", "N&o to All"}));
    // With one language an entry is a key, its delimiter, one text and a closing delimiter, which
    // makes two delimiters in each entry.
    for (const QString& entry : dialogs)
        EXPECT_EQ(entry.count(QChar(1)), 2) << entry.toStdString();
}

TEST(Component, PublishesItsListsByClass)
{
    TtrLang lang(nullptr);
    TtrLangLinked linked(nullptr);
    EXPECT_EQ(lang.GetPropListByType(TStringsType::stLocales), lang.Locales());
    // The lower-case name finds the list, so list lookup by name ignores letter case.
    EXPECT_EQ(lang.GetPropListByName("dlgscaptions"), lang.DlgsCaptions());
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stCaptions), linked.Captions());
    // A linked component publishes no dialog captions or locales by type, and neither class
    // publishes a list for list view and tree view items.
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stDlgsCaptions), nullptr);
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stLocales), nullptr);
    EXPECT_EQ(lang.GetPropListByType(TStringsType::stListView_TreeView_Items), nullptr);
}

TEST(Component, VersionIgnoresWhatIsStored)
{
    TtrLang lang(nullptr);
    lang.setProperty("Version", QStringLiteral("1.0"));
    EXPECT_EQ(lang.Version(), "7.8.5.2");
}

TEST(Component, LoadingSetsNamesAndTheActiveLanguage)
{
    TestRtdOwner owner;
    // Loading begun on the owner puts a component created afterwards into loading too, as the next
    // assertion checks.
    owner.BeginLoading();
    TtrLangLinked lang(&owner, "trLangLinked");
    EXPECT_TRUE(lang.Loading());
    // Raising the count appends a default name for each new language.
    lang.SetNumOfLanguages(2);
    EXPECT_EQ(Lines(lang.LangNames()), (QStringList{"Language N1", "Language N2"}));
    lang.SetActiveLanguage(2);
    TStringList names({"English", "Russian"});
    // Language follows the active language, 2, so it becomes the second of the new names.
    lang.SetLangNames(&names);
    EXPECT_EQ(lang.Language(), "Russian");
    lang.Strings()->Add(Entry({"IDS_1", "one", "один"}));
    // While loading no lookup table is built, so a string just added is not found.
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), ""); // no table while loading
    lang.FinishLoading();
    EXPECT_FALSE(lang.Loading());
    // Finishing loading builds the table, and the lookup returns the field of active language 2.
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "один");
}

TEST(Component, FinishLoadingTurnsTabsIntoTheDelimiter)
{
    const QChar tab(u'\t');
    // The stored delimiter is tried as 1 and as 9, the TAB character; the result must not depend
    // on it.
    for (int storedDelim : {1, 9}) {
        TestRtdOwner owner;
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.BeginLoading();
        lang.SetNumOfLanguages(2);
        lang.SetLangDelim(storedDelim);
        lang.Captions()->Add(Entry({"Label1", "a", "b"}, tab));
        lang.Strings()->Add(Entry({"IDS_1", "x", "y"}, tab));
        lang.FinishLoading();
        // Either way the end of loading turns TABs into delimiter 1 and sets the delimiter to 1.
        EXPECT_EQ(lang.LangDelim(), 1);
        EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"Label1", "a", "b"})}) << storedDelim;
        // With language 1 active the first text field is returned.
        EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "x") << storedDelim;
    }
}

TEST(Component, FinishLoadingCompletesTheOlderLocalesLayout)
{
    for (int count : {0, 11, 15}) {
        TestRtdOwner owner;
        TtrLang lang(&owner, "trLang");
        lang.BeginLoading();
        for (int i = 0; i < count; ++i)
            lang.Locales()->Add(Entry({QStringLiteral("key %1").arg(i), "v"}));
        lang.FinishLoading();
        // Only the older layout of 11 entries is completed to 15; an empty list and a full one of
        // 15 are left as they are.
        const int expected = count == 11 ? 15 : count;
        ASSERT_EQ(lang.Locales()->Count(), expected);
        if (count == 11) {
            EXPECT_TRUE(lang.Locales()->Get(14).startsWith(QString("Long Day Names") + QChar(1)));
        }
    }
}

TEST(Component, CharsetsComeFromTheOwnersEntry)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.BeginLoading();
    lang.SetNumOfLanguages(2);
    // Only the entry under the owner's class name, TCalcRtdFrm, is used; the Grid entry is
    // ignored.
    lang.CharSets()->Assign(QStringList{Entry({"Grid", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET"}),
                                        Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "russian_charset"})});
    lang.FinishLoading();
    EXPECT_EQ(lang.GetCharsetForLanguage(1), 1);
    // "russian_charset" in lower case is not recognised, so language 2 falls back to 1 just like
    // DEFAULT_CHARSET.
    EXPECT_EQ(lang.GetCharsetForLanguage(2), 1); // names compare exactly
    // The arguments are the list, the new text, the key and the language; replacing the second
    // field of the owner's entry changes language 2 at once, without another end of loading.
    lang.ReplaceStringValue(lang.CharSets(), "RUSSIAN_CHARSET", "TCalcRtdFrm", 2);
    EXPECT_EQ(lang.GetCharsetForLanguage(2), 204);
    lang.SetActiveLanguage(2);
    // CurrentCharset follows the active language.
    EXPECT_EQ(lang.CurrentCharset(), 204);
}

TEST(Component, GetStringValueTakesTheLastEntryOfAKey)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.Captions()->Assign(QStringList{Entry({"Btn", "first", "1"}), Entry({"btn", "second", "2"}), "broken"});
    // "Btn" and "btn" both match "BTN", and the later entry wins; an entry without a delimiter has
    // no field 1, so it gives an empty text.
    EXPECT_EQ(lang.GetStringValue(lang.Captions(), "BTN", 1), "second");
    EXPECT_EQ(lang.GetStringValue(lang.Captions(), "broken", 1), "");
    EXPECT_EQ(lang.GetStringValue(lang.Captions(), "none", 1), "");
}

TEST(Component, ReplaceStringValue)
{
    const QChar d(1);
    struct {
        QString entry;
        int lang;
        QString expected;
    } cases[] = {
        {Entry({"K", "a", "b"}), 1, Entry({"K", "new", "b"})},
        {Entry({"K", "a", "b"}), 2, Entry({"K", "a", "new"})},
        // A field that did not exist is added with its closing delimiter, so that it reads back.
        {Entry({"K", "a"}), 2, Entry({"K", "a", "new"})},
        {QString("K") + d + "a", 1, Entry({"K", "new"})},
        // Fewer fields than that: unchanged.
        {QString("K") + d + "a", 2, QString("K") + d + "a"},
    };
    for (const auto& c : cases) {
        TtrLang lang(nullptr);
        lang.SetNumOfLanguages(2);
        // The entry appears twice so that the test shows only the first match is changed and the
        // second stays as it was.
        lang.OtherStrings()->Assign(QStringList{Entry({"Other", "o", "p"}), c.entry, c.entry});
        // The lower-case key "k" matches "K", so the key comparison ignores letter case.
        lang.ReplaceStringValue(lang.OtherStrings(), "new", "k", c.lang);
        EXPECT_EQ(Lines(lang.OtherStrings()), (QStringList{Entry({"Other", "o", "p"}), c.expected, c.entry}))
            << c.entry.toStdString() << " field " << c.lang;
        // Each changed entry must also read back "new" as the field of that language.
        if (c.expected != c.entry) {
            EXPECT_EQ(i18n::ExtractLangField(lang.OtherStrings()->Get(1), d, c.lang), "new");
        }
    }
    TtrLang lang(nullptr);
    lang.OtherStrings()->Add(Entry({"K", "a"}));
    // A key that no entry has leaves the list untouched.
    lang.ReplaceStringValue(lang.OtherStrings(), "new", "missing", 1);
    EXPECT_EQ(Lines(lang.OtherStrings()), QStringList{Entry({"K", "a"})});
}

TEST(Component, AddStringFillsEveryLanguageField)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    // An entry whose key differs only in letter case is neither matched nor changed by AddString.
    lang.Strings()->Add(Entry({"ids_7", "other case", ""}));
    // The first call adds IDS_7 with one text; the second replaces that entry, keeps two texts for
    // the two languages and drops the third.
    EXPECT_TRUE(lang.AddString("IDS_7", {"seven"}));
    EXPECT_TRUE(lang.AddString("IDS_7", {"seven again", "семь", "ignored"}));
    EXPECT_EQ(Lines(lang.Strings()),
              (QStringList{Entry({"ids_7", "other case", ""}), Entry({"IDS_7", "seven again", "семь"})}));
}

TEST(Component, ActiveLanguageStaysWithinTheLanguages)
{
    struct {
        const char* name;
        bool loading;
        bool owner;
        int value;
        int expected; // the active language afterwards
        bool raises;
        const char* message;
    } cases[] = {
        {"in range", false, true, 2, 2, false, ""},
        {"above", false, true, 3, 1, true,
         "TCalcRtdFrm: 3 - is not a valid property value!\rValue must be within [1..2]!"},
        {"zero", false, true, 0, 1, true,
         "TCalcRtdFrm: 0 - is not a valid property value!\rValue must be within [1..2]!"},
        {"without owner", false, false, 3, 1, true, "3 - is not a valid property value!\rValue must be within [1..2]!"},
        // While loading an out-of-range value is ignored, never stored.
        {"above while loading", true, true, 3, 1, false, ""},
        {"zero while loading", true, true, 0, 1, false, ""},
        {"in range while loading", true, true, 2, 2, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRtdOwner owner;
        // The message starts with the owner's class name and a colon only when there is an owner.
        TtrLangLinked lang(c.owner ? &owner : nullptr, "trLangLinked");
        lang.SetNumOfLanguages(2);
        // Loading is begun after the language count is set, so only the active language is set
        // while loading.
        if (c.loading)
            lang.BeginLoading();
        try {
            lang.SetActiveLanguage(c.value);
            EXPECT_FALSE(c.raises);
        } catch (const ELanguageError& error) {
            EXPECT_TRUE(c.raises);
            EXPECT_EQ(error.Message(), QString::fromLatin1(c.message));
        }
        // A refused or ignored value leaves language 1 active.
        EXPECT_EQ(lang.ActiveLanguage(), c.expected);
        if (c.loading) {
            lang.FinishLoading();
            // The end of loading does not bring back a value that was ignored while loading.
            EXPECT_EQ(lang.ActiveLanguage(), c.expected);
        }
    }
}

TEST(Component, ActiveLanguageAsksAndApplies)
{
    // CountingComponent counts in applied each time a language change is applied.
    CountingComponent c;
    int asked = 0;
    bool allow = false;
    c.lang->SetOnLanguageChanging([&](QObject* sender, int language, bool& allowChange) {
        EXPECT_EQ(sender, c.lang);
        EXPECT_EQ(language, 2);
        ++asked;
        // The handler decides through allowChange; while it is false the change is refused and
        // nothing is applied.
        allowChange = allow;
    });
    c.lang->SetActiveLanguage(2);
    EXPECT_EQ(c.lang->ActiveLanguage(), 1) << "refused";
    EXPECT_EQ(c.applied, 0);
    allow = true;
    c.lang->SetActiveLanguage(2);
    EXPECT_EQ(c.lang->ActiveLanguage(), 2);
    // Applying the language also updates Language to that language's name.
    EXPECT_EQ(c.lang->Language(), "Russian");
    EXPECT_EQ(c.applied, 1);
    c.lang->SetActiveLanguage(2);
    // Setting the language that is already active neither calls the handler nor applies anything.
    EXPECT_EQ(asked, 2) << "the same language again asks nothing";
    EXPECT_EQ(c.applied, 1);
}

TEST(Component, TabsAreFoundInAnyOfTheTestedLists)
{
    const QChar tab(u'\t');
    const QString tabbed = Entry({"Key", "a", "b"}, tab); // N + 1 TABs
    // Only one TAB between key and text, not one after every field, so this entry is not taken as
    // TAB-delimited.
    const QString oneTab = QString("Label") + tab + "text" + QChar(1) + QChar(1) + QChar(1);
    const QString plain = Entry({"Key", "a", "b"});
    struct {
        const char* name;
        QString caption;
        QString hint;
        bool tabs;
    } cases[] = {
        {"captions", tabbed, plain, true},
        {"hints after captions without", plain, tabbed, true},
        {"hints after an empty caption list", "", tabbed, true},
        {"a TAB in a text is no delimiter", oneTab, plain, false},
        {"none", plain, plain, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestRtdOwner owner;
        TtrLang lang(&owner, "trLang");
        lang.BeginLoading();
        lang.SetNumOfLanguages(2);
        // The default dialog captions are removed so that only the captions and hints set here are
        // examined.
        lang.DlgsCaptions()->Clear();
        if (!c.caption.isEmpty())
            lang.Captions()->Add(c.caption);
        lang.Hints()->Add(c.hint);
        lang.FinishLoading();
        // When any tested list holds TAB-delimited entries every list's TABs are converted;
        // otherwise a TAB stays where it was.
        EXPECT_EQ(lang.Hints()->Get(0).contains(tab), !c.tabs && c.hint.contains(tab));
        if (!c.caption.isEmpty()) {
            EXPECT_EQ(lang.Captions()->Get(0).contains(tab), !c.tabs && c.caption.contains(tab));
        }
    }
}

TEST(Component, DialogCaptionsFollowNeedAllDlgs)
{
    TestRtdOwner owner;
    TtrLang lang(&owner, "trLang");
    lang.SetNeedAllDlgs(true);
    // Turning NeedAllDlgs on extends the 15 default dialog captions to 86.
    ASSERT_EQ(lang.DlgsCaptions()->Count(), 86);
    EXPECT_EQ(lang.DlgsCaptions()->Get(15), Entry({"Open", "&Open"}));
    EXPECT_EQ(lang.DlgsCaptions()->Get(85), Entry({"Find", "Find"}));
    // Turning it off cuts the list back to the first 15 entries.
    lang.SetNeedAllDlgs(false);
    EXPECT_EQ(lang.DlgsCaptions()->Count(), 15);
    EXPECT_EQ(lang.DlgsCaptions()->Get(14), Entry({"Help", "&Help"}));
    // Without NeedAllDlgs only the full list of 86 is cut; the end of loading leaves another count alone.
    lang.DlgsCaptions()->Add(Entry({"Open", "&Open"}));
    lang.BeginLoading();
    lang.FinishLoading();
    // A list of 16 is neither the full list nor the short one, so the end of loading keeps all 16.
    EXPECT_EQ(lang.DlgsCaptions()->Count(), 16);
}

TEST(Component, StoreAsUtf8TakesTheFirstEntryOfAKeyExceptForFonts)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.SetStoreAsUTF8(true);
    for (TStrings* list : {lang.Captions(), lang.Fonts(), lang.CharSets()})
        list->Assign(QStringList{Entry({"Btn", "first", "1"}), Entry({"btn", "second", "2"})});
    // With StoreAsUTF8 the captions take the first entry of a key.
    EXPECT_EQ(lang.GetStringValue(lang.Captions(), "BTN", 1), "first");
    // Fonts and charsets still take the last entry, "second" and "2".
    EXPECT_EQ(lang.GetStringValue(lang.Fonts(), "BTN", 1), "second");
    EXPECT_EQ(lang.GetStringValue(lang.CharSets(), "BTN", 2), "2");
}

TEST(Component, AddStringPadsMissingLanguages)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(3);
    // Only one text is given for three languages; the other two fields are added empty, each with
    // its closing delimiter.
    EXPECT_TRUE(lang.AddString("IDS_9", {"nine"}));
    EXPECT_EQ(Lines(lang.Strings()),
              QStringList{QString("IDS_9") + QChar(1) + "nine" + QChar(1) + QChar(1) + QChar(1)});
    EXPECT_EQ(lang.GetTextOrDefault("IDS_9"), "nine");
}

TEST(Component, ChangeLocalesFillsAnEmptyLocalesList)
{
    TtrLang lang(nullptr);
    // Turning ChangeLocales on fills an empty locales list with 15 default entries of one language
    // field each.
    lang.SetChangeLocales(true);
    ASSERT_EQ(lang.Locales()->Count(), 15);
    EXPECT_TRUE(lang.Locales()->Get(0).startsWith(QString("Currency String") + QChar(1)));
    EXPECT_TRUE(lang.Locales()->Get(14).startsWith(QString("Long Day Names") + QChar(1)));
    for (const QString& entry : Lines(lang.Locales()))
        EXPECT_EQ(entry.count(QChar(1)), 2) << entry.toStdString();
    lang.SetChangeLocales(false);
    lang.Locales()->Assign(QStringList{Entry({"Decimal Separator", ","})});
    lang.SetChangeLocales(true);
    // Turning it on again finds one entry already there and adds nothing.
    EXPECT_EQ(lang.Locales()->Count(), 1) << "a list with entries is kept";
}

TEST(Component, LinkedComponentTakesItsContainersCommonLists)
{
    TestRtdOwner owner;
    TtrLang container(nullptr);
    // The container stores its entries with TAB as the delimiter.
    container.SetLangDelim(9);
    container.Locales()->Assign(QStringList{Entry({"Decimal Separator", ","}, u'\t')});
    TtrLangLinked lang(&owner, "trLangLinked");
    EXPECT_EQ(lang.DlgsCaptions()->Count(), 15) << "without a container it keeps its own";
    lang.SetCommonContainer(&container);
    // The taken locales arrive with the linked component's own delimiter, 1, instead of the
    // container's TAB.
    EXPECT_EQ(Lines(lang.Locales()), QStringList{Entry({"Decimal Separator", ","})});
    EXPECT_EQ(lang.DlgsCaptions()->Count(), 15);
    EXPECT_EQ(lang.DlgsCaptions()->Get(0), Entry({"Warning", "Warning"}));
    // A component cannot become its own container; the setter keeps the container it had.
    lang.SetCommonContainer(&lang);
    EXPECT_EQ(lang.CommonContainer(), &container);
}

namespace {

QStringList Identifiers(const TtrExtendedItems& items)
{
    QStringList identifiers;
    for (int i = 0; i < items.Count(); ++i)
        identifiers << items.ItemAt(i)->Identifier();
    return identifiers;
}

} // namespace

// A component that leaves its window at run time, removed or destroyed, leaves DoNotTranslate and takes
// its extended items (every path that starts with its name) with it; its list entries stay, and so does
// whatever belongs to the window's other components.
TEST(Component, AComponentLeavingTheWindowTakesItsExclusionsAndExtendedItems)
{
    const struct {
        const char* how;
        std::function<void(SettingsWindow&, QObject*)> leave;
    } ways[] = {
        {"removed", [](SettingsWindow& w, QObject* component) { w.owner.RemoveComponent(component); }},
        {"destroyed", [](SettingsWindow&, QObject* component) { delete component; }},
    };
    for (const auto& way : ways) {
        SettingsWindow w;
        // Both btOk and BTOK are removed, so a name matches whatever its letter case.
        w.lang->DoNotTranslate()->Assign(QStringList{"btOk", "cbMod", "BTOK"});
        // BTOK.Font.Size goes, so paths match whatever their letter case; btOkX.Left stays because
        // the name must be followed by a dot, and the window's own TSettingsFrm.Width also stays.
        for (const char* path : {"btOk.Left", "BTOK.Font.Size", "cbMod.Left", "btOkX.Left", "TSettingsFrm.Width"})
            w.lang->ExtendedTranslations()->Add()->SetIdentifier(path);
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "OK", "Да"})});
        way.leave(w, w.owner.FindComponent("btOk"));
        EXPECT_EQ(Lines(w.lang->DoNotTranslate()), QStringList{"cbMod"}) << way.how;
        EXPECT_EQ(Identifiers(*w.lang->ExtendedTranslations()),
                  (QStringList{"cbMod.Left", "btOkX.Left", "TSettingsFrm.Width"}))
            << way.how;
        EXPECT_EQ(Lines(w.lang->Captions()), QStringList{Entry({"btOk", "OK", "Да"})}) << way.how;

        // A component without a name has nothing to take.
        auto* unnamed = new QObject(&w.owner);
        w.owner.InsertComponent(unnamed);
        way.leave(w, unnamed);
        EXPECT_EQ(Lines(w.lang->DoNotTranslate()), QStringList{"cbMod"}) << way.how;
        EXPECT_EQ(w.lang->ExtendedTranslations()->Count(), 3) << way.how;

        // Once the translation component is gone, components leave without telling it.
        delete w.lang;
        way.leave(w, w.owner.FindComponent("cbMod"));
        // cbMod leaves without the deleted component being touched, and the window no longer finds
        // it.
        EXPECT_EQ(w.owner.FindComponent("cbMod"), nullptr) << way.how;
    }
}

// The dispatcher leaving the window of the component linked to it: the component leaves it.
TEST(Component, ADispatcherLeavingTheWindowIsLeft)
{
    SettingsWindow w;
    auto* dispatcher = new TtrLangDispatcher(&w.owner, "trLangDispatcher");
    TStringList names({"English", "Russian"});
    dispatcher->SetLangNames(&names);
    // Linking records the component in the dispatcher's list, which the assertion after this line
    // checks.
    w.lang->SetLangDispatcher(dispatcher);
    ASSERT_EQ(dispatcher->LinkedComponents(), QList<TtrCustomLang*>{w.lang});
    // Removing the dispatcher from the window clears the link on both sides.
    w.owner.RemoveComponent(dispatcher);
    EXPECT_EQ(w.lang->LangDispatcher(), nullptr);
    EXPECT_TRUE(dispatcher->LinkedComponents().isEmpty());
    delete dispatcher;
}

TEST(Component, ALinkedComponentForgetsAContainerThatIsGone)
{
    TestRtdOwner owner;
    auto container = std::make_unique<TtrLang>(nullptr);
    container->Locales()->Assign(QStringList{Entry({"Decimal Separator", ","})});
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetCommonContainer(container.get());
    // Destroying the container is enough: the linked component's pointer to it is cleared.
    container.reset();
    EXPECT_EQ(lang.CommonContainer(), nullptr);
    // Loading finishes without a container to take lists from.
    lang.FinishLoading();
    EXPECT_EQ(Lines(lang.Locales()), QStringList{Entry({"Decimal Separator", ","})}) << "what it took stays";
}

TEST(Component, TrimDelimitersStripsOnlyTheComponentsDelimitersAtEitherEnd)
{
    const QChar d(1);
    const QChar tab(u'\t');
    const struct {
        int delimiter;
        QString text;
        QString expected;
    } cases[] = {
        {1, QString(d) + d + "a" + d + "b" + d + d, QString("a") + d + "b"},
        {1, QString(d) + d, ""},
        {1, "", ""},
        {1, QString(tab) + "a" + tab, QString(tab) + "a" + tab},
        {9, QString(tab) + "a" + d + tab, QString("a") + d},
    };
    // With delimiter 1 only leading and trailing characters of value 1 go, TABs stay and inner
    // delimiters stay; with delimiter 9 the TABs at the ends go and the character 1 before the
    // last TAB stays.
    for (const auto& c : cases) {
        TtrLang lang(nullptr);
        lang.SetLangDelim(c.delimiter);
        EXPECT_EQ(lang.TrimDelimiters(c.text), c.expected) << c.text.toStdString();
    }
}
