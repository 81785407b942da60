// Which changes raise the controls' events: the user's do; the program's changes of combo boxes, tab
// bars and page controls do not; a check box's click follows every change of Checked.
#include "ui/Buttons.h"
#include "ui/ComboBox.h"
#include "ui/Edits.h"
#include "ui/PageControl.h"
#include "ui/Published.h"
#include "ui/Ranges.h"

#include "support/PrintQt.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Fixture with a three-item combo box that counts its own Change signal and records Qt's
// currentIndexChanged, so a test can check that both stay silent.
class ComboEvents : public ::testing::Test {
protected:
    ComboEvents()
    {
        combo.Items()->SetCommaText("I,II,III");
        QObject::connect(&combo, &TComboBox::Change, [this] { ++changes; });
    }

    TComboBox combo{nullptr, "cbMod"};
    // Members are built before the constructor body runs, so this spy already watches while the
    // items are filled in; the zero count at the end of ProgramChangesRaiseNothing therefore
    // covers filling too.
    QSignalSpy qtIndex{&combo, &QComboBox::currentIndexChanged};
    int changes = 0;
};

TEST_F(ComboEvents, ProgramChangesRaiseNothing)
{
    EXPECT_EQ(combo.ItemIndex(), -1); // filling an empty box chooses nothing
    combo.SetItemIndex(2);
    EXPECT_TRUE(rtti::writeInteger(&combo, "ItemIndex", 1));
    // Put, Insert and Delete work around the chosen entry. The test expects the choice to follow
    // that entry: index 1 reading "II" becomes "2", the insert at 0 moves it to 2, and the delete
    // brings it back to 1.
    combo.Items()->Put(1, "2");
    combo.Items()->Insert(0, "0");
    combo.Items()->Delete(0);
    combo.Items()->Add("IV");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "2");
    // Clearing drops the choice to -1, still with no Change and no Qt signal.
    combo.Items()->Clear();
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(qtIndex.count(), 0);
}

TEST_F(ComboEvents, RewritingItemsInPlaceKeepsTheChoice)
{
    combo.SetItemIndex(1);
    TStringList russian({"I", "II", "III"});
    combo.SetItems(&russian); // a whole-list assignment (the translation applier's setter)
    combo.SetItemIndex(2);
    // Rewriting the chosen entry's text in place keeps index 2 and changes Text to the new string.
    combo.Items()->Put(2, "three");
    EXPECT_EQ(combo.ItemIndex(), 2);
    EXPECT_EQ(combo.Text(), "three");
}

TEST_F(ComboEvents, UserChoiceRaisesChange)
{
    combo.SetItemIndex(0);
    // Only a key press counts as the user's choice: Down from index 0 moves to 1 and raises Change
    // exactly once.
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboEvents, TextOfAListOnlyBoxIsIgnored)
{
    combo.SetItemIndex(1);
    // In the default csDropDownList style a written Text is dropped even when it matches item 0,
    // so the choice stays on 1; the write's result is not checked.
    rtti::writeString(&combo, "Text", "I");
    EXPECT_EQ(combo.ItemIndex(), 1);
    EXPECT_EQ(combo.Text(), "II");
    EXPECT_EQ(rtti::readEnumeration(&combo, "Style"), "csDropDownList");
}

TEST_F(ComboEvents, TextOfAnEditableBoxIsTakenSilently)
{
    // In csDropDown style a written Text that matches item 2 chooses it, and a text with no match
    // gives -1. Neither raises Change, but typing a character does.
    EXPECT_TRUE(rtti::writeEnumeration(&combo, "Style", "csDropDown"));
    EXPECT_TRUE(rtti::writeString(&combo, "Text", "III"));
    EXPECT_EQ(combo.Text(), "III");
    EXPECT_EQ(combo.ItemIndex(), 2);
    combo.SetText("free text");
    EXPECT_EQ(combo.Text(), "free text");
    EXPECT_EQ(combo.ItemIndex(), -1);
    EXPECT_EQ(changes, 0);
    QTest::keyClicks(&combo, "x");
    EXPECT_EQ(changes, 1);
}

TEST(CheckBoxEvents, ClickFollowsEveryChangeOfChecked)
{
    TCheckBox box(nullptr, "cbYAuto");
    int clicks = 0;
    QObject::connect(&box, &TCheckBox::Click, [&] { ++clicks; });
    // Unlike the combo box, SetChecked from the program raises Click, but only when the state
    // actually changes.
    box.SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box.SetChecked(true); // no change, no click
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(rtti::writeEnumeration(&box, "Checked", "False"));
    EXPECT_EQ(clicks, 2);
    box.resize(100, 20);
    // The point (8, 10) lies inside the 100×20 box, so the press toggles it back to checked and
    // gives the third click.
    QTest::mouseClick(&box, Qt::LeftButton, {}, QPoint(8, 10));
    EXPECT_TRUE(box.Checked());
    EXPECT_EQ(clicks, 3);
}

TEST(ChangeOnEveryChange, EditsAndBarsHearTheProgramToo)
{
    TEdit edit(nullptr, "edFilterLevel");
    TScrollBar bar(nullptr, "ScrollBar");
    TTrackBar track(nullptr, "TrackBar", nullptr, Qt::Vertical);
    int edits = 0, bars = 0, tracks = 0;
    QObject::connect(&edit, &TEdit::Change, [&] { ++edits; });
    QObject::connect(&bar, &TScrollBar::Change, [&] { ++bars; });
    QObject::connect(&track, &TTrackBar::Change, [&] { ++tracks; });
    edit.SetText("0.5");
    bar.SetPosition(100);
    track.SetMax(11);
    track.SetPosition(20); // clamped to Max
    // Position 20 with Max 11 reads back 11, and tracks ends at 1, so SetMax on its own raised
    // nothing here.
    EXPECT_EQ(track.Position(), 11);
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(bars, 1);
    EXPECT_EQ(tracks, 1);
}

TEST(RadioButtonEvents, ClickWhenChecked)
{
    // Both radio buttons share this parent widget, which makes them exclusive: checking resist
    // unchecks temp.
    QWidget group;
    TRadioButton temp(nullptr, "rbTemp", &group), resist(nullptr, "rbResist", &group);
    int tempClicks = 0, resistClicks = 0;
    QObject::connect(&temp, &TRadioButton::Click, [&] { ++tempClicks; });
    QObject::connect(&resist, &TRadioButton::Click, [&] { ++resistClicks; });
    temp.SetChecked(true);
    resist.SetChecked(true);
    EXPECT_FALSE(temp.Checked());
    // Each button clicks once, when it becomes checked; temp losing its check raises no second
    // Click.
    EXPECT_EQ(tempClicks, 1);
    EXPECT_EQ(resistClicks, 1);
}

// A page control with three sheets, its events recorded in order.
class PageEvents : public ::testing::Test {
protected:
    PageEvents()
    {
        // Changing comes before the switch, so ActivePageIndex still names the old page; setting
        // allow to false vetoes the switch.
        QObject::connect(&tabs, &TPageControl::Changing, [this](bool& allow) {
            events.append("changing from " + QString::number(tabs.ActivePageIndex()));
            allow = allowChange;
        });
        QObject::connect(&tabs, &TPageControl::Change,
                         [this] { events.append("change to " + QString::number(tabs.ActivePageIndex())); });
        // Sheets are added in this order, so index 0 is GraphTab, and it is the active page at the
        // start.
        for (const char* name : {"GraphTab", "Table", "ConsoleTab"})
            sheets.append(new TTabSheet(nullptr, name, &tabs));
        tabs.resize(400, 300);
        // Shown so that the tab bar lays out its tabs and ClickTab gets real rectangles from
        // tabRect.
        tabs.show();
    }

    // Clicks the centre of the tab's rectangle on the bar, as a user switches pages.
    void ClickTab(int tab)
    {
        QTabBar* bar = tabs.tabBar();
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
    }

    TPageControl tabs{nullptr, "Tabs"};
    QList<TTabSheet*> sheets;
    QStringList events;
    bool allowChange = true;
};

TEST_F(PageEvents, ProgramChangesRaiseNothing)
{
    EXPECT_EQ(tabs.ActivePageIndex(), 0);
    tabs.SetActivePageIndex(2);
    tabs.SetActivePage(sheets[1]);
    sheets[1]->SetTabVisible(false); // Qt moves to another page on its own
    EXPECT_NE(tabs.ActivePageIndex(), 1);
    sheets[1]->SetTabVisible(true);
    sheets[0]->SetCaption("Plot");
    // Deleting the first sheet shifts the others down, still without any event.
    delete sheets.takeAt(0);
    EXPECT_TRUE(events.isEmpty());
}

TEST_F(PageEvents, UserSwitchRaisesChangingOnTheOldPageThenChange)
{
    ClickTab(2);
    EXPECT_EQ(events, QStringList({"changing from 0", "change to 2"}));
    EXPECT_EQ(tabs.ActivePage(), sheets[2]);
}

TEST_F(PageEvents, RefusedSwitchStaysOnThePage)
{
    // With allowChange false, Changing is raised but Change is not, and both ActivePageIndex and
    // QTabWidget's own currentIndex stay at 0.
    allowChange = false;
    ClickTab(1);
    EXPECT_EQ(events, QStringList({"changing from 0"}));
    EXPECT_EQ(tabs.ActivePageIndex(), 0);
    EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(PageEvents, SheetCaptionIsTheTabText)
{
    // Writing a sheet's Caption by name sets the text of its tab at the same index.
    EXPECT_TRUE(rtti::writeString(sheets[2], "Caption", "Консоль"));
    EXPECT_EQ(tabs.tabText(2), "Консоль");
    EXPECT_EQ(sheets[2]->PageIndex(), 2);
}

TEST(TabControlEvents, OnlyUserSwitchesRaiseEvents)
{
    TTabControl bar(nullptr, "TabControl");
    QStringList events;
    QObject::connect(&bar, &TTabControl::Changing,
                     [&](bool&) { events.append("changing " + QString::number(bar.TabIndex())); });
    QObject::connect(&bar, &TTabControl::Change, [&] { events.append("change " + QString::number(bar.TabIndex())); });

    bar.Tabs()->Add("I"); // Qt makes the first tab current here
    bar.Tabs()->Add("II");
    bar.Tabs()->Add("III");
    // SetTabIndex from the program raises nothing, like the page control.
    bar.SetTabIndex(1);
    EXPECT_TRUE(events.isEmpty());

    bar.resize(300, 30);
    bar.show();
    // The click raises Changing while TabIndex still reads 1, then Change once it reads 2.
    QTest::mouseClick(&bar, Qt::LeftButton, {}, bar.tabRect(2).center());
    EXPECT_EQ(events, QStringList({"changing 1", "change 2"}));

    events.clear();
    // Clearing the tabs leaves TabIndex at -1 and raises no event.
    bar.Tabs()->Clear();
    EXPECT_EQ(bar.TabIndex(), -1);
    EXPECT_TRUE(events.isEmpty());
}

} // namespace
