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
    if (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab || key->key() == Qt::Key_Return ||
        key->key() == Qt::Key_Enter || key->key() == Qt::Key_Escape || key->matches(QKeySequence::Copy) ||
        key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut))
        return false;
    for (const QChar c : key->text())
        if (!m_accept(c))
            return true;
    return false;
}
