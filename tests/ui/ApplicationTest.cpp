// Exceptions that event handlers let out: shown after the handler returned, and the event loop goes on.
// The program's run: its windows live while the loop runs; an exception that leaves their making is
// shown, and the run ends with a failure code.

#include "ui/Application.h"
#include "support/EventLoop.h"
#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"

#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>

namespace {

TEST(ApplicationEvents, AnExceptionOfAHandlerIsShownAndTheLoopGoesOn)
{
    ASSERT_NE(qobject_cast<TApplication*>(QCoreApplication::instance()), nullptr);
    AnsweringDialogService dialogs;
    const ScopedService<DialogService> scoped(dialogs);
    bool handlerReturned = false;
    QTimer::singleShot(0, [&] {
        dialogs.Journal << QStringLiteral("handler runs");
        throw std::runtime_error("The file is locked.");
    });
    QTimer::singleShot(0, [&] { throw 42; });
    QTimer::singleShot(5, [&] { handlerReturned = true; });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return handlerReturned && dialogs.Messages.size() == 2; }));
    EXPECT_EQ(dialogs.Journal.first(), "handler runs");
    EXPECT_EQ(dialogs.Messages[0].Text, "The file is locked.");
    EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);
    EXPECT_EQ(dialogs.Messages[1].Text, "An unknown error occurred.");
}

TEST(ApplicationRun, TheWindowsLiveWhileTheLoopRunsAndTheRunEndsWithZero)
{
    AnsweringDialogService dialogs;
    const ScopedService<DialogService> scoped(dialogs);
    std::weak_ptr<QWidget> made;
    bool aliveInLoop = false;
    QObject context;
    QTimer::singleShot(0, &context, [&] {
        aliveInLoop = !made.expired();
        QCoreApplication::quit();
    });
    const int code = RunApplication([&] {
        auto window = std::make_shared<QWidget>();
        made = window;
        return window;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(aliveInLoop);
    EXPECT_TRUE(made.expired()); // gone once the loop has ended
    EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(ApplicationRun, AnExceptionThatLeavesTheMakingOfTheWindowsIsShownAndEndsTheRun)
{
    AnsweringDialogService dialogs;
    const ScopedService<DialogService> scoped(dialogs);
    bool loopRan = false;
    QTimer loopProbe; // times out only inside a running event loop
    loopProbe.setSingleShot(true);
    QObject::connect(&loopProbe, &QTimer::timeout, [&] {
        loopRan = true;
        QCoreApplication::quit();
    });
    const std::pair<std::function<void()>, const char*> failures[] = {
        {[] { throw std::runtime_error("The settings folder cannot be made."); },
         "The settings folder cannot be made."},
        {[] { throw 42; }, "An unknown error occurred."},
    };
    for (const auto& [fail, text] : failures) {
        SCOPED_TRACE(text);
        dialogs.Messages.clear();
        loopProbe.start(0);
        const int code = RunApplication([&] {
            auto window = std::make_shared<QWidget>();
            fail();
            return window;
        });
        loopProbe.stop();
        EXPECT_EQ(code, 1);
        EXPECT_FALSE(loopRan);
        // Shown at once: no loop runs after it to show a deferred box.
        ASSERT_EQ(dialogs.Messages.size(), 1u);
        EXPECT_EQ(dialogs.Messages[0].Text, QString::fromUtf8(text));
        EXPECT_EQ(dialogs.Messages[0].Icon, TMsgIcon::Error);
        EXPECT_EQ(dialogs.Messages[0].Buttons, TMsgButtons::OK);
    }
}

} // namespace
