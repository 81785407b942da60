// Exceptions that event handlers let out: shown after the handler returned, and the event loop goes on.

#include "support/EventLoop.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/Application.h"

#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// One handler throws a std::runtime_error and another throws an int; each must end up as a message
// while the loop keeps running to the later timer.
TEST(ApplicationEvents, AnExceptionOfAHandlerIsShownAndTheLoopGoesOn)
{
    // Stops early unless the running application is a TApplication, whose event handling is under
    // test.
    ASSERT_NE(qobject_cast<TApplication*>(QCoreApplication::instance()), nullptr);
    AnsweringDialogService dialogs;
    // Installs the answering dialogs for this scope, so error messages are recorded rather than
    // shown.
    const ScopedService<DialogService> scoped(dialogs);
    bool handlerReturned = false;
    QTimer::singleShot(0, [&] {
        dialogs.Journal << QStringLiteral("handler runs");
        throw std::runtime_error("The file is locked.");
    });
    QTimer::singleShot(0, [&] { throw 42; });
    QTimer::singleShot(5, [&] { handlerReturned = true; });
    // Waits until the 5 ms timer has run and both messages are in, which proves the loop survived
    // both throws.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return handlerReturned && dialogs.Messages.size() == 2; }));
    EXPECT_EQ(dialogs.Journal.first(), "handler runs");
    EXPECT_EQ(dialogs.Messages[0].Text, "The file is locked.");
    EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);
    // An exception that is not a std::exception gets a fixed text.
    EXPECT_EQ(dialogs.Messages[1].Text, "An unknown error occurred.");
}

} // namespace
