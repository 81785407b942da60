// One language's value of an entry with the default language's text for an empty one, in every path that
// reads it (the value itself, a lookup in a list, the switch), and the index of the language the texts of
// resource strings are sorted by.

#include "FileTestWindows.h"

#include "i18n/LanguageError.h"

#include <gtest/gtest.h>

namespace {

// The delimiter handed to GetLangValue between an entry's key and its texts.
const QChar D(1);

TEST(LanguageValue, AnEmptyTextTakesTheDefaultLanguagesWhenAsked)
{
    const struct {
        const char* what;
        bool useDefault;
        int defaultLanguage;
        QString entry;
        QString expected;
    } cases[] = {
        {"empty, default language 1", true, 1, Entry({"k", "one", ""}), "one"},
        {"empty, the default language itself", true, 2, Entry({"k", "one", ""}), ""},
        {"empty, default language unused", false, 1, Entry({"k", "one", ""}), ""},
        {"translated", true, 1, Entry({"k", "one", "один"}), "один"},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetUseDefaultLanguage(c.useDefault);
        w.lang->SetDefaultLanguage(c.defaultLanguage);
        // Reads language 2's text; an empty one takes the default language's text only with
        // UseDefaultLanguage on and a default other than 2.
        EXPECT_EQ(w.lang->GetLangValue(c.entry, D, 2), c.expected) << c.what;

        // mid(1) drops the one-character key "k" and keeps the delimiter and texts, so the same
        // texts sit in Captions under the window's class name.
        w.lang->Captions()->Assign(QStringList{c.entry.mid(1).prepend("TSettingsFrm")});
        // Switching to language 2 applies Captions, so the window's own caption shows the value as
        // well.
        w.lang->SetActiveLanguage(2);
        EXPECT_EQ(w.lang->GetTextFrom(w.lang->Captions(), "TSettingsFrm", false), c.expected) << c.what << ": lookup";
        EXPECT_EQ(w.owner.caption, c.expected) << c.what << ": the window's caption";
    }
}

TEST(LanguageValue, TheResourceLanguageIndexStaysWithinTheLanguages)
{
    const struct {
        const char* what;
        bool loading;
        int index;
        int stored;
        const char* error;
    } cases[] = {
        {"the second language", false, 2, 2, nullptr},
        {"below the languages", false, 0, 1, "0 - is not a valid property value!\rValue must be within [1..2]!"},
        {"beyond the languages", false, 3, 1, "3 - is not a valid property value!\rValue must be within [1..2]!"},
        {"beyond the languages while loading", true, 3, 3, nullptr},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        // BeginLoading is never ended here, so the range check stays off for this case.
        if (c.loading)
            w.lang->BeginLoading();
        try {
            w.lang->setProperty("ResourceLanguageIndex", c.index);
            EXPECT_EQ(c.error, nullptr) << c.what << ": no error";
        } catch (const ELanguageError& e) {
            // When no error was expected, the message is compared with "(none)", so the case fails
            // and shows the message.
            EXPECT_EQ(e.Message(), QString::fromLatin1(c.error ? c.error : "(none)")) << c.what;
        }
        EXPECT_EQ(w.lang->property("ResourceLanguageIndex").toInt(), c.stored) << c.what;
    }
}

} // namespace
