// Language columns moved or deleted: the active language stays on its language wherever the move or
// deletion shifts it, and the default and resource languages fall back to the first when their column
// is gone.

#include "FileTestWindows.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(LanguageColumns, TheActiveDefaultAndResourceLanguagesFollowTheirColumns)
{
    // Languages are numbered from 1 over the columns A-D. activeAfter and language name the column
    // the active language must end on. defaultAfter and resourceAfter give the other two numbers
    // after the change.
    const struct {
        const char* what;
        int active, defaultLanguage, resource;
        std::function<void(TtrCustomLang&)> change;
        int activeAfter;
        const char* language;
        int defaultAfter, resourceAfter;
    } cases[] = {
        {"the active one moved", 1, 1, 1, [](TtrCustomLang& l) { l.MoveLanguage(1, 3); }, 3, "A", 1, 1},
        {"moved from before the active one to it", 3, 1, 1, [](TtrCustomLang& l) { l.MoveLanguage(1, 3); }, 2, "C", 1,
         1},
        {"moved from after the active one to before it", 2, 1, 1, [](TtrCustomLang& l) { l.MoveLanguage(3, 1); }, 3,
         "B", 1, 1},
        {"moved behind the active one", 4, 1, 1, [](TtrCustomLang& l) { l.MoveLanguage(1, 2); }, 4, "D", 1, 1},
        {"deleted before the active one", 3, 1, 1, [](TtrCustomLang& l) { l.DeleteLanguage(1); }, 2, "C", 1, 1},
        {"deleted after the active one", 2, 1, 1, [](TtrCustomLang& l) { l.DeleteLanguage(3); }, 2, "B", 1, 1},
        {"the default and resource languages' column deleted", 2, 4, 4, [](TtrCustomLang& l) { l.DeleteLanguage(4); },
         2, "B", 1, 1},
        {"columns kept by the default and resource languages", 2, 3, 2, [](TtrCustomLang& l) { l.DeleteLanguage(4); },
         2, "B", 3, 2},
    };
    for (const auto& c : cases) {
        // Each case gets a new window with the one caption "btOk" and languages A, B, C, D, so no
        // case starts from another's changes.
        SettingsWindow w({"btOk"}, {"A", "B", "C", "D"});
        w.lang->Captions()->Assign(QStringList{Entry({"btOk", "a", "b", "c", "d"})});
        w.lang->SetActiveLanguage(c.active);
        w.lang->SetDefaultLanguage(c.defaultLanguage);
        w.lang->setProperty("ResourceLanguageIndex", c.resource);
        c.change(*w.lang);
        EXPECT_EQ(w.lang->ActiveLanguage(), c.activeAfter) << c.what;
        // The name checks that the active language follows its column, not just its number. With
        // active 3 (C), MoveLanguage(1, 3) leaves B, C, A, D, so C is now 2.
        EXPECT_EQ(w.lang->Language(), QString::fromLatin1(c.language)) << c.what;
        EXPECT_EQ(w.lang->DefaultLanguage(), c.defaultAfter) << c.what;
        EXPECT_EQ(w.lang->property("ResourceLanguageIndex").toInt(), c.resourceAfter) << c.what;
    }
}

} // namespace
