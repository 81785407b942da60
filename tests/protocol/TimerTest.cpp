/*
 * Tests Timer against the Qt event dispatcher. Running and Remaining read which Qt timer a Timer
 * has registered and how long is left in its period, so each setter's effect can be seen at once
 * without waiting. A Timer must run only when its interval is nonzero, it is enabled and a
 * callback is bound. Parameterized suites check that rule and check which calls start a fresh
 * period. Tests that need the callback to fire wait with SpinEventLoopUntil for a condition.
 */
#include "protocol/Timer.h"
#include "support/EventLoop.h"

#include <QAbstractEventDispatcher>

#include <gtest/gtest.h>

namespace {

// The Qt timers that a Timer has running: at most one.
QList<QAbstractEventDispatcher::TimerInfo> Running(Timer& timer)
{
    // QAbstractEventDispatcher::instance() with no argument returns the current thread's
    // dispatcher, which is where the Timer registers.
    return QAbstractEventDispatcher::instance()->registeredTimers(&timer);
}

// Milliseconds left in the running period.
int Remaining(Timer& timer)
{
    const auto timers = Running(timer);
    // Gives -1 when not exactly one timer is registered, so the remaining time is read only from
    // the single timer.
    return timers.size() == 1 ? QAbstractEventDispatcher::instance()->remainingTime(timers.front().timerId) : -1;
}

TEST(Timer, IdentifiersComeFromOneCounter)
{
    // Two timers made in a row must take consecutive ids of at least 1, which shows the counter is
    // shared by all Timer objects.
    Timer first;
    Timer second;
    EXPECT_GE(first.Id(), 1u);
    EXPECT_EQ(second.Id(), first.Id() + 1);
}

TEST(Timer, StartsStoppedWithASecondInterval)
{
    Timer timer;
    EXPECT_FALSE(timer.Enabled());
    // The default interval is 1000 ms, and nothing is registered before the timer is enabled.
    EXPECT_EQ(timer.Interval(), 1000u);
    EXPECT_TRUE(Running(timer).isEmpty());
}

struct RunCase {
    // name labels the generated test; interval, enabled and callback are applied in that order,
    // and running says whether exactly one Qt timer must then exist.
    const char* name;
    unsigned interval;
    bool enabled;
    bool callback;
    bool running;
};

class TimerRunsOnlyWithAll : public testing::TestWithParam<RunCase> {};

TEST_P(TimerRunsOnlyWithAll, IntervalEnabledAndCallback)
{
    const RunCase& c = GetParam();
    Timer timer;
    timer.SetInterval(c.interval);
    timer.SetEnabled(c.enabled);
    if (c.callback)
        timer.SetOnTimer([] {});
    ASSERT_EQ(Running(timer).size(), c.running ? 1 : 0);
    if (c.running) {
        // The Qt timer must use the Timer's interval unchanged.
        EXPECT_EQ(Running(timer).front().interval, c.interval);
    }
}

// Each case after "all" removes one condition and must leave the timer stopped.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRunsOnlyWithAll,
                         testing::Values(RunCase{"all", 50, true, true, true},
                                         RunCase{"zeroInterval", 0, true, true, false},
                                         RunCase{"disabled", 50, false, true, false},
                                         RunCase{"noCallback", 50, true, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Timer, EnabledWithoutCallbackStartsWhenOneIsBound)
{
    Timer timer;
    timer.SetInterval(1);
    timer.SetEnabled(true);
    // Enabling alone registers nothing, so the start must come from binding the callback.
    EXPECT_TRUE(Running(timer).isEmpty());
    int ticks = 0;
    timer.SetOnTimer([&ticks] { ++ticks; });
    // Waiting for three ticks shows that the timer repeats instead of firing once.
    EXPECT_TRUE(SpinEventLoopUntil([&] { return ticks >= 3; }));
}

TEST(Timer, CallbackCanStopItsOwnTimer)
{
    Timer timer;
    timer.SetInterval(1);
    int ticks = 0;
    // The callback turns its own timer off on the first tick; afterwards nothing may stay
    // registered.
    timer.SetOnTimer([&] {
        ++ticks;
        timer.SetEnabled(false);
    });
    timer.SetEnabled(true);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return ticks == 1; }));
    EXPECT_TRUE(Running(timer).isEmpty());
}

TEST(Timer, ZeroIntervalStopsARunningTimer)
{
    Timer timer;
    // Uses the default 1000 ms interval; setting 0 must unregister the timer that is already
    // running.
    timer.SetOnTimer([] {});
    timer.SetEnabled(true);
    ASSERT_EQ(Running(timer).size(), 1);
    timer.SetInterval(0);
    EXPECT_TRUE(Running(timer).isEmpty());
}

struct RestartCase {
    const char* name;
    // action is applied to a running timer, and restarts says whether it must begin a new full
    // period.
    std::function<void(Timer&)> action;
    bool restarts;
};

class TimerRestart : public testing::TestWithParam<RestartCase> {};

// A long period is let run a little, then the action either leaves it running on or starts a fresh one.
TEST_P(TimerRestart, PeriodRestartsOnlyWhenTheRulesSaySo)
{
    // The period is long enough that the timer cannot fire during the test, so the remaining time
    // only shows whether the period restarted.
    constexpr int period = 100000;
    Timer timer;
    timer.SetInterval(period);
    timer.SetOnTimer([] {});
    timer.SetEnabled(true);
    // Waits until at least 50 ms have passed, so that "restarted" (near the full period) and "not
    // restarted" (at most period - 50) cannot be confused.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return Remaining(timer) <= period - 50; }));

    GetParam().action(timer);

    const int remaining = Remaining(timer);
    if (GetParam().restarts) {
        // Allows 10 ms for the time between the action and this reading.
        EXPECT_GE(remaining, period - 10);
    } else {
        EXPECT_LE(remaining, period - 50);
    }
}

// Calls that repeat the current state must not restart. A disable and enable pair, a different
// interval, or binding a callback again must restart.
INSTANTIATE_TEST_SUITE_P(
    Cases, TimerRestart,
    testing::Values(RestartCase{"enableAgain", [](Timer& t) { t.SetEnabled(true); }, false},
                    RestartCase{"sameInterval", [](Timer& t) { t.SetInterval(t.Interval()); }, false},
                    RestartCase{"disableThenEnable",
                                [](Timer& t) {
                                    t.SetEnabled(false);
                                    t.SetEnabled(true);
                                },
                                true},
                    RestartCase{"otherInterval", [](Timer& t) { t.SetInterval(t.Interval() + 1); }, true},
                    RestartCase{"callbackBoundAgain", [](Timer& t) { t.SetOnTimer([] {}); }, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
