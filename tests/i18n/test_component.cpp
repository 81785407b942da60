// The translation component: creation, defaults, the end of loading and the string operations.

#include "I18nTestSupport.h"
#include "i18n/EntryFields.h"
#include "i18n/TranslationComponents.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <stdexcept>

TEST(Component, OneTranslationComponentPerOwner)
{
    TestRtdOwner owner;
    auto* first = new TtrLangLinked(&owner, "trLangLinked"); // owned by its owner
    // Both kinds of component are refused on an owner that already has one, and a refused one is
    // not registered, so the count stays at 1.
    EXPECT_THROW(TtrLang(&owner, "trLang"), std::runtime_error);
    EXPECT_THROW(TtrLangLinked(&owner, "another"), std::runtime_error);
    EXPECT_EQ(owner.ComponentCount(), 1);
    // FindComponent ignores case, so TRLANGLINKED finds trLangLinked.
    EXPECT_EQ(owner.FindComponent("TRLANGLINKED"), first);
}

TEST(Component, NewComponentDefaults)
{
    // With no owner, the component shows its own defaults: one language with a generated name.
    TtrLang lang(nullptr);
    EXPECT_EQ(Lines(lang.LangNames()), QStringList{"Language N1"});
    EXPECT_EQ(lang.Language(), "Language N1");
    EXPECT_EQ(lang.NumOfLanguages(), 1);
    EXPECT_EQ(lang.ActiveLanguage(), 1);
    EXPECT_EQ(lang.LangDelim(), 1);
    EXPECT_EQ(lang.ExcludedProperties()->Count(), 30);
    EXPECT_EQ(Lines(lang.StringsTypes()), (QStringList{"TIB_STRINGLIST", "TSTRINGLIST"}));
    EXPECT_TRUE(lang.AutoSkipEmpties());
    const QStringList dialogs = Lines(lang.DlgsCaptions());
    ASSERT_EQ(dialogs.size(), 15);
    EXPECT_EQ(dialogs[13], Entry({"Yes To All", "Yes to &All"}));
    EXPECT_EQ(dialogs[12], Entry({"No To All", "N&o to All"}));
    // Every dialog entry holds exactly two delimiters: one after the key and one after the text of
    // the only language.
    for (const QString& entry : dialogs)
        EXPECT_EQ(entry.count(QChar(1)), 2) << entry.toStdString();
}

TEST(Component, PublishesItsListsByClass)
{
    TtrLang lang(nullptr);
    TtrLangLinked linked(nullptr);
    // Only TtrLang publishes the locale and dialog lists, so TtrLangLinked gives null for them.
    // Lookup by name ignores case, and the list-view items type gives null for both kinds.
    EXPECT_EQ(lang.GetPropListByType(TStringsType::stLocales), lang.Locales());
    EXPECT_EQ(lang.GetPropListByName("dlgscaptions"), lang.DlgsCaptions());
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stCaptions), linked.Captions());
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stDlgsCaptions), nullptr);
    EXPECT_EQ(linked.GetPropListByType(TStringsType::stLocales), nullptr);
    EXPECT_EQ(lang.GetPropListByType(TStringsType::stListView_TreeView_Items), nullptr);
}

TEST(Component, VersionIgnoresWhatIsStored)
{
    TtrLang lang(nullptr);
    // Whatever is written to Version, the component reports its own value.
    lang.setProperty("Version", QStringLiteral("1.0"));
    EXPECT_EQ(lang.Version(), "7.8.5.2");
}

TEST(Component, LoadingSetsNamesAndTheActiveLanguage)
{
    TestRtdOwner owner;
    owner.BeginLoading();
    TtrLangLinked lang(&owner, "trLangLinked");
    EXPECT_TRUE(lang.Loading());
    lang.SetNumOfLanguages(2);
    EXPECT_EQ(Lines(lang.LangNames()), (QStringList{"Language N1", "Language N2"}));
    // Set while loading, the active language and the names are only stored, yet Language already
    // reports the name at the active index, Russian.
    lang.SetActiveLanguage(2);
    TStringList names({"English", "Russian"});
    lang.SetLangNames(&names);
    EXPECT_EQ(lang.Language(), "Russian");
    lang.Strings()->Add(Entry({"IDS_1", "one", "один"}));
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), ""); // no table while loading
    // FinishLoading builds the string table, so IDS_1 now reads its language 2 text.
    lang.FinishLoading();
    EXPECT_FALSE(lang.Loading());
    EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "один");
}

TEST(Component, FinishLoadingTurnsTabsIntoTheDelimiter)
{
    const QChar tab(u'\t');
    // The stored delimiter is 1 in one pass and 9, the tab, in the other. In both, the tabs in the
    // entries become character 1 and LangDelim ends as 1.
    for (int storedDelim : {1, 9}) {
        TestRtdOwner owner;
        TtrLangLinked lang(&owner, "trLangLinked");
        lang.BeginLoading();
        lang.SetNumOfLanguages(2);
        lang.SetLangDelim(storedDelim);
        lang.Captions()->Add(Entry({"Label1", "a", "b"}, tab));
        lang.Strings()->Add(Entry({"IDS_1", "x", "y"}, tab));
        lang.FinishLoading();
        EXPECT_EQ(lang.LangDelim(), 1);
        EXPECT_EQ(Lines(lang.Captions()), QStringList{Entry({"Label1", "a", "b"})}) << storedDelim;
        // Language 1 is active, so the converted strings entry gives x.
        EXPECT_EQ(lang.GetTextOrDefault("IDS_1"), "x") << storedDelim;
    }
}

TEST(Component, FinishLoadingCompletesTheOlderLocalesLayout)
{
    // Only a locales list of exactly 11 entries is taken for the older layout and extended to 15,
    // ending with Long Day Names. Empty and full lists keep their counts.
    for (int count : {0, 11, 15}) {
        TestRtdOwner owner;
        TtrLang lang(&owner, "trLang");
        lang.BeginLoading();
        for (int i = 0; i < count; ++i)
            lang.Locales()->Add(Entry({QStringLiteral("key %1").arg(i), "v"}));
        lang.FinishLoading();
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
    // Only the entry keyed by the owner's class, TCalcRtdFrm, is used. The Grid entry is ignored,
    // or language 1 would not give 1.
    lang.CharSets()->Assign(QStringList{Entry({"Grid", "RUSSIAN_CHARSET", "RUSSIAN_CHARSET"}),
                                        Entry({"TCalcRtdFrm", "DEFAULT_CHARSET", "russian_charset"})});
    lang.FinishLoading();
    EXPECT_EQ(lang.GetCharsetForLanguage(1), 1);
    EXPECT_EQ(lang.GetCharsetForLanguage(2), 1); // names compare exactly
    // Writing the name exactly into the owner's language 2 field makes that language read as 204.
    lang.ReplaceStringValue(lang.CharSets(), "RUSSIAN_CHARSET", "TCalcRtdFrm", 2);
    EXPECT_EQ(lang.GetCharsetForLanguage(2), 204);
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.CurrentCharset(), 204);
}

TEST(Component, GetStringValueTakesTheLastEntryOfAKey)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    // Keys compare ignoring case and the last match wins, so BTN reads second. An entry with no
    // delimiter has no field to read, and a missing key also reads empty.
    lang.Captions()->Assign(QStringList{Entry({"Btn", "first", "1"}), Entry({"btn", "second", "2"}), "broken"});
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
        // The case's entry is put in twice, after another key. Only the first match, found
        // ignoring case (k finds K), is changed, and the copy after it stays as it was.
        lang.OtherStrings()->Assign(QStringList{Entry({"Other", "o", "p"}), c.entry, c.entry});
        lang.ReplaceStringValue(lang.OtherStrings(), "new", "k", c.lang);
        EXPECT_EQ(Lines(lang.OtherStrings()), (QStringList{Entry({"Other", "o", "p"}), c.expected, c.entry}))
            << c.entry.toStdString() << " field " << c.lang;
        // Where a change was made, the new field must also read back through ExtractLangField.
        if (c.expected != c.entry) {
            EXPECT_EQ(i18n::ExtractLangField(lang.OtherStrings()->Get(1), d, c.lang), "new");
        }
    }
    TtrLang lang(nullptr);
    lang.OtherStrings()->Add(Entry({"K", "a"}));
    // A key that is in no entry leaves the list unchanged.
    lang.ReplaceStringValue(lang.OtherStrings(), "new", "missing", 1);
    EXPECT_EQ(Lines(lang.OtherStrings()), QStringList{Entry({"K", "a"})});
}

TEST(Component, AddStringFillsEveryLanguageField)
{
    TtrLang lang(nullptr);
    lang.SetNumOfLanguages(2);
    lang.Strings()->Add(Entry({"ids_7", "other case", ""}));
    // AddString matches keys exactly, so ids_7 is left alone and IDS_7 gets an entry of its own.
    EXPECT_TRUE(lang.AddString("IDS_7", {"seven"}));
    // A second AddString for the same key replaces its entry rather than adding another. Values
    // beyond NumOfLanguages, here ignored, are dropped.
    EXPECT_TRUE(lang.AddString("IDS_7", {"seven again", "семь", "ignored"}));
    EXPECT_EQ(Lines(lang.Strings()),
              (QStringList{Entry({"ids_7", "other case", ""}), Entry({"IDS_7", "seven again", "семь"})}));
}
