#include "ui/KeyEvents.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QObject>
#include <QPointer>
#include <QWidget>

namespace {

class KeyDownFilter : public QObject {
public:
    KeyDownFilter(QWidget* control, TKeyDownHandler handler) : QObject(control), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        int key = static_cast<QKeyEvent*>(event)->key();
        m_handler(key, static_cast<QKeyEvent*>(event)->modifiers());
        return key == 0;
    }

private:
    TKeyDownHandler m_handler;
};

// Watches the application's key presses for those meant for one window. A key a control leaves unused
// travels on to its parents as the same event; the preview sees it at its first receiver only.
class KeyPreviewFilter : public QObject {
public:
    KeyPreviewFilter(QWidget* window, TKeyDownHandler handler)
        : QObject(window), m_window(window), m_handler(std::move(handler))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType())
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        if (widget->window() != m_window)
            return false;
        auto* press = static_cast<QKeyEvent*>(event);
        if (IsPassedOn(*press, widget))
            return false;
        m_last = Seen{press, widget, press->key(), press->modifiers(), press->timestamp()};
        int key = press->key();
        m_handler(key, press->modifiers());
        return key == 0;
    }

private:
    struct Seen {
        const QKeyEvent* event = nullptr;
        QPointer<QWidget> receiver;
        int key = 0;
        Qt::KeyboardModifiers modifiers;
        quint64 timestamp = 0;
    };

    // The press last seen, now offered to a parent of its receiver.
    bool IsPassedOn(const QKeyEvent& press, const QWidget* widget) const
    {
        return &press == m_last.event && m_last.receiver && widget != m_last.receiver &&
               widget->isAncestorOf(m_last.receiver) && press.key() == m_last.key &&
               press.modifiers() == m_last.modifiers && press.timestamp() == m_last.timestamp;
    }

    QWidget* m_window;
    TKeyDownHandler m_handler;
    Seen m_last;
};

} // namespace

void SetOnKeyDown(QWidget* control, TKeyDownHandler handler)
{
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

void SetKeyPreview(QWidget* window, TKeyDownHandler handler)
{
    new KeyPreviewFilter(window, std::move(handler));
}
