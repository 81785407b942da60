#include "ui/KeyFilter.h"

#include <QKeyEvent>
#include <QWidget>

TKeyFilter::TKeyFilter(QWidget* control, Rule accept) : QObject(control), m_accept(std::move(accept))
{}

void TKeyFilter::Install(QWidget* control, Rule accept)
{
    control->installEventFilter(new TKeyFilter(control, std::move(accept)));
}

bool TKeyFilter::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    const auto* key = static_cast<const QKeyEvent*>(event);
    // With Ctrl held a key is an editing shortcut, whatever character the desktop gives it.
    if (key->modifiers() & Qt::ControlModifier)
        return false;
    for (const QChar c : key->text())
        if (c.isPrint() && !m_accept(c))
            return true;
    return false;
}
