// Radio menu items switched off again, written as plain, or without a menu to group them.
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Published.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuRadioItems, SwitchedOffNoLongerExcludeTheOthers)
{
    TForm form("MainFrm");
    TPopupMenu popup(&form, "FramePopup", &form);
    TMenuItem first(&form, "N151", &popup), second(&form, "N301", &popup);
    first.SetRadioItem(true);
    second.SetRadioItem(true);
    first.SetChecked(true);
    second.SetRadioItem(false);
    EXPECT_FALSE(second.RadioItem());
    second.SetChecked(true);
    EXPECT_TRUE(first.Checked());
    EXPECT_TRUE(second.Checked());
}

// A translation writes RadioItem for every item: written false on a plain item, it stays a plain one.
TEST(MenuRadioItems, APlainItemWrittenPlainStaysUncheckable)
{
    TPopupMenu popup(nullptr, "ToolsPopup");
    TMenuItem item(nullptr, "CalcKVDBtn", &popup);
    EXPECT_TRUE(rtti::writeEnumeration(&item, "RadioItem", "False"));
    EXPECT_FALSE(item.isCheckable());
    item.trigger();
    EXPECT_FALSE(item.Checked());
}

TEST(MenuRadioItems, WithoutAMenuThereIsNoGroupToJoin)
{
    TMenuItem item(nullptr, "N1", nullptr);
    item.SetRadioItem(true);
    EXPECT_FALSE(item.RadioItem());
}

} // namespace
