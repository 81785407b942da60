// While its window is designed, a component's lookups read the texts stored in its lists, the message
// texts included, and never ask the translation memory.

#include "FileTestWindows.h"
#include "I18nTestSupport.h"
#include "i18n/LangDispatcher.h"
#include "i18n/TranslationComponents.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

TEST(DesignTimeLookup, TheStoredTextsOnly)
{
    const struct {
        const char* what;
        bool designing;
        bool memory;
        bool useDefaultLanguage;
        QString expected;
    } cases[] = {
        {"run time, the memory's translation", false, true, false, "Закрыть"},
        {"designed, no memory", true, true, false, ""},
        // Message texts are read from the sorted table at run time, which falls back to no other language.
        {"run time, no default language", false, false, true, ""},
        {"designed, the list's entry with its fall-backs", true, false, true, "Close"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TwoWindowsOnADispatcher windows;
        auto& [dispatcher, names, first, second] = windows;
        dispatcher.PrepareTranslationMemory();
        dispatcher.TranslationMemoryOptions()->SetActive(c.memory);
        dispatcher.TranslationMemoryOptions()->SetAutoUseForComponents(true);
        first.lang->SetLangDispatcher(&dispatcher);
        second.lang->SetLangDispatcher(&dispatcher);
        dispatcher.SetActiveLanguage(2);
        second.lang->SetUseDefaultLanguage(c.useDefaultLanguage);
        second.owner.SetDesigning(c.designing);
        EXPECT_EQ(second.lang->GetText("IDS_7"), c.expected);
        if (c.memory) {
            EXPECT_EQ(second.lang->GetLangValue(Entry({"k", "Close", ""}), QChar(1), 2), c.expected);
        }
    }
}
