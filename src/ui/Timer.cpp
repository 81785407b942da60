#include "ui/Timer.h"

TTimer::TTimer(TComponentOwner* owner, const QString& name, QObject* parent) : QObject(parent)
{
    setObjectName(name);
    // Precise, so that timers of equal interval fire in the order they were started.
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &TTimer::Timer);
    if (owner)
        owner->InsertComponent(this);
    Update();
}

void TTimer::SetEnabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    Update();
}

void TTimer::SetInterval(int ms)
{
    if (ms == m_interval)
        return;
    m_interval = ms;
    Update();
}

void TTimer::Update()
{
    m_timer.stop();
    if (m_enabled && m_interval > 0)
        m_timer.start(m_interval);
}
