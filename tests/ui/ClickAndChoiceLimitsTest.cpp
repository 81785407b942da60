// Limits of two small controls: a status bar click counts only when the button is let go over the bar,
// and a combo box keeps its choice when told to choose an item it does not have.
#include "ui/ComboBox.h"
#include "ui/Form.h"
#include "ui/StatusBar.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(StatusBarClick, CountsOnlyWhenLetGoOverTheBar)
{
    const struct {
        QPoint release;
        Qt::MouseButton button;
        int clicks;
    } cases[] = {
        {{100, 10}, Qt::LeftButton, 1},
        {{100, 40}, Qt::LeftButton, 0}, // dragged off the bar
        {{-5, 10}, Qt::LeftButton, 0},
        {{100, 10}, Qt::RightButton, 0},
    };
    for (const auto& c : cases) {
        TToolForm form("Form1");
        TStatusBar bar(&form, "StatusBar", &form);
        bar.AddPanel(180);
        bar.setGeometry(0, 0, 400, 22);
        form.show();
        QSignalSpy clicks(&bar, &TStatusBar::Click);
        QTest::mousePress(&bar, c.button, {}, QPoint(100, 10));
        QTest::mouseRelease(&bar, c.button, {}, c.release);
        EXPECT_EQ(clicks.size(), c.clicks) << c.release.x() << "," << c.release.y() << " " << c.button;
    }
}

TEST(ComboChoice, AnItemTheBoxLacksKeepsTheChoice)
{
    TComboBox combo(nullptr, "cbCnl");
    combo.Items()->SetCommaText("1,2,3");
    for (const auto& [asked, kept] : {std::pair{1, 1}, {3, 1}, {7, 1}, {-2, 1}, {-1, -1}}) {
        combo.SetItemIndex(1);
        combo.SetItemIndex(asked);
        EXPECT_EQ(combo.ItemIndex(), kept) << asked;
    }
}

} // namespace
