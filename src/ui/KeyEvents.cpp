#include "ui/KeyEvents.h"

#include <QKeyEvent>
#include <QObject>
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

bool DialogKey(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape || key == Qt::Key_Tab ||
           key == Qt::Key_Backtab;
}

class KeyPressFilter : public QObject {
public:
    KeyPressFilter(QWidget* control, TKeyPressHandler handler) : QObject(control), m_handler(std::move(handler)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const QString text = press->text();
        if (text.isEmpty() || DialogKey(press->key()))
            return false;
        for (QChar c : text) {
            m_handler(c);
            if (c.isNull())
                return true;
        }
        return false;
    }

private:
    TKeyPressHandler m_handler;
};

} // namespace

void SetOnKeyDown(QWidget* control, TKeyDownHandler handler)
{
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}

void SetOnKeyPress(QWidget* control, TKeyPressHandler handler)
{
    control->installEventFilter(new KeyPressFilter(control, std::move(handler)));
}
