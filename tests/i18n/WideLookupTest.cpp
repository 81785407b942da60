// The lookups by key in wide characters, and their C forms with the one buffer they share.

#include "I18nTestSupport.h"
#include "i18n/TranslationComponents.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// A component with two languages, the second active, so lookups give second-language texts and
// reach the first only in the forms that fall back.
class WideLookupTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        lang.SetNumOfLanguages(2);
        // IDS_2 lacks a second-language text and IDS_3 has none at all, giving the fall-back and
        // null cases; IDS_4 holds a character beyond the 16-bit range.
        lang.Strings()->Assign(QStringList{
            Entry({"IDS_1", "one", "один"}),
            Entry({"IDS_2", "only English", ""}),
            Entry({"IDS_3", "", ""}),
            Entry({"IDS_4", "smile", QString::fromUcs4(U"\U0001F600")}),
        });
        lang.FinishLoading();
        // With language 2 active, GetTextW("IDS_1") gives "один", not "one".
        lang.SetActiveLanguage(2);
    }

    TestRtdOwner owner;
    TtrLangLinked lang{&owner, "trLangLinked"};
};

} // namespace

TEST_F(WideLookupTest, WideFormsGiveTheTextsOfTheirLookups)
{
    const struct {
        const char* what;
        // Each case wraps its lookup in a function so that one loop checks every wide form against
        // its expected text.
        std::function<std::wstring()> lookup;
        std::wstring expected;
    } cases[] = {
        {"GetTextW", [this] { return lang.GetTextW("IDS_1"); }, L"один"},
        {"GetTextW without a fall-back", [this] { return lang.GetTextW("IDS_2"); }, L""},
        {"GetTextOrDefaultW", [this] { return lang.GetTextOrDefaultW("IDS_2"); }, L"only English"},
        {"GetTextOrDefaultW, missing", [this] { return lang.GetTextOrDefaultW("IDS_99"); }, L""},
        {"GetTextOrDefinedW", [this] { return lang.GetTextOrDefinedW("IDS_2", 1); }, L"only English"},
        {"GetTextFromW, another list", [this] { return lang.GetTextFromW(lang.DlgsCaptions(), "Yes To All", true); },
         L"Yes to &All"},
        // One wide character for a character beyond the 16-bit range, not two halves of it.
        {"a character beyond 16 bits", [this] { return lang.GetTextW("IDS_4"); }, L"\U0001F600"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.lookup(), c.expected) << c.what;
}

TEST_F(WideLookupTest, CFormsGiveNullForNoTextAndElseTheirSharedBuffer)
{
    // An empty text gives null rather than a pointer to an empty string.
    EXPECT_EQ(lang.GetTextC("IDS_2"), nullptr) << "empty without the first language's fall-back";
    EXPECT_EQ(lang.GetTextC("IDS_3"), nullptr);
    // The fall-back form gives null too when the first language is also empty (IDS_3) or the key
    // is missing (IDS_99).
    EXPECT_EQ(lang.GetTextOrDefaultC("IDS_3"), nullptr);
    EXPECT_EQ(lang.GetTextOrDefaultC("IDS_99"), nullptr);

    const wchar_t* first = lang.GetTextOrDefaultC("IDS_2");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(std::wstring(first), L"only English");
    const wchar_t* second = lang.GetTextC("IDS_1");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(std::wstring(second), L"один");
    // Both forms, of any component, write into the one buffer: the first pointer now shows the second text.
    EXPECT_EQ(first, second);
    EXPECT_EQ(std::wstring(first), L"один");
    // A second component with its own owner shows that the buffer is shared across components, not
    // held by each one.
    TestRtdOwner otherOwner;
    TtrLangLinked other(&otherOwner, "trLangLinked");
    other.Strings()->Add(Entry({"IDS_1", "other"}));
    other.FinishLoading();
    EXPECT_EQ(other.GetTextOrDefaultC("IDS_1"), first);
    EXPECT_EQ(std::wstring(second), L"other");
}
