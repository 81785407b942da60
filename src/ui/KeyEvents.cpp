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

} // namespace

void SetOnKeyDown(QWidget* control, TKeyDownHandler handler)
{
    control->installEventFilter(new KeyDownFilter(control, std::move(handler)));
}
