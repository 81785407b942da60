#include "ui/MessageBoxQueue.h"

#include <QCoreApplication>
#include <QPointer>
#include <QWidget>

#include <deque>

namespace {

struct PendingBox {
    TMessageBoxRequest Request;
    TMessageBoxDone Done;
    QPointer<QWidget> Parent;
    std::function<void()> Ask; // set: asked instead of the box
};

int guardDepth = 0;
bool flushPosted = false;
bool boxOpen = false;

std::deque<PendingBox>& Pending()
{
    static std::deque<PendingBox> pending;
    return pending;
}

void Flush();

// Marks a deferred question as open for as long as it is asked, even when it throws.
struct AskingNow {
    AskingNow() { boxOpen = true; }
    ~AskingNow() { boxOpen = false; }
    AskingNow(const AskingNow&) = delete;
    AskingNow& operator=(const AskingNow&) = delete;
};

void PostFlush()
{
    if (flushPosted || Pending().empty())
        return;
    flushPosted = true;
    QMetaObject::invokeMethod(QCoreApplication::instance(), &Flush, Qt::QueuedConnection);
}

// Shows the queued boxes one after another. A flush that runs while a guard is raised (an event loop run
// inside a dispatch) leaves the boxes queued, and the guard's release posts a new one. A flush that runs
// inside an open box's event loop is turned away; the loop below goes on once that box is closed.
void Flush()
{
    flushPosted = false;
    if (boxOpen)
        return;
    while (!Pending().empty() && guardDepth == 0) {
        PendingBox box = std::move(Pending().front());
        Pending().pop_front();
        if (box.Ask) {
            const AskingNow asking;
            box.Ask();
            continue;
        }
        boxOpen = true;
        const int result = DialogService::Current().MessageBox(box.Request, box.Parent.data());
        boxOpen = false;
        if (box.Done)
            box.Done(result);
    }
}

} // namespace

ReplyDispatchGuard::ReplyDispatchGuard()
{
    ++guardDepth;
}

ReplyDispatchGuard::~ReplyDispatchGuard()
{
    if (--guardDepth == 0)
        PostFlush();
}

bool ReplyDispatchGuard::Active()
{
    return guardDepth > 0;
}

void ShowMessageBoxDeferred(const TMessageBoxRequest& request, TMessageBoxDone done, QWidget* parent)
{
    Pending().push_back(PendingBox{request, std::move(done), parent, {}});
    PostFlush();
}

void RunDeferred(std::function<void()> ask)
{
    Pending().push_back(PendingBox{{}, {}, {}, std::move(ask)});
    PostFlush();
}

int ShowMessageBox(const TMessageBoxRequest& request, QWidget* parent)
{
    if (ReplyDispatchGuard::Active()) {
        ShowMessageBoxDeferred(request, {}, parent);
        return mrNone;
    }
    return DialogService::Current().MessageBox(request, parent);
}
