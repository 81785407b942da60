// AutoSkipEmpties switched on, outside loading, builds the lists again from the window, so that the
// window's texts are listed at once; switching it off, or on while loading, builds nothing.

#include "FileTestWindows.h"

#include <gtest/gtest.h>

namespace {

TEST(AutoSkipEmpties, SwitchedOnOutsideLoadingBuildsTheLists)
{
    const QStringList built{Entry({"TSettingsFrm", "Settings", ""})};
    const struct {
        const char* what;
        bool before, after, loading;
        QStringList captions;
    } cases[] = {
        {"switched on", false, true, false, built},
        {"switched on while loading", false, true, true, {}},
        {"on already", true, true, false, {}},
        {"switched off", true, false, false, {}},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.owner.caption = QStringLiteral("Settings");
        w.lang->SetAutoSkipEmpties(c.before);
        w.lang->Captions()->Clear();
        if (c.loading)
            w.lang->BeginLoading();
        w.lang->SetAutoSkipEmpties(c.after);
        EXPECT_EQ(w.lang->AutoSkipEmpties(), c.after) << c.what;
        EXPECT_EQ(Lines(w.lang->Captions()), c.captions) << c.what;
    }
}

} // namespace
