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
