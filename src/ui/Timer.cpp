/*
 * Registers with the owner and forwards each base-timer tick as the Timer signal.
 */
#include "ui/Timer.h"

TTimer::TTimer(TComponentOwner* owner, const QString& name, QObject* parent) : WindowsTimer(1000, true, parent)
{
    setObjectName(name);
    if (owner)
        owner->InsertComponent(this);
    SetCallback([this] { emit Timer(); });
}
