#pragma once
// Message boxes that wait until no instrument reply is being dispatched.
//
// A message box runs a nested event loop. Opened inside the protocol engine's reply dispatch, that loop
// would deliver further input reports and time-outs into the engine while the first handler is still
// running. So the code that hands replies to the engine raises a ReplyDispatchGuard around the hand-over,
// and reply handlers ask for their boxes with ShowMessageBoxDeferred: the box is shown from the event
// loop once every guard is released, boxes one at a time in the order asked, and the caller learns the
// answer through a callback.
//
// GUI thread only.

#include "ui/DialogService.h"

#include <functional>

class QWidget;

class ReplyDispatchGuard {
public:
    ReplyDispatchGuard();
    ~ReplyDispatchGuard();
    ReplyDispatchGuard(const ReplyDispatchGuard&) = delete;
    ReplyDispatchGuard& operator=(const ReplyDispatchGuard&) = delete;

    // True while at least one guard is alive (guards nest).
    static bool Active();
};

using TMessageBoxDone = std::function<void(int modalResult)>;

// Queues the box; it is shown through DialogService::Current() after control has returned to the event
// loop, never while a guard is raised, and never on top of another queued box. `done` (may be empty) gets
// the modal result. A parent that is destroyed meanwhile is dropped, the box is still shown.
void ShowMessageBoxDeferred(const TMessageBoxRequest& request, TMessageBoxDone done = {}, QWidget* parent = nullptr);

// Queues a question of another kind (a file dialog, say) to be asked the same way: from the event loop,
// never while a guard is raised, in order with the queued boxes.
void RunDeferred(std::function<void()> ask);

// Shows the box at once and returns its modal result, unless a reply is being dispatched: then the box
// is queued as by ShowMessageBoxDeferred and the call returns mrNone at once.
int ShowMessageBox(const TMessageBoxRequest& request, QWidget* parent = nullptr);
