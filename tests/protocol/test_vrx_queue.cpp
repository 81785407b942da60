// One command on the wire at a time: queue order, handlers that send, time-outs, failed writes, input
// nobody asked for, and changes of device.

#include "test_vrx_fixture.h"

namespace {

// Three queries are queued at once. Each reply ends the front query and calls its handler, and
// only then is the next query written, so the device sees one query at a time in send order.
TEST_F(VrxTest, QueriesAreWrittenOneAfterTheOtherAfterEachHandlerReturns)
{
    std::vector<size_t> writtenDuringHandler;
    // Records how many writes the device had seen while each handler ran. Handler k (from 0) must
    // see k + 1: the first handler sees only "one\n", so "two\n" goes out after it returns.
    const auto note = [&](const ReplyCall&) { writtenDuringHandler.push_back(device.Written().size()); };
    vrx.Send(MakeQuery("one\n", 1, note));
    vrx.Send(MakeQuery("two\n", 2, note));
    vrx.Send(MakeQuery("three\n", 3, note));
    ASSERT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(WrittenText(), "one\n");
    // The pending count includes the query already on the wire, so it is 3 after only one write.
    EXPECT_EQ(vrx.PendingCount(), 3u);

    device.DeliverPayload("a\r");
    ASSERT_EQ(device.Written().size(), 2u);
    // Each written buffer holds one byte before the query text, so mid(1, 4) takes the four bytes
    // of "two\n".
    EXPECT_EQ(device.Written()[1].mid(1, 4), "two\n");
    device.DeliverPayload("b\r");
    ASSERT_EQ(device.Written().size(), 3u);
    EXPECT_EQ(device.Written()[2].mid(1, 6), "three\n");
    device.DeliverPayload("c\r");

    ASSERT_EQ(replies.calls.size(), 3u);
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(replies.calls[k].tag, k + 1);
        // The reply is the payload without its closing '\r', so "a\r" arrives as "a" for tag 1.
        EXPECT_EQ(replies.calls[k].reply, QByteArray(1, static_cast<char>('a' + k)));
        // Nothing new was written while a handler was working.
        EXPECT_EQ(writtenDuringHandler[k], static_cast<size_t>(k + 1));
    }
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

// Where a handler's new query goes out: after the handler when it runs inside the engine's input
// handling, at once when it runs from the time-out.
struct ReentryCase {
    const char* name;
    std::function<void(TestHidDevice&)> outcome; // makes the first query end
    int status;
    // True when the handler's own Send writes its query before returning, false when that write
    // waits until the handler has returned.
    bool writtenAtOnce;
};

class VrxHandlerSends : public VrxTest, public testing::WithParamInterface<ReentryCase> {};

TEST_P(VrxHandlerSends, NewQueryIsWrittenWhenTheRulesSay)
{
    const ReentryCase& c = GetParam();
    // Unexpected and SendFailed both need the write of "first\n" to fail, yet "next\n" must still
    // reach the wire afterwards, as the checks below expect.
    if (c.status == Vrx::Unexpected || c.status == Vrx::SendFailed)
        device.writeResults = {false};
    size_t writtenInHandler = 0;
    vrx.Send(MakeQuery("first\n", 1, [&](const ReplyCall&) {
        const size_t before = device.Written().size();
        vrx.Send(MakeQuery("next\n", 2));
        // Counts the writes made by the nested Send itself: 1 when it wrote at once, 0 when it
        // left the query queued.
        writtenInHandler = device.Written().size() - before;
    }));

    c.outcome(device);
    // Time-outs and failed writes do not reach the handler inside outcome, so the test waits for
    // the first call.
    if (c.status == Vrx::Timeout || c.status == Vrx::SendFailed) {
        ASSERT_TRUE(WaitForReplies(1));
    }

    ASSERT_GE(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].status, c.status);
    EXPECT_EQ(writtenInHandler, c.writtenAtOnce ? 1u : 0u);
    ASSERT_FALSE(device.Written().empty());
    // Whichever way the first query ended, the last write is "next\n", and it is the only query
    // still pending.
    EXPECT_EQ(device.Written().back().mid(1, 5), "next\n");
    EXPECT_EQ(vrx.PendingCount(), 1u);

    device.DeliverPayload("done\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 2);
    EXPECT_EQ(replies.calls[1].reply, "done");
}

// Ok, DeviceError and Unexpected end while input is being delivered, so the query their handler
// sends waits. Timeout and SendFailed end outside input delivery and write at once. Unexpected
// pairs a failed first write with a later "late\r" payload.
INSTANTIATE_TEST_SUITE_P(Cases, VrxHandlerSends,
                         testing::Values(ReentryCase{"ok", [](TestHidDevice& d) { d.DeliverPayload("1,2\r"); }, Vrx::Ok,
                                                     false},
                                         ReentryCase{"deviceError", [](TestHidDevice& d) { d.DeliverPayload("!E1\r"); },
                                                     Vrx::DeviceError, false},
                                         ReentryCase{"unexpected", [](TestHidDevice& d) { d.DeliverPayload("late\r"); },
                                                     Vrx::Unexpected, false},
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

// All three queued queries end together. The front query's handler gets one call with the case's
// status and an empty reply, tags 12 and 13 get none, the device is flushed once, and only "one\n"
// was ever written.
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
    // The line that arrived before any query is dropped, not kept as the answer to "cfg?\n", which
    // gets "1,2".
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
    // Data reported for a device the engine is not attached to leaves the pending query alone, and
    // the real reply still matches it.
    vrx.HidData(&other, 0, data, sizeof data);
    EXPECT_TRUE(replies.calls.empty());
    EXPECT_EQ(vrx.PendingCount(), 1u);
    device.DeliverPayload("1\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "1");
}

TEST_F(VrxTest, NewDeviceDropsEveryQueryWithoutHandlerCalls)
{
    TestHidDevice other;
    vrx.Send(MakeQuery("one\n"));
    vrx.Send(MakeQuery("two\n"));
    // A partial payload with no '\r' is left in the old device's input. After the switch, "tial\r"
    // from the new device yields "tial", not "partial", so the partial bytes are dropped along
    // with the old device.
    device.Deliver(QByteArray("\0par", 4));

    vrx.SetDevice(&other);
    EXPECT_EQ(vrx.GetDevice(), &other);
    EXPECT_EQ(vrx.PendingCount(), 0u);
    // Switching flushes the old device once and moves the data handler from it to the new one.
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
    vrx.Send(MakeQuery("one\n"));
    vrx.SetDevice(nullptr);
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
    // The first handler detaches the engine, so "two\n" is never written and its handler is never
    // called.
    vrx.Send(MakeQuery("one\n", 1, [&](const ReplyCall&) { vrx.SetDevice(nullptr); }));
    vrx.Send(MakeQuery("two\n", 2));
    device.DeliverPayload("x\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

TEST(VrxLifetime, DestroyedEngineUnhooksFromItsDevice)
{
    TestHidDevice device;
    {
        Vrx vrx(nullptr, 20);
        vrx.SetDevice(&device);
        ASSERT_TRUE(device.HasDataHandler());
    }
    // Once the engine is gone the device has no handler, so the late payload must reach nothing.
    EXPECT_FALSE(device.HasDataHandler());
    device.DeliverPayload("late\r");
}

// Only the builders check for a device; a query queued without one ends like a failed write.
TEST_F(VrxTest, QueryWithoutADeviceEndsLikeAFailedWrite)
{
    vrx.SetDevice(nullptr);
    vrx.Send(MakeQuery("cfg?\n", 9));
    // Sending with no device logs exactly one error, and the handler later gets SendFailed with
    // the query's own tag.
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

} // namespace
