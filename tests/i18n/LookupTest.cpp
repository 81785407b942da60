// Text lookup by key: languages, fallbacks, errors, other lists and the lists of linked components.

#include "I18nTestSupport.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TestModeInfo.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// A loaded two-language component of a window, with some message texts.
class LookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang.SetNumOfLanguages(2);
        lang.Strings()->Assign(QStringList{
            Entry({"IDS_68", "File format error. Line ", "Ошибка в формате файла. Строка "}),
            Entry({"IDS_57", "DetailLog", "DetailLog"}),
            Entry({"IDS_1", "only English", ""}),
            Entry({"IDS_2", "", "только русский"}),
            Entry({"IDS_3", "", ""}),
            Entry({"68", "by number", "по номеру"}),
        });
        lang.FinishLoading();
    }

    TestRtdOwner owner;
    TtrLangLinked lang{&owner, "trLangLinked"};
};

} // namespace

TEST_F(LookupTest, GetTextOrDefaultFallsBackToLanguageOne)
{
    struct {
        const char* key;
        int language;
        QString expected;
    } cases[] = {
        {"IDS_68", 1, "File format error. Line "},
        {"IDS_68", 2, "Ошибка в формате файла. Строка "},
        {"ids_68", 2, "Ошибка в формате файла. Строка "},
        {"IDS_57", 2, "DetailLog"},
        {"IDS_1", 2, "only English"},
        {"IDS_2", 1, ""},
        {"IDS_3", 2, ""},
        {"IDS_99", 2, ""},
    };
    for (const auto& c : cases) {
        lang.SetActiveLanguage(c.language);
        EXPECT_EQ(lang.GetTextOrDefault(c.key), c.expected) << c.key << " in " << c.language;
    }
}

TEST_F(LookupTest, GetTextFollowsTheTranslateType)
{
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.GetText("IDS_1"), "");
    lang.SetTranslateType(TTranslateType::ttGetDefault);
    EXPECT_EQ(lang.GetText("IDS_1"), "only English");
    EXPECT_EQ(lang.GetTextbyInt(68), "по номеру");
}

TEST_F(LookupTest, DefaultLanguageFillsEmptyTextsWithoutSwitching)
{
    lang.SetUseDefaultLanguage(true);
    lang.SetDefaultLanguage(2);
    lang.SetActiveLanguage(1);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_2"), "только русский");
    EXPECT_EQ(lang.ActiveLanguage(), 1);
    EXPECT_EQ(lang.GetTextOrDefined("IDS_2", 2), "только русский");
    EXPECT_EQ(lang.GetTextOrDefined("IDS_2", 3), "");
}

// A default language outside the component's languages is not taken: empty texts keep falling back to the
// one set before.
TEST_F(LookupTest, ADefaultLanguageOutsideTheLanguagesIsNotTaken)
{
    lang.SetUseDefaultLanguage(true);
    lang.SetDefaultLanguage(2);
    for (int outside : {0, 3}) {
        lang.SetDefaultLanguage(outside);
        EXPECT_EQ(lang.DefaultLanguage(), 2) << outside;
        EXPECT_EQ(lang.GetTextOrDefault("IDS_2"), "только русский") << outside;
    }
}

TEST_F(LookupTest, MissingKeysRaiseOnlyWhenAsked)
{
    EXPECT_EQ(lang.GetTextOrDefault("IDS_99"), "");
    lang.SetDoRaiseExceptions(true);
    try {
        lang.GetTextOrDefault("IDS_99");
        FAIL() << "no error raised";
    } catch (const ELanguageError& e) {
        EXPECT_EQ(e.Message(), "String identifier \"IDS_99\" not found!");
    }
    EXPECT_EQ(lang.GetTextOrDefault("IDS_3"), ""); // present with empty texts: no error
}

TEST_F(LookupTest, DeletedStringsAreNotFoundAnyMore)
{
    EXPECT_TRUE(lang.DeleteString("IDS_68"));
    EXPECT_FALSE(lang.DeleteString("IDS_68"));
    EXPECT_EQ(lang.GetTextOrDefault("IDS_68"), "");
    EXPECT_TRUE(lang.AddString("IDS_68", {"again"}));
    EXPECT_EQ(lang.GetTextOrDefault("IDS_68"), "again");
}

TEST_F(LookupTest, AssigningNewStringsReplacesTheTable)
{
    TStringList replacement({Entry({"IDS_5", "five", "пять"})});
    lang.SetStrings(&replacement);
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.GetTextOrDefault("IDS_5"), "пять");
    EXPECT_EQ(lang.GetTextOrDefault("IDS_68"), "");
    lang.Strings()->Add(Entry({"IDS_6", "six", "шесть"}));
    EXPECT_EQ(lang.GetTextOrDefault("IDS_6"), "шесть");
}

TEST_F(LookupTest, OtherListsAreReadEntryByEntryWithinEachEntry)
{
    lang.SetActiveLanguage(2);
    // The first entry lacks the delimiter after its Russian text; the next line must not be read.
    lang.OtherStrings()->Assign(
        QStringList{QString("Short") + QChar(1) + "en" + QChar(1) + "ru", Entry({"Next", "n-en", "n-ru"})});
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "short", true), "en");
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "short", false), "");
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "NEXT", false), "n-ru");
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "Nex", true), "");
}

TEST_F(LookupTest, ByIndexGivesNothingOutsideTheList)
{
    lang.SetActiveLanguage(2);
    EXPECT_EQ(lang.GetTextFromByIndex(lang.Strings(), -1, true), "");
    EXPECT_EQ(lang.GetTextFromByIndex(lang.Strings(), lang.Strings()->Count(), true), "");
    EXPECT_EQ(lang.GetTextFromByIndex(lang.Strings(), 2, true), "only English");
}

// In the dispatcher's test mode a text left untranslated in a language above the first is looked up as
// the pseudo-translation of its first-language text (letter case swapped here), before any fall-back to
// the first language; translated texts, the first language and texts empty in every language stay as
// they are.
TEST_F(LookupTest, TheTestModeShowsUntranslatedTextsAsPseudoTranslations)
{
    TtrLangDispatcher dispatcher(nullptr);
    TStringList names({"English", "Russian"});
    dispatcher.SetLangNames(&names);
    lang.SetLangDispatcher(&dispatcher);
    dispatcher.TestModeInfo()->SetKind(TTestModeInfo::tmFlipCase);
    const auto text = [this](const char* key) { return lang.GetText(key); };
    const auto orDefault = [this](const char* key) { return lang.GetTextOrDefault(key); };
    // The dialog words: a list read by its text, which the language switch never prunes.
    const auto dialogs = [this](const char* key) { return lang.GetTextFrom(lang.DlgsCaptions(), key, true); };
    const struct {
        const char* what;
        std::function<QString(const char*)> lookup;
        const char* key;
        int language;
        bool testMode;
        QString expected;
    } cases[] = {
        {"by key", orDefault, "IDS_1", 2, true, "ONLY eNGLISH"},
        {"by key, without the first language's fall-back", text, "ids_1", 2, true, "ONLY eNGLISH"},
        {"by key, translated", orDefault, "IDS_68", 2, true, "Ошибка в формате файла. Строка "},
        {"by key, the first language", orDefault, "IDS_2", 1, true, ""},
        {"by key, empty in every language", orDefault, "IDS_3", 2, true, ""},
        {"by key, missing", orDefault, "IDS_99", 2, true, ""},
        {"another list", dialogs, "Yes To All", 2, true, "yES TO &aLL"},
        {"another list, the first language", dialogs, "yes to all", 1, true, "Yes to &All"},
        {"by key, test mode off", orDefault, "IDS_1", 2, false, "only English"},
        {"by key without fall-back, test mode off", text, "IDS_1", 2, false, ""},
        {"another list, test mode off", dialogs, "Yes To All", 2, false, "Yes to &All"},
    };
    for (const auto& c : cases) {
        dispatcher.TestModeInfo()->SetActive(c.testMode);
        lang.SetActiveLanguage(c.language);
        EXPECT_EQ(c.lookup(c.key), c.expected) << c.what;
    }
}

TEST(Lookup, NewComponentsAnswerTheStandardDialogWords)
{
    TtrLang lang(nullptr);
    EXPECT_EQ(lang.GetTextFrom(lang.DlgsCaptions(), "Yes To All", true), "Yes to &All");
    EXPECT_EQ(lang.GetTextFrom(lang.DlgsCaptions(), "yes to all", true), "Yes to &All");
}

TEST(Lookup, SharedStringsComeFromAnotherLinkedComponentAndNeverFromItself)
{
    TtrLangDispatcher dispatcher(nullptr);
    TtrLang first(nullptr);
    TtrLang second(nullptr);
    for (TtrLang* lang : {&first, &second}) {
        lang->SetLangDispatcher(&dispatcher);
        dispatcher.LinkComponent(lang);
        lang->SetOptions(TtrLangOption::loUseExtUDStrings);
    }
    first.Strings()->Add(Entry({"IDS_1", "from first"}));
    // The first linked component with texts is the asking one itself: it answers from the next or
    // from its own list, and the search ends.
    EXPECT_EQ(first.GetTextOrDefault("IDS_1"), "from first");
    EXPECT_EQ(second.GetTextOrDefault("IDS_1"), "from first");
    second.Strings()->Add(Entry({"IDS_1", "from second"}));
    EXPECT_EQ(first.GetTextOrDefault("IDS_1"), "from second");
}

TEST(Lookup, SharedCommonListsNeedADispatcher)
{
    TtrLang lang(nullptr);
    lang.SetOptions(TtrLangOption::loUseExtCommonStrings);
    EXPECT_EQ(lang.GetTextFrom(lang.DlgsCaptions(), "OK", true), "");
    TtrLangDispatcher dispatcher(nullptr);
    lang.SetLangDispatcher(&dispatcher);
    dispatcher.LinkComponent(&lang);
    EXPECT_EQ(lang.GetTextFrom(lang.DlgsCaptions(), "OK", true), "OK");
}

// With UsedInCPP, every text GetText, GetTextOrDefault and GetTextOrDefined find in Strings is undone
// from its C escapes, whichever language gave it; GetTextFrom and the text itself stay as stored.
TEST_F(LookupTest, UsedInCppUndoesTheEscapesOfEveryTextFoundByKey)
{
    lang.Strings()->Add(Entry({"IDS_C", "a\\nb", "c\\td"}));
    lang.Strings()->Add(Entry({"IDS_R", "", "a\\nb"}));
    lang.Strings()->Add(Entry({"IDS_E", "e\\x41", ""}));
    const struct {
        const char* what;
        std::function<QString()> lookup;
        int language;
        bool usedInCpp;
        QString expected;
    } cases[] = {
        {"GetText", [this] { return lang.GetText("IDS_C"); }, 1, true, "a\nb"},
        {"GetText in language 2", [this] { return lang.GetText("IDS_C"); }, 2, true, "c\td"},
        {"GetText, off", [this] { return lang.GetText("IDS_C"); }, 1, false, "a\\nb"},
        {"GetTextOrDefault, language 1's text", [this] { return lang.GetTextOrDefault("IDS_E"); }, 2, true, "eA"},
        {"GetTextOrDefault, off", [this] { return lang.GetTextOrDefault("IDS_E"); }, 2, false, "e\\x41"},
        // The text of the defined language is looked up as GetText in that language would look it up.
        {"GetTextOrDefined, the defined language's text", [this] { return lang.GetTextOrDefined("IDS_R", 2); }, 1, true,
         "a\nb"},
        {"GetTextOrDefined, off", [this] { return lang.GetTextOrDefined("IDS_R", 2); }, 1, false, "a\\nb"},
        {"GetTextFrom gives the stored text", [this] { return lang.GetTextFrom(lang.Strings(), "IDS_C", true); }, 1,
         true, "a\\nb"},
    };
    for (const auto& c : cases) {
        lang.UsedInCPP = c.usedInCpp;
        lang.SetActiveLanguage(c.language);
        EXPECT_EQ(c.lookup(), c.expected) << c.what;
    }
    // The same entry, looked up in language 2 and defined as language 2 from language 1, agrees.
    lang.UsedInCPP = true;
    lang.SetActiveLanguage(2);
    const QString inLanguage2 = lang.GetText("IDS_R");
    lang.SetActiveLanguage(1);
    EXPECT_EQ(lang.GetTextOrDefined("IDS_R", 2), inLanguage2);
}

// With UseDefaultLanguage a text missing in the active language is taken from the default language,
// then from language 1; the active language stays as it was, and with UsedInCPP every one of them is
// undone from its C escapes.
TEST(Lookup, GetTextOrDefaultFallsBackToTheDefaultLanguageThenToLanguageOne)
{
    TestRtdOwner owner;
    TtrLangLinked lang(&owner, "trLangLinked");
    lang.SetNumOfLanguages(3);
    lang.Strings()->Assign(QStringList{
        Entry({"IDS_3", "one\\t", "two\\t", "three\\t"}),
        Entry({"IDS_2", "one\\t", "two\\t", ""}),
        Entry({"IDS_1", "one\\t", "", ""}),
        Entry({"IDS_0", "", "", ""}),
    });
    lang.FinishLoading();
    lang.SetUseDefaultLanguage(true);
    lang.SetDefaultLanguage(2);
    lang.SetActiveLanguage(3);
    const struct {
        const char* key;
        bool usedInCpp;
        TTranslateType type;
        QString expected;
    } cases[] = {
        {"IDS_3", false, TTranslateType::ttNoChange, "three\\t"},
        {"IDS_2", false, TTranslateType::ttNoChange, "two\\t"},
        {"IDS_1", false, TTranslateType::ttNoChange, "one\\t"},
        {"IDS_0", false, TTranslateType::ttNoChange, ""},
        {"IDS_9", false, TTranslateType::ttNoChange, ""},
        {"IDS_3", true, TTranslateType::ttNoChange, "three\t"},
        {"IDS_2", true, TTranslateType::ttNoChange, "two\t"},
        {"IDS_1", true, TTranslateType::ttNoChange, "one\t"},
        // The active language's lookup comes first, and with ttGetDefault it falls back to language 1 itself.
        {"IDS_2", false, TTranslateType::ttGetDefault, "one\\t"},
    };
    for (const auto& c : cases) {
        lang.UsedInCPP = c.usedInCpp;
        lang.SetTranslateType(c.type);
        EXPECT_EQ(lang.GetTextOrDefault(c.key), c.expected) << c.key << (c.usedInCpp ? " in C" : "");
        EXPECT_EQ(lang.ActiveLanguage(), 3);
    }
}

TEST_F(LookupTest, AMissingKeyRaisesInEveryListWhenAskedTo)
{
    lang.OtherStrings()->Assign(QStringList{Entry({"Label1.Text", "", ""})});
    lang.SetDoRaiseExceptions(true);
    for (const TStrings* list : {lang.OtherStrings(), lang.DlgsCaptions(), lang.Strings()}) {
        try {
            lang.GetTextFrom(list, "Missing", true);
            ADD_FAILURE() << "no error raised";
        } catch (const ELanguageError& e) {
            EXPECT_EQ(e.Message(), "String identifier \"Missing\" not found!");
        }
    }
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "Label1.Text", true), "") << "present, all texts empty";
    lang.SetDoRaiseExceptions(false);
    EXPECT_EQ(lang.GetTextFrom(lang.OtherStrings(), "Missing", true), "");
}

// By position, DlgsCaptions and Locales come from the first other linked component whose list has
// entries when the component takes the common strings from the others; Strings always from its own.
TEST(Lookup, ByIndexTheCommonListsComeFromAnotherLinkedComponent)
{
    const struct {
        const char* what;
        TtrLangOptions options;
        bool dispatcher;
        bool donorHasEntries;
        TStringsType list;
        QString expected;
    } cases[] = {
        {"dialog words", TtrLangOption::loUseExtCommonStrings, true, true, TStringsType::stDlgsCaptions, "donor OK"},
        {"locales", TtrLangOption::loUseExtCommonStrings, true, true, TStringsType::stLocales, "donor ,"},
        {"without the option", {}, true, true, TStringsType::stDlgsCaptions, "own OK"},
        {"without a dispatcher", TtrLangOption::loUseExtCommonStrings, false, true, TStringsType::stDlgsCaptions, ""},
        {"the others' lists empty", TtrLangOption::loUseExtCommonStrings, true, false, TStringsType::stLocales,
         "own ,"},
        {"message texts are never shared by position", TtrLangOption::loUseExtUDStrings, true, true,
         TStringsType::stStrings, "own text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TtrLangDispatcher dispatcher(nullptr);
        TtrLang donor(nullptr);
        TtrLang asking(nullptr);
        const auto fill = [](TtrLang& lang, const QString& who, bool entries) {
            lang.DlgsCaptions()->Assign(entries ? QStringList{Entry({"OK", who + " OK"})} : QStringList{});
            lang.Locales()->Assign(entries ? QStringList{Entry({"Decimal Separator", who + " ,"})} : QStringList{});
            lang.Strings()->Assign(entries ? QStringList{Entry({"IDS_1", who + " text"})} : QStringList{});
        };
        fill(donor, "donor", c.donorHasEntries);
        fill(asking, "own", true);
        if (c.dispatcher) {
            for (TtrLang* lang : {&donor, &asking}) {
                lang->SetLangDispatcher(&dispatcher);
                dispatcher.LinkComponent(lang);
            }
        }
        asking.SetOptions(c.options);
        const TStrings* list = asking.GetPropListByType(c.list);
        EXPECT_EQ(asking.GetTextFromByIndex(list, 0, true), c.expected);
        EXPECT_EQ(asking.GetTextFromByIndex(list, 1, true), "") << "beyond the list answering";
    }
}
