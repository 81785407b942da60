// The timer's Windows restart rules, observed through the order in which two timers of the same interval
// fire: a timer that was (re)started later fires later.
#include "ui/Timer.h"

#include "support/EventLoop.h"
#include "support/PrintQt.h"

#include <gtest/gtest.h>

namespace {

constexpr int kInterval = 20;
constexpr int kBoundMs = 5000;

class TimerRules : public ::testing::Test {
protected:
    TimerRules()
    {
        for (TTimer* t : {&first, &second}) {
            t->SetEnabled(false);
            t->SetInterval(kInterval);
            QObject::connect(t, &TTimer::Timer, [this, t] { fired.append(t->objectName()); });
        }
    }

    // Starts "first", then "second"; whatever the test then does to "first" decides which fires first.
    void StartBoth()
    {
        first.SetEnabled(true);
        second.SetEnabled(true);
    }

    QStringList FirstTwoTicks()
    {
        EXPECT_TRUE(SpinEventLoopUntil([this] { return fired.size() >= 2; }, kBoundMs));
        return fired.mid(0, 2);
    }

    TTimer first{nullptr, "first"};
    TTimer second{nullptr, "second"};
    QStringList fired;
};

TEST_F(TimerRules, UntouchedTimersFireInStartOrder)
{
    StartBoth();
    EXPECT_EQ(FirstTwoTicks(), QStringList({"first", "second"}));
}

TEST_F(TimerRules, EnablingAnEnabledTimerDoesNotRestartIt)
{
    StartBoth();
    first.SetEnabled(true);
    first.SetInterval(kInterval); // the same interval: no restart either
    EXPECT_EQ(FirstTwoTicks(), QStringList({"first", "second"}));
}

TEST_F(TimerRules, DisableThenEnableRestarts)
{
    StartBoth();
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_EQ(FirstTwoTicks(), QStringList({"second", "first"}));
}

TEST_F(TimerRules, ANewIntervalRestarts)
{
    first.SetInterval(kInterval - 1);
    StartBoth();
    first.SetInterval(kInterval);
    EXPECT_EQ(FirstTwoTicks(), QStringList({"second", "first"}));
}

TEST(Timer, RunsOnlyWhileEnabledWithAnInterval)
{
    TTimer timer(nullptr, "DataTimer");
    EXPECT_TRUE(timer.Enabled());
    EXPECT_EQ(timer.Interval(), 1000);
    EXPECT_TRUE(timer.Active());
    timer.SetInterval(0); // no timer at all, not a continuous one
    EXPECT_FALSE(timer.Active());
    timer.SetInterval(5);
    EXPECT_TRUE(timer.Active());
    timer.SetEnabled(false);
    EXPECT_FALSE(timer.Active());
    int ticks = 0;
    QObject::connect(&timer, &TTimer::Timer, [&] { ++ticks; });
    timer.SetEnabled(true);
    EXPECT_TRUE(SpinEventLoopUntil([&] { return ticks >= 3; }, kBoundMs));
}

} // namespace
