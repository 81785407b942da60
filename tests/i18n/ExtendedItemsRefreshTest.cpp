// Refreshing the extended items from what the window shows: an item whose property shows its stored value
// of the active language keeps its values exactly as stored; any other is rebuilt with the shown value.

#include "FileTestWindows.h"

#include "i18n/ExtendedItems.h"

#include <gtest/gtest.h>

namespace {

TEST(ExtendedItemsRefresh, AnItemShowingItsStoredValueStaysAsStored)
{
    const QString stored = Entry({"Settings", "Настройки", "extra"});
    const struct {
        const char* what;
        int language;
        QString shown;
        QString values;
    } cases[] = {
        {"English shown", 1, "Settings", stored},
        {"Russian shown", 2, "Настройки", stored},
        {"another English text", 1, "Setup", Entry({"Setup", "Настройки"})},
        {"another Russian text", 2, "Опции", Entry({"Settings", "Опции"})},
    };
    for (const auto& c : cases) {
        SettingsWindow w;
        w.lang->SetActiveLanguage(c.language);
        TtrExtendedItem* item = w.lang->ExtendedTranslations()->Add();
        item->SetIdentifier(QStringLiteral("TSettingsFrm.Caption"));
        item->SetValues(stored);
        w.owner.caption = c.shown;
        w.lang->RefreshExtendedItems();
        ASSERT_EQ(w.lang->ExtendedTranslations()->Count(), 1) << c.what;
        EXPECT_EQ(item->Values(), c.values) << c.what;
    }
}

} // namespace
