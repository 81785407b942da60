#pragma once
// The rules of a Windows timer, on a Qt timer of the GUI thread: it runs while its interval is above 0,
// it is enabled and it has a callback (an interval of 0 means no timer at all, where a zero Qt timer
// would fire continuously). Enabling an enabled timer or setting the interval it already has leaves the
// running period alone; a new interval, a disable-then-enable or a new callback starts a fresh one.
// Periods are precise: each counts from the moment it starts, and timers of equal interval fire in the
// order they were started. The protocol engine's reply time-out and the windows' timer components are
// built on it.

#include <QObject>

#include <cstdint>
#include <functional>

class WindowsTimer : public QObject {
public:
    using Callback = std::function<void()>;

    WindowsTimer(int64_t intervalMs, bool enabled, QObject* parent = nullptr);
    ~WindowsTimer() override;

    WindowsTimer(const WindowsTimer&) = delete;
    WindowsTimer& operator=(const WindowsTimer&) = delete;

    int64_t IntervalMs() const { return m_interval; }
    bool Enabled() const { return m_enabled; }
    // Whether a period is running now.
    bool Running() const { return m_systemTimer != 0; }

    // An equal value does nothing; another value is stored and the timer set up again.
    void SetEnabled(bool value);
    void SetIntervalMs(int64_t milliseconds);

    // Always sets the timer up again. The callback captures the object it works on; an empty one
    // unbinds. It may change or destroy its own timer.
    void SetCallback(Callback callback);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Kills the running period, then starts a new one when an interval, the enabled flag and a callback
    // are all there.
    void Update();

    int64_t m_interval;
    bool m_enabled;
    Callback m_onTimer;
    int m_systemTimer = 0; // Qt's identifier of the running period, 0 when stopped
};
