#pragma once
// The timer component with the Windows rules: it runs while Enabled and Interval is above 0 (an interval
// of 0 means no timer, not a continuous one). Enabling an enabled timer does not restart its period;
// disabling then enabling it does, and so does a new interval.

#include "ui/ComponentOwner.h"

#include <QObject>
#include <QTimer>

class TTimer : public QObject {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "TTimer")
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int Interval READ Interval WRITE SetInterval)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)

public:
    // Enabled with 1000 ms, as a new Windows timer is.
    TTimer(TComponentOwner* owner, const QString& name, QObject* parent = nullptr);

    bool Enabled() const { return m_enabled; }
    void SetEnabled(bool on);
    int Interval() const { return m_interval; }
    void SetInterval(int ms);
    int Tag() const { return m_tag; }
    void SetTag(int tag) { m_tag = tag; }
    // Whether a period is running now.
    bool Active() const { return m_timer.isActive(); }

signals:
    void Timer();

private:
    void Update();

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 1000;
    int m_tag = 0;
};
