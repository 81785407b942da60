#include "base/WindowsTimer.h"

#include <chrono>

WindowsTimer::WindowsTimer(int64_t intervalMs, bool enabled, QObject* parent)
    : QObject(parent), interval(intervalMs), enabled(enabled)
{}

WindowsTimer::~WindowsTimer()
{
    enabled = false;
    Update();
}

void WindowsTimer::SetEnabled(bool value)
{
    if (value == enabled)
        return;
    enabled = value;
    Update();
}

void WindowsTimer::SetIntervalMs(int64_t milliseconds)
{
    if (milliseconds == interval)
        return;
    interval = milliseconds;
    Update();
}

void WindowsTimer::SetCallback(Callback callback)
{
    onTimer = std::move(callback);
    Update();
}

void WindowsTimer::Update()
{
    if (systemTimer != 0) {
        killTimer(systemTimer);
        systemTimer = 0;
    }
    if (interval > 0 && enabled && onTimer)
        systemTimer = startTimer(std::chrono::milliseconds(interval), Qt::PreciseTimer);
}

void WindowsTimer::timerEvent(QTimerEvent*)
{
    if (!onTimer)
        return;
    // The callback may replace or unbind itself, or destroy this timer: run a copy, and touch nothing
    // of this object afterwards.
    const Callback callback = onTimer;
    callback();
}
