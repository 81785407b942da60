#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QTimer>

bool SpinEventLoopUntil(const std::function<bool()>& condition, int boundMs)
{
    const QDeadlineTimer deadline(boundMs);
    // Wakes the loop every millisecond so that the condition is looked at even when nothing else happens.
    QTimer wakeUp;
    wakeUp.start(1);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        // Outside any exec() the loop never runs the deletions asked for by code the test called itself
        // (a relayout's finished animations, say): they would pile up for the whole test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}
