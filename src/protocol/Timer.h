#pragma once
// The protocol engine's periodic timer: a Windows timer (see base/WindowsTimer.h) that starts stopped
// with a 1000 ms interval and carries an identifier. The engine's reply time-out is one.

#include "base/WindowsTimer.h"

class Timer : public WindowsTimer {
public:
    using Callback = WindowsTimer::Callback;

    Timer();

    // Identifier from a counter shared by every timer: the first one made gets 1.
    unsigned Id() const { return id; }

    unsigned Interval() const { return static_cast<unsigned>(IntervalMs()); }
    void SetInterval(unsigned milliseconds) { SetIntervalMs(milliseconds); }

    // Always sets the timer up again, so each call starts a fresh period; an empty callback unbinds.
    void SetOnTimer(Callback callback) { SetCallback(std::move(callback)); }

private:
    unsigned id;
};
