#include "protocol/Timer.h"

namespace {
unsigned lastTimerId = 0;
}

Timer::Timer() : id(++lastTimerId)
{}

Timer::~Timer()
{
    enabled = false;
    Update();
}

void Timer::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    Update();
}

void Timer::SetInterval(unsigned milliseconds)
{
    if (milliseconds == interval)
        return;
    interval = milliseconds;
    Update();
}

void Timer::SetOnTimer(Callback callback)
{
    onTimer = std::move(callback);
    Update();
}

void Timer::Update()
{
    if (systemTimer != 0) {
        killTimer(systemTimer);
        systemTimer = 0;
    }
    if (interval != 0 && enabled && onTimer)
        systemTimer = startTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
}

void Timer::timerEvent(QTimerEvent*)
{
    if (!onTimer)
        return;
    // The callback may replace or unbind itself; run a copy so that it outlives that.
    const Callback callback = onTimer;
    callback();
}
