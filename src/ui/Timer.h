#pragma once
// The timer component: a Windows timer (see base/WindowsTimer.h) that starts enabled with 1000 ms, as
// a new Windows timer component does, and signals every tick. It runs while Enabled and Interval is
// above 0.

#include "base/WindowsTimer.h"
#include "ui/ComponentOwner.h"

class TTimer : public WindowsTimer {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTimer")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    TTimer(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);

    int Interval() const { return static_cast<int>(IntervalMs()); }
    void SetInterval(int ms) { SetIntervalMs(ms); }
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Whether a period is running now.
    bool Active() const { return Running(); }

signals:
    void Timer();

private:
    int m_tag = 0;
};
