// The pause of the GUI thread: the windows go on painting and timers go on running while it lasts.

#include "ui/GuiPause.h"

#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

TEST(GuiPause, TheWindowsPaintAndTimersRunWhileItLasts)
{
    PaintCounter widget;
    widget.resize(60, 40);
    widget.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&widget));
    const int paints = widget.paints;
    bool timerRan = false;
    QTimer::singleShot(0, &widget, [&] { timerRan = true; });
    widget.update();
    GuiPause::Current().Wait(150);
    EXPECT_GT(widget.paints, paints);
    EXPECT_TRUE(timerRan);
}

} // namespace
