// Message boxes asked for while an instrument reply is being dispatched are shown after the dispatch,
// one at a time, in the order asked.

#include "support/ui/AnsweringDialogService.h"
#include "support/ui/ScopedService.h"
#include "ui/MessageBoxQueue.h"

#include <QCoreApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TMessageBoxRequest Box(const QString& text)
{
    TMessageBoxRequest request;
    request.Text = text;
    request.Icon = TMsgIcon::Error;
    return request;
}

class DeferredMessageBoxes : public testing::Test {
protected:
    // Spins the event loop until the condition holds (bounded).
    static bool SpinUntil(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

    TMessageBoxDone Record(const QString& name)
    {
        return [this, name](int result) { answers.Journal << QStringLiteral("done %1: %2").arg(name).arg(result); };
    }

    AnsweringDialogService answers;
    ScopedService<DialogService> installed{answers};
};

TEST_F(DeferredMessageBoxes, AreShownOnlyAfterTheDispatchReturns)
{
    answers.MessageResults = {mrOk};
    bool shownDuringDispatch = false;
    answers.WhileMessageBoxOpen = [&](const TMessageBoxRequest&) {
        shownDuringDispatch = ReplyDispatchGuard::Active();
    };
    {
        ReplyDispatchGuard dispatching;
        ShowMessageBoxDeferred(Box("timeout"), Record("timeout"));
        // Even an event loop run inside the dispatch does not show it.
        QCoreApplication::processEvents();
        answers.Journal << QStringLiteral("dispatch returns");
    }
    ASSERT_TRUE(SpinUntil([&] { return answers.Journal.size() == 3; }));
    EXPECT_EQ(answers.Journal, (QStringList{"dispatch returns", "message: timeout", "done timeout: 1"}));
    EXPECT_FALSE(shownDuringDispatch);
}

TEST_F(DeferredMessageBoxes, WaitForTheOutermostOfNestedGuards)
{
    {
        ReplyDispatchGuard outer;
        {
            ReplyDispatchGuard inner;
            ShowMessageBoxDeferred(Box("inner"));
        }
        QCoreApplication::processEvents();
        EXPECT_TRUE(answers.Journal.isEmpty());
        answers.Journal << QStringLiteral("outer returns");
    }
    ASSERT_TRUE(SpinUntil([&] { return answers.Journal.size() == 2; }));
    EXPECT_EQ(answers.Journal[1], "message: inner");
}

TEST_F(DeferredMessageBoxes, OutsideADispatchAreStillShownFromTheEventLoop)
{
    answers.MessageResults = {mrCancel};
    ShowMessageBoxDeferred(Box("later"), Record("later"));
    answers.Journal << QStringLiteral("caller returns");
    ASSERT_TRUE(SpinUntil([&] { return answers.Journal.size() == 3; }));
    EXPECT_EQ(answers.Journal[0], "caller returns");
    EXPECT_EQ(answers.Journal[2], "done later: 2"); // the box's answer, mrCancel
}

// A reply dispatched while a box is open (its nested event loop runs) may ask for another box: that one
// waits until the first is closed and its answer handled.
TEST_F(DeferredMessageBoxes, AreShownOneAtATimeInTheOrderAsked)
{
    answers.MessageResults = {mrYes, mrNo, mrOk};
    bool replied = false;
    answers.WhileMessageBoxOpen = [&](const TMessageBoxRequest& request) {
        if (request.Text != "first" || replied)
            return;
        replied = true;
        {
            ReplyDispatchGuard dispatching;
            ShowMessageBoxDeferred(Box("third"), Record("third"));
        }
        QCoreApplication::processEvents();
    };
    {
        ReplyDispatchGuard dispatching;
        ShowMessageBoxDeferred(Box("first"), Record("first"));
        ShowMessageBoxDeferred(Box("second"), Record("second"));
    }
    ASSERT_TRUE(SpinUntil([&] { return answers.Journal.size() == 6; }));
    EXPECT_EQ(answers.Journal, (QStringList{"message: first", "done first: 6", "message: second", "done second: 7",
                                            "message: third", "done third: 1"}));
}

TEST_F(DeferredMessageBoxes, ImmediateBoxInsideADispatchIsDeferredAndAnswersNone)
{
    answers.MessageResults = {mrYes, mrYes};
    EXPECT_EQ(ShowMessageBox(Box("outside")), mrYes);
    {
        ReplyDispatchGuard dispatching;
        EXPECT_EQ(ShowMessageBox(Box("inside")), mrNone);
        EXPECT_EQ(answers.Journal, QStringList{"message: outside"});
    }
    ASSERT_TRUE(SpinUntil([&] { return answers.Journal.size() == 2; }));
    EXPECT_EQ(answers.Journal[1], "message: inside");
}

} // namespace
