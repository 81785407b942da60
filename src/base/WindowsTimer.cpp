/*
 * Puts Windows timer rules on QObject's own timer. Each setter stores its value and calls Update,
 * which kills any running Qt timer and starts a fresh precise one only when the interval, the
 * enabled flag and the callback all allow it. timerEvent then runs the callback.
 */
#include "base/WindowsTimer.h"

#include <chrono>

WindowsTimer::WindowsTimer(int64_t intervalMs, bool enabled, QObject* parent)
    : QObject(parent), m_interval(intervalMs), m_enabled(enabled)
{}

WindowsTimer::~WindowsTimer()
{
    // With the flag cleared, Update only kills the Qt timer and starts none.
    m_enabled = false;
    Update();
}

void WindowsTimer::SetEnabled(bool value)
{
    if (value == m_enabled)
        return;
    m_enabled = value;
    Update();
}

void WindowsTimer::SetIntervalMs(int64_t milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    Update();
}

void WindowsTimer::SetCallback(Callback callback)
{
    m_onTimer = std::move(callback);
    Update();
}

void WindowsTimer::Update()
{
    if (m_systemTimer != 0) {
        killTimer(m_systemTimer);
        m_systemTimer = 0;
    }
    if (m_interval > 0 && m_enabled && m_onTimer)
        m_systemTimer = startTimer(std::chrono::milliseconds(m_interval), Qt::PreciseTimer);
}

void WindowsTimer::timerEvent(QTimerEvent*)
{
    if (!m_onTimer)
        return;
    // The callback may replace or unbind itself, or destroy this timer: run a copy, and touch nothing
    // of this object afterwards.
    const Callback callback = m_onTimer;
    callback();
}
