#include "ui/GuiPause.h"

#include <QEventLoop>
#include <QTimer>

namespace {

GuiPause* installedPause = nullptr;

class EventLoopPause : public GuiPause {
public:
    void Wait(int ms) override
    {
        // The window system's input stays queued until an event loop without this flag takes it.
        QEventLoop loop;
        QTimer::singleShot(ms, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
};

} // namespace

GuiPause& GuiPause::Current()
{
    static EventLoopPause eventLoopPause;
    return installedPause ? *installedPause : eventLoopPause;
}

GuiPause* GuiPause::Install(GuiPause* pause)
{
    GuiPause* previous = installedPause;
    installedPause = pause;
    return previous;
}
