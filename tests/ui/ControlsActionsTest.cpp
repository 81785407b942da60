// Actions and menus: linked buttons follow their action, shortcuts reach the window, radio items
// exclude each other, separators.
#include "ui/Action.h"
#include "ui/Buttons.h"
#include "ui/Form.h"
#include "ui/Menus.h"
#include "ui/Published.h"

#include "support/PrintQt.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Links one action to a plain button through the published Action property and to a tool button
// through SetAction. It then checks that caption, hint and enabled state flow from the action, and
// that a click runs it only while the link holds and the action is enabled.
TEST(Actions, LinkedButtonsFollowAndRunTheAction)
{
    TForm form("MainFrm");
    TAction open(&form, "OpenAction", &form);
    TButton button(&form, "OpenBtn", &form);
    TToolButton tool(&form, "ToolButton2", &form);
    int runs = 0;
    QObject::connect(&open, &QAction::triggered, [&] { ++runs; });
    open.SetCaption("Open");
    // Writing Action by name must succeed and link the button just as SetAction links the tool
    // button, so the caption set before linking shows up at once.
    EXPECT_TRUE(rtti::writeObject(&button, "Action", &open));
    tool.SetAction(&open);
    EXPECT_EQ(button.Caption(), "Open");
    EXPECT_EQ(rtti::readObject(&tool, "Action"), &open);

    // A caption written by name after linking still reaches both controls, so the link follows
    // later changes, not only the value at link time.
    EXPECT_TRUE(rtti::writeString(&open, "Caption", "Открыть"));
    open.SetHint("Open a record");
    EXPECT_EQ(button.Caption(), "Открыть");
    EXPECT_EQ(tool.text(), "Открыть");
    EXPECT_EQ(button.Hint(), "Open a record");
    // A caption that comes from the action reads the same on both (the translation data skips it).
    EXPECT_EQ(rtti::readString(&button, "Caption"), rtti::readString(rtti::readObject(&button, "Action"), "Caption"));

    button.click();
    EXPECT_EQ(runs, 1);
    open.SetEnabled(false);
    EXPECT_FALSE(button.isEnabled());
    // Execute on a disabled action returns false and does not emit triggered, so runs stays at 1.
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(runs, 1);

    // Unlinking with nullptr detaches the button for good: even with the action enabled again, the
    // click leaves runs at 1.
    button.SetAction(nullptr);
    open.SetEnabled(true);
    button.click();
    EXPECT_EQ(runs, 1);
}

TEST(Actions, AHintIsOnlyWhatWasSetNeverTheCaption)
{
    // Qt's tool tip of an action falls back to its text; read as a hint it would be listed and
    // translated as one.
    TForm form("MainFrm");
    TAction open(&form, "OpenAction", &form);
    TMenuItem item(&form, "OpenItem", nullptr);
    TButton button(&form, "OpenBtn", &form);
    TToolButton tool(&form, "ToolButton2", &form);
    open.SetCaption("Open");
    item.SetCaption("Open");
    button.SetAction(&open);
    tool.SetAction(&open);
    // With only a caption of "Open" set, every Hint read here is empty, on the action, the menu
    // item and both linked buttons.
    EXPECT_EQ(rtti::readString(&open, "Hint"), "");
    EXPECT_EQ(rtti::readString(&item, "Hint"), "");
    EXPECT_EQ(button.Hint(), "");
    EXPECT_EQ(rtti::readString(&tool, "Hint"), "");

    EXPECT_TRUE(rtti::writeString(&open, "Hint", "Open a record"));
    EXPECT_TRUE(rtti::writeString(&item, "Hint", "Open a record"));
    EXPECT_EQ(rtti::readString(&item, "Hint"), "Open a record");
    EXPECT_EQ(button.Hint(), "Open a record");
    EXPECT_EQ(rtti::readString(&tool, "Hint"), "Open a record");
    // Clearing the action's hint clears the linked button's hint as well.
    open.SetHint("");
    EXPECT_EQ(button.Hint(), "");
}

TEST(Actions, ShortcutsReachTheWindowUnlessDisabled)
{
    TForm form("MainFrm");
    form.show();
    // Qt delivers shortcuts only to an exposed, active window, so the wait and activation come
    // before any key press.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();
    TAction save(&form, "SaveAction", &form);
    save.setShortcut(QKeySequence("Ctrl+S"));
    int runs = 0;
    QObject::connect(&save, &QAction::triggered, [&] { ++runs; });
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
    // Disabling the action stops the shortcut: the second Ctrl+S leaves runs at 1.
    save.SetEnabled(false);
    QTest::keyClick(&form, Qt::Key_S, Qt::ControlModifier);
    EXPECT_EQ(runs, 1);
}

TEST(Menus, RadioItemsExcludeEachOther)
{
    TForm form("MainFrm");
    TPopupMenu popup(&form, "FramePopup", &form);
    QList<TMenuItem*> items;
    for (const char* name : {"FramePopupItem", "N151", "N301"}) {
        auto* item = new TMenuItem(&form, name, &popup);
        item->SetRadioItem(true);
        // items.size() is read before append, so the tags come out 0, 1 and 2, matching each
        // item's position.
        item->SetTag(static_cast<int>(items.size()));
        items.append(item);
    }
    items[0]->SetChecked(true);
    // Checking the third item by name unchecks the first, so exclusion holds for property writes
    // as well as for SetChecked.
    EXPECT_TRUE(rtti::writeEnumeration(items[2], "Checked", "True"));
    EXPECT_FALSE(items[0]->Checked());
    items[1]->trigger();
    EXPECT_TRUE(items[1]->Checked());
    EXPECT_FALSE(items[2]->Checked());
    items[1]->trigger(); // a checked radio item stays checked
    EXPECT_TRUE(items[1]->Checked());
    // Items returns the children in creation order.
    EXPECT_EQ(popup.Items(), items);
    // The lookup of "n151" finds the item named "N151", so FindComponent ignores case.
    EXPECT_EQ(form.FindComponent("n151"), items[1]);
}

TEST(Menus, CaptionsAndSeparators)
{
    TPopupMenu popup(nullptr, "ToolsPopup");
    TMenuItem item(nullptr, "CalcKVDBtn", &popup), separator(nullptr, "N1", &popup);
    EXPECT_TRUE(rtti::writeString(&item, "Caption", "CvD calculator"));
    EXPECT_EQ(item.text(), "CvD calculator");
    separator.SetCaption("-");
    // A caption of "-" makes the item a separator, while Caption still reads back "-".
    EXPECT_TRUE(separator.isSeparator());
    EXPECT_EQ(separator.Caption(), "-");
    EXPECT_EQ(rtti::delphiClassName(&item), "TMenuItem");
}

} // namespace
