// One command on the wire at a time: queue order, handlers that send, time-outs, failed writes, input
// nobody asked for, and changes of device.

#include "VrxFixture.h"

#include <stdexcept>
#include <string>

namespace {

TEST_F(VrxTest, QueriesAreWrittenOneAfterTheOtherAfterEachHandlerReturns)
{
    std::vector<size_t> writtenDuringHandler;
    const auto note = [&](const ReplyCall&) { writtenDuringHandler.push_back(device.Written().size()); };
    vrx.Send(MakeQuery("one\n", 1, note));
    vrx.Send(MakeQuery("two\n", 2, note));
    vrx.Send(MakeQuery("three\n", 3, note));
    ASSERT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(WrittenText(), "one\n");
    EXPECT_EQ(vrx.PendingCount(), 3u);

    device.DeliverPayload("a\r");
    ASSERT_EQ(device.Written().size(), 2u);
    EXPECT_EQ(device.Written()[1].mid(1, 4), "two\n");
    device.DeliverPayload("b\r");
    ASSERT_EQ(device.Written().size(), 3u);
    EXPECT_EQ(device.Written()[2].mid(1, 6), "three\n");
    device.DeliverPayload("c\r");

    ASSERT_EQ(replies.calls.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(replies.calls[k].tag, k + 1);
        EXPECT_EQ(replies.calls[k].reply, QByteArray(1, static_cast<char>('a' + k)));
        // Nothing new was written while a handler was working.
        EXPECT_EQ(writtenDuringHandler[k], static_cast<size_t>(k + 1));
    }
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

// Where a handler's new query goes out: never while the handler works. After a reply, once the handler has
// returned; after a time-out or input nobody asked for, only once the input has been quiet for the guard
// time, so that the rest of a late reply cannot complete it.
struct ReentryCase {
    const char* name;
    std::function<void(TestHidDevice&)> outcome; // makes the first query end
    int status;
    bool waitsForQuietInput;
};

class VrxHandlerSends : public VrxTest, public testing::WithParamInterface<ReentryCase> {};

TEST_P(VrxHandlerSends, NewQueryIsWrittenWhenTheRulesSay)
{
    const ReentryCase& c = GetParam();
    if (c.status == Vrx::Unexpected || c.status == Vrx::SendFailed)
        device.writeResults = {false};
    size_t writtenInHandler = 0;
    vrx.Send(MakeQuery("first\n", 1, [&](const ReplyCall&) {
        const size_t before = device.Written().size();
        vrx.Send(MakeQuery("next\n", 2));
        writtenInHandler = device.Written().size() - before;
    }));

    c.outcome(device);
    if (c.status == Vrx::Timeout || c.status == Vrx::SendFailed) {
        ASSERT_TRUE(WaitForReplies(1));
    }

    ASSERT_GE(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].status, c.status);
    EXPECT_EQ(writtenInHandler, 0u);
    EXPECT_EQ(vrx.PendingCount(), 1u);
    const auto nextWritten = [&] { return device.Written().back().mid(1, 5) == "next\n"; };
    ASSERT_FALSE(device.Written().empty());
    EXPECT_EQ(nextWritten(), !c.waitsForQuietInput);
    if (c.waitsForQuietInput) {
        ASSERT_TRUE(SpinEventLoopUntil(nextWritten));
    }

    device.DeliverPayload("done\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 2);
    EXPECT_EQ(replies.calls[1].reply, "done");
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxHandlerSends,
                         testing::Values(ReentryCase{"ok", [](TestHidDevice& d) { d.DeliverPayload("1,2\r"); }, Vrx::Ok,
                                                     false},
                                         ReentryCase{"deviceError", [](TestHidDevice& d) { d.DeliverPayload("!E1\r"); },
                                                     Vrx::DeviceError, false},
                                         ReentryCase{"unexpected", [](TestHidDevice& d) { d.DeliverPayload("late\r"); },
                                                     Vrx::Unexpected, true},
                                         ReentryCase{"timeout", [](TestHidDevice&) {}, Vrx::Timeout, true},
                                         ReentryCase{"sendFailed", [](TestHidDevice&) {}, Vrx::SendFailed, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A time-out, and input after a failed write, end every queued query; only the front one's handler hears.
struct DropCase {
    const char* name;
    bool firstWriteFails;
    bool inputArrives;
    int status;
};

class VrxDropsTheQueue : public VrxTest, public testing::WithParamInterface<DropCase> {};

TEST_P(VrxDropsTheQueue, OneHandlerCallAndNothingPending)
{
    const DropCase& c = GetParam();
    if (c.firstWriteFails)
        device.writeResults = {false};
    vrx.Send(MakeQuery("one\n", 11));
    vrx.Send(MakeQuery("two\n", 12));
    vrx.Send(MakeQuery("three\n", 13));
    if (c.inputArrives)
        device.DeliverPayload("reply\r");
    ASSERT_TRUE(WaitForReplies(1));

    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].status, c.status);
    EXPECT_EQ(replies.calls[0].tag, 11);
    EXPECT_TRUE(replies.calls[0].reply.isEmpty());
    EXPECT_EQ(vrx.PendingCount(), 0u);
    EXPECT_EQ(device.FlushCount(), 1);
    EXPECT_EQ(device.Written().size(), 1u);
    // The owners of the others learn that their queries ended without an outcome.
    EXPECT_EQ(replies.dropped, (std::vector<int>{12, 13}));

    // Input now finds nothing queued and is ignored.
    device.DeliverPayload("more\r");
    EXPECT_EQ(replies.calls.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxDropsTheQueue,
                         testing::Values(DropCase{"timeout", false, false, Vrx::Timeout},
                                         DropCase{"sendFailed", true, false, Vrx::SendFailed},
                                         DropCase{"unexpectedInput", true, true, Vrx::Unexpected}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(VrxTest, TimeOutWithNothingQueuedDoesNothing)
{
    vrx.ReplyTimeout();
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

TEST_F(VrxTest, InputWithNothingQueuedIsIgnored)
{
    device.DeliverPayload("unsolicited\r");
    vrx.Send(MakeQuery("cfg?\n"));
    device.DeliverPayload("1,2\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "1,2");
}

TEST_F(VrxTest, InputFromAnotherDeviceIsIgnored)
{
    TestHidDevice other;
    vrx.Send(MakeQuery("cfg?\n"));
    const uint8_t data[] = {'x', '\r'};
    vrx.HidData(&other, 0, data, sizeof data);
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_EQ(vrx.PendingCount(), 1u);
    device.DeliverPayload("1\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "1");
}

TEST_F(VrxTest, NewDeviceDropsEveryQueryWithoutReplyHandlerCalls)
{
    TestHidDevice other;
    vrx.Send(MakeQuery("one\n", 1));
    vrx.Send(MakeQuery("two\n", 2));
    device.Deliver(QByteArray("\0par", 4));

    vrx.SetDevice(&other);
    EXPECT_EQ(replies.dropped, (std::vector<int>{1, 2}));
    EXPECT_EQ(vrx.GetDevice(), &other);
    EXPECT_EQ(vrx.PendingCount(), 0u);
    EXPECT_EQ(device.FlushCount(), 1);
    EXPECT_FALSE(device.HasDataHandler());
    EXPECT_TRUE(other.HasDataHandler());

    vrx.Send(MakeQuery("three\n", 3));
    other.DeliverPayload("tial\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].tag, 3);
    EXPECT_EQ(replies.calls[0].reply, "tial");
    vrx.SetDevice(nullptr); // the local device goes first
}

TEST_F(VrxTest, DisconnectingLeavesNoDeviceAndNoTimeOut)
{
    vrx.Send(MakeQuery("one\n", 1));
    vrx.SetDevice(nullptr);
    EXPECT_EQ(replies.dropped, std::vector<int>{1});
    EXPECT_FALSE(vrx.IsConnected());
    EXPECT_EQ(vrx.GetDevice(), nullptr);
    EXPECT_FALSE(device.HasDataHandler());
    EXPECT_EQ(vrx.PendingCount(), 0u);
    // The time-out of the dropped query never reaches its handler.
    vrx.ReplyTimeout();
    EXPECT_TRUE(replies.calls.empty());
}

TEST_F(VrxTest, HandlerMayDisconnect)
{
    vrx.Send(MakeQuery("one\n", 1, [&](const ReplyCall&) { vrx.SetDevice(nullptr); }));
    vrx.Send(MakeQuery("two\n", 2));
    device.DeliverPayload("x\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(vrx.PendingCount(), 0u);
    EXPECT_EQ(replies.dropped, std::vector<int>{2});
}

TEST(VrxLifetime, DestroyedEngineUnhooksFromItsDeviceAndCallsNoHandler)
{
    TestHidDevice device;
    ReplyRecorder replies;
    {
        Vrx vrx(nullptr, 20);
        vrx.SetDevice(&device);
        ASSERT_TRUE(device.HasDataHandler());
        vrx.GetCfg(replies.Handler(), replies.Dropper());
        vrx.GetMState(replies.Handler(), replies.Dropper());
    }
    EXPECT_FALSE(device.HasDataHandler());
    device.DeliverPayload("late\r");
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_TRUE(replies.dropped.empty());
}

// Only the builders check for a device; a query queued without one ends like a failed write.
TEST_F(VrxTest, QueryWithoutADeviceEndsLikeAFailedWrite)
{
    vrx.SetDevice(nullptr);
    vrx.Send(MakeQuery("cfg?\n", 9));
    EXPECT_EQ(log.ErrorCount(), 1);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, Vrx::SendFailed);
    EXPECT_EQ(replies.calls[0].tag, 9);
    EXPECT_TRUE(device.Written().empty());
}

TEST(VrxLifetime, StartsDisconnected)
{
    Vrx vrx;
    EXPECT_FALSE(vrx.IsConnected());
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

// The front query's owner hears of the time-out first, then each dropped query's owner in queue order; an
// owner told of the drop may ask again.
TEST_F(VrxTest, DropHandlersRunAfterTheFrontHandlerAndMaySend)
{
    std::vector<std::string> order;
    const auto dropped = [&](int tag) { order.push_back("dropped " + std::to_string(tag)); };
    vrx.Send(Vrx::Query{"one\n",
                        [&](int status, QByteArray&, int) { order.push_back("status " + std::to_string(status)); }, 1,
                        false, dropped});
    vrx.Send(Vrx::Query{"two\n", replies.Handler(), 2, false, [&](int tag) {
                            dropped(tag);
                            vrx.Send(MakeQuery("again\n", 20));
                        }});
    vrx.Send(Vrx::Query{"three\n", replies.Handler(), 3, false, dropped});

    ASSERT_TRUE(SpinEventLoopUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<std::string>{"status 1", "dropped 2", "dropped 3"}));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return device.Written().back().mid(1, 6) == "again\n"; }));
    device.DeliverPayload("ok\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].tag, 20);
    EXPECT_EQ(replies.calls[0].reply, "ok");
}

// A reply that comes after its query timed out is dropped while the next query waits for quiet input; the
// next query then gets its own reply.
TEST_F(VrxTest, LateReplyAfterATimeOutDoesNotCompleteTheNextQuery)
{
    vrx.Send(MakeQuery("pass1 'meas1? 37'\n", 1, [&](const ReplyCall&) {
        vrx.Send(MakeQuery("pass1 'meas2? 37'\n", 3));
        // The reply of the query that timed out, right after the time-out.
        device.Deliver(QByteArray("\0"
                                  "20.5123 107.9",
                                  14));
        device.DeliverPayload("9252 0\r\n");
    }));
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, Vrx::Timeout);
    EXPECT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(device.Written().size(), 1u);

    ASSERT_TRUE(SpinEventLoopUntil([&] { return device.Written().size() == 2; }));
    EXPECT_EQ(device.Written()[1].mid(1, 18), "pass1 'meas2? 37'\n");
    device.DeliverPayload("412.33 16.09962 0\r\n");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 3);
    EXPECT_EQ(replies.calls[1].reply, "412.33 16.09962 0");
}

// A device that never falls silent holds the next query back for about one reply time-out, not for ever.
TEST(VrxQuietInput, InputThatNeverStopsDelaysTheNextQueryByOneTimeOutAtMost)
{
    TestHidDevice device;
    ReplyRecorder replies;
    Vrx vrx(nullptr, 300, 100);
    vrx.SetDevice(&device);
    vrx.Send(Vrx::Query{"one\n",
                        replies.Handler([&](const ReplyCall&) {
                            vrx.Send(Vrx::Query{"two\n", replies.Handler(), 2, false, {}});
                        }),
                        1,
                        false,
                        {}});
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !replies.calls.empty(); }));
    // A report at every turn of the event loop: the input is never quiet for the guard time.
    ASSERT_TRUE(SpinEventLoopUntil([&] {
        device.DeliverPayload("noise");
        return device.Written().size() == 2;
    }));
    vrx.SetDevice(nullptr);
}

// A new device owes nothing to the old one's late replies: the wait for quiet input ends with it.
TEST_F(VrxTest, NewDeviceEndsTheWaitForQuietInput)
{
    TestHidDevice other;
    vrx.Send(MakeQuery("one\n", 1));
    ASSERT_TRUE(WaitForReplies(1));
    vrx.SetDevice(&other);
    vrx.Send(MakeQuery("two\n", 2));
    ASSERT_EQ(other.Written().size(), 1u);
    other.DeliverPayload("ok\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].reply, "ok");
    vrx.SetDevice(nullptr); // the local device goes first
}

// A handler that throws on any path: the failure is logged in red, the exception goes no further, and the
// engine goes on with the next query.
struct ThrowCase {
    const char* name;
    std::function<void(TestHidDevice&)> outcome; // makes the first query end
    int status;
    bool standardException;
};

class VrxHandlerThrows : public VrxTest, public testing::WithParamInterface<ThrowCase> {};

TEST_P(VrxHandlerThrows, TheFailureIsLoggedAndTheEngineGoesOn)
{
    const ThrowCase& c = GetParam();
    if (c.status == Vrx::Unexpected || c.status == Vrx::SendFailed)
        device.writeResults = {false};
    vrx.Send(MakeQuery("first\n", 1, [&](const ReplyCall&) {
        if (c.standardException)
            throw std::runtime_error("broken handler");
        throw 42;
    }));
    vrx.Send(MakeQuery("second\n", 2));

    c.outcome(device);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, c.status);
    ASSERT_EQ(log.ErrorCount(), 1);
    const auto error = std::find_if(log.lines.begin(), log.lines.end(), [](const auto& line) { return line.error; });
    EXPECT_EQ(error->text.contains("broken handler"), c.standardException);

    // Queued behind, or sent anew after a time-out dropped it: either way it goes out and is answered.
    if (vrx.PendingCount() == 0)
        vrx.Send(MakeQuery("second\n", 2));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return WrittenText().endsWith("second\n"); }));
    device.DeliverPayload("done\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 2);
    EXPECT_EQ(replies.calls[1].reply, "done");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VrxHandlerThrows,
    testing::Values(
        ThrowCase{"ok", [](TestHidDevice& d) { d.DeliverPayload("1,2\r"); }, Vrx::Ok, true},
        ThrowCase{"okNonStandard", [](TestHidDevice& d) { d.DeliverPayload("1,2\r"); }, Vrx::Ok, false},
        ThrowCase{"deviceError", [](TestHidDevice& d) { d.DeliverPayload("!E1\r"); }, Vrx::DeviceError, true},
        ThrowCase{"unexpected", [](TestHidDevice& d) { d.DeliverPayload("late\r"); }, Vrx::Unexpected, true},
        ThrowCase{"timeout", [](TestHidDevice&) {}, Vrx::Timeout, true},
        ThrowCase{"timeoutNonStandard", [](TestHidDevice&) {}, Vrx::Timeout, false},
        ThrowCase{"sendFailed", [](TestHidDevice&) {}, Vrx::SendFailed, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(VrxTest, ThrowingDropHandlerIsLoggedAndTheOthersAreStillTold)
{
    vrx.Send(MakeQuery("one\n", 1));
    vrx.Send(Vrx::Query{"two\n", replies.Handler(), 2, false, [](int) { throw std::runtime_error("broken owner"); }});
    vrx.Send(MakeQuery("three\n", 3));
    vrx.SetDevice(nullptr);
    EXPECT_EQ(replies.dropped, (std::vector<int>{1, 3}));
    ASSERT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(log.lines.back().text.contains("broken owner"));
}

} // namespace
