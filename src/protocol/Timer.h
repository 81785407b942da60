#pragma once
// A periodic timer for the GUI thread that calls one callback on every tick, with the rules of a Windows
// timer: an interval of 0 means no timer at all (a zero Qt timer would fire continuously), enabling an
// enabled timer does not restart its period, while a new interval, a disable-then-enable or a new callback
// does. The protocol engine's reply time-out is one.

#include <QObject>

#include <functional>

class Timer : public QObject {
public:
    using Callback = std::function<void()>;

    Timer();
    ~Timer() override;

    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Identifier from a counter shared by every timer: the first one made gets 1.
    unsigned Id() const { return id; }

    unsigned Interval() const { return interval; }
    bool Enabled() const { return enabled; }

    // An equal value does nothing; another value is stored and the timer set up again.
    void SetEnabled(bool value);
    void SetInterval(unsigned milliseconds);

    // Always sets the timer up again, so each call starts a fresh period. The callback captures the object
    // it works on; an empty one unbinds.
    void SetOnTimer(Callback callback);

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    // Kills the running period, then starts a new one when an interval, the enabled flag and a callback
    // are all there.
    void Update();

    unsigned id;
    unsigned interval = 1000;
    Callback onTimer;
    bool enabled = false;
    // Qt's identifier of the running period, 0 when stopped. A precise timer: its period counts from
    // the moment it starts, as the reply time-out expects.
    int systemTimer = 0;
};
