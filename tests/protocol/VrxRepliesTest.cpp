// How replies are assembled from input reports and handed to the handler.

#include "VrxFixture.h"

#include <QElapsedTimer>

#include <random>

namespace {

QByteArray Bytes(const char* text, size_t size)
{
    return QByteArray(text, static_cast<qsizetype>(size));
}

struct AssemblyCase {
    const char* name;
    QByteArray reply;      // the text the handler receives
    QByteArray terminator; // ends the reply
    QByteArray trailer;    // after the terminator in the same report: dropped
    int status;
};

class VrxAssembly : public VrxTest, public testing::WithParamInterface<AssemblyCase> {};

// The same reply cut into reports in many ways is delivered once, whole, after the report that ends it.
TEST_P(VrxAssembly, AnyChunkingGivesOneReplyAfterItsLastReport)
{
    const AssemblyCase& c = GetParam();
    const QByteArray wire = c.reply + c.terminator + c.trailer;
    std::mt19937 random(20240315);
    for (int round = 0; round < 50; ++round) {
        replies.calls.clear();
        vrx.Send(MakeQuery("meas?\n", round));
        // Reports of random lengths; the one that reaches the ending byte takes everything after it too.
        qsizetype position = 0;
        for (;;) {
            std::uniform_int_distribution<qsizetype> length(1, c.reply.size() - position + 1);
            const qsizetype size = length(random);
            if (position + size > c.reply.size()) {
                device.Deliver(QByteArray(1, '\0') + wire.mid(position));
                break;
            }
            device.Deliver(QByteArray(1, '\0') + wire.mid(position, size));
            position += size;
            ASSERT_TRUE(replies.calls.empty()) << "round " << round << " at " << position;
        }
        ASSERT_EQ(replies.calls.size(), 1u) << "round " << round;
        EXPECT_EQ(replies.calls[0].status, c.status);
        EXPECT_EQ(replies.calls[0].reply, c.reply);
        EXPECT_EQ(replies.calls[0].tag, round);
        EXPECT_EQ(vrx.PendingCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VrxAssembly,
    testing::Values(AssemblyCase{"measurement", "20.5123 107.99252 0", "\r", "\n", Vrx::Ok},
                    AssemblyCase{"lineFeed", "1,2,4", "\n", "", Vrx::Ok},
                    AssemblyCase{"nulPadding", "1,1,1,2", Bytes("\0", 1), Bytes("\0\0\0", 3), Vrx::Ok},
                    AssemblyCase{"tabEnds", "1,2", "\t", "3,4\n", Vrx::Ok},
                    AssemblyCase{"verticalTabEnds", "abc", "\x0b", "def\r\n", Vrx::Ok},
                    AssemblyCase{"trailingBytesDropped", "text", "\r", "\nxyz", Vrx::Ok},
                    AssemblyCase{"highBytesAreText", "\x80\xa9\xc4\xff \x0e\x1f 200", "\r", "\n", Vrx::Ok},
                    AssemblyCase{"deviceError", "!E2 out of range", "\r", "\n", Vrx::DeviceError},
                    AssemblyCase{"bareExclamation", "!", "\n", "", Vrx::DeviceError},
                    AssemblyCase{"exclamationLater", "ok!", "\n", "", Vrx::Ok},
                    AssemblyCase{"long", QByteArray(500, 'x'), "\r", "\n", Vrx::Ok}),
    [](const auto& info) { return std::string(info.param.name); });

class VrxEmptyReply : public VrxTest, public testing::WithParamInterface<int> {};

// A report whose first byte is a control byte completes the query with an empty reply.
TEST_P(VrxEmptyReply, FirstByteUpTo13CompletesWithAnEmptyReply)
{
    vrx.Send(MakeQuery("updc\n", 30));
    device.DeliverPayload(QByteArray(1, static_cast<char>(GetParam())) + "late text");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].status, Vrx::Ok);
    EXPECT_TRUE(replies.calls[0].reply.isEmpty());
    EXPECT_EQ(replies.calls[0].tag, 30);
}

INSTANTIATE_TEST_SUITE_P(Bytes, VrxEmptyReply, testing::Range(0, 14));

TEST_F(VrxTest, ReplyInAPaddedReportEndsAtThePadding)
{
    vrx.Send(MakeQuery("cfg?\n"));
    device.DeliverPayload("1,2,4");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "1,2,4");
}

// What a handler does to its reply text does not reach the next reply.
TEST_F(VrxTest, EachReplyStartsEmpty)
{
    vrx.Send(Vrx::Query{"cfg?\n", [](int, QByteArray& reply, int) { reply.append("changed"); }, 0, false, {}});
    device.DeliverPayload("first\r");
    vrx.Send(MakeQuery("msta?\n"));
    device.DeliverPayload("second\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "second");
}

TEST_F(VrxTest, TimeOutDiscardsAPartialReply)
{
    vrx.Send(MakeQuery("mem:allcoef?\n", 1));
    device.Deliver(QByteArray("\0v1;18,R1", 9));
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, Vrx::Timeout);
    EXPECT_TRUE(replies.calls[0].reply.isEmpty());

    vrx.Send(MakeQuery("cfg?\n", 2));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return device.Written().size() == 2; }));
    device.DeliverPayload("1,2\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].reply, "1,2");
}

// A carriage return followed by nothing but the zero padding of its report (in its last byte, or in a
// short report) whose line feed starts the next report: that report is the tail of the finished reply,
// not an empty reply to the next query.
struct SplitTerminatorCase {
    const char* name;
    QByteArray firstReport;  // payload ending the first query's reply
    QByteArray secondReport; // payload that arrives while the second query is outstanding
    QByteArray secondReply;  // what the second query receives from the second report, if it completes
    bool secondCompletes;
};

class VrxSplitTerminator : public VrxTest, public testing::WithParamInterface<SplitTerminatorCase> {};

TEST_P(VrxSplitTerminator, LineFeedAfterACarriageReturnInThePreviousReport)
{
    const SplitTerminatorCase& c = GetParam();
    device.inputReportLength = 9;
    vrx.Send(MakeQuery("first\n", 1));
    vrx.Send(MakeQuery("second\n", 2));
    device.DeliverPayload(c.firstReport);
    ASSERT_EQ(replies.calls.size(), 1u);

    device.DeliverPayload(c.secondReport);
    ASSERT_EQ(replies.calls.size(), c.secondCompletes ? 2u : 1u);
    if (c.secondCompletes) {
        EXPECT_EQ(replies.calls[1].reply, c.secondReply);
        EXPECT_EQ(replies.calls[1].tag, 2);
        return;
    }
    // The second query still waits for its own reply.
    EXPECT_EQ(vrx.PendingCount(), 1u);
    device.DeliverPayload("ok\r");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].reply, "ok");
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxSplitTerminator,
                         testing::Values(
                             // 8 payload bytes: the carriage return is the last one.
                             SplitTerminatorCase{"lineFeedSkipped", "1234567\r", "\n", "", false},
                             SplitTerminatorCase{"lineFeedAndJunkSkipped", "1234567\r", "\nxyz", "", false},
                             SplitTerminatorCase{"noLineFeedFollows", "1234567\r", "abc\r", "abc", true},
                             // The carriage return is not the last byte: its line feed came in the same report.
                             SplitTerminatorCase{"lineFeedInSameReport", "123456\r\n", "\n", "", true},
                             SplitTerminatorCase{"carriageReturnThenPadding", "12345\r", "\n", "", false},
                             SplitTerminatorCase{"carriageReturnThenPaddingNoLineFeed", "12345\r", "abc\r", "abc",
                                                 true},
                             // Bytes other than padding after the carriage return: its line came whole.
                             SplitTerminatorCase{"carriageReturnThenBytes", "1234\rab", "\n", "", true},
                             // Only a carriage return waits for its line feed.
                             SplitTerminatorCase{"lineFeedEnded", "1234567\n", "\n", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// The wait for the line feed ends with anything else arriving, and with every reset.
TEST_F(VrxTest, LineFeedWaitEndsWithOtherInput)
{
    device.inputReportLength = 9;
    vrx.Send(MakeQuery("first\n", 1));
    vrx.Send(MakeQuery("second\n", 2));
    device.DeliverPayload("1234567\r");
    device.Deliver(QByteArray("\0abc", 4)); // the second reply begins
    device.DeliverPayload("\n");            // and ends
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].reply, "abc");
}

TEST_F(VrxTest, LineFeedWaitEndsWithATimeOut)
{
    device.inputReportLength = 9;
    vrx.Send(MakeQuery("first\n", 1));
    vrx.Send(MakeQuery("second\n", 2));
    device.DeliverPayload("1234567\r");
    ASSERT_TRUE(WaitForReplies(2));
    EXPECT_EQ(replies.calls[1].status, Vrx::Timeout);

    vrx.Send(MakeQuery("third\n", 3));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return device.Written().size() == 3; }));
    device.DeliverPayload("\n");
    ASSERT_EQ(replies.calls.size(), 3u);
    EXPECT_EQ(replies.calls[2].tag, 3);
    EXPECT_EQ(replies.calls[2].reply, "");
}

TEST_F(VrxTest, LineFeedWaitEndsWithANewDevice)
{
    device.inputReportLength = 9;
    vrx.Send(MakeQuery("first\n", 1));
    device.DeliverPayload("1234567\r");
    vrx.SetDevice(&device);

    vrx.Send(MakeQuery("second\n", 2));
    device.DeliverPayload("\n");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 2);
}

// A reply cut into reports is one exchange: a report that does not end it writes nothing (neither the
// next query nor the outstanding one again).
TEST_F(VrxTest, PartialReportsWriteNothing)
{
    vrx.Send(MakeQuery("one\n", 1));
    vrx.Send(MakeQuery("two\n", 2));
    device.Deliver(QByteArray("\0par", 4));
    device.Deliver(QByteArray("\0ti", 3));
    EXPECT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(vrx.PendingCount(), 2u);

    device.DeliverPayload("al\r");
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, "partial");
    ASSERT_EQ(device.Written().size(), 2u);
    EXPECT_EQ(device.Written()[1].mid(1, 4), "two\n");
}

// Each report that does not end the reply starts a fresh time-out period: the time-out comes a full period
// after the last one, not after the command. (A stall of the machine can only make it later; when one
// lets the first period run out before the second report, the round is tried again.)
TEST(VrxTimeOutRestart, EveryPartialReportStartsAFreshPeriod)
{
    constexpr int period = 300;
    TestHidDevice device;
    ReplyRecorder replies;
    Vrx vrx(nullptr, period);
    vrx.SetDevice(&device);
    for (int round = 0; round < 5; ++round) {
        replies.calls.clear();
        const size_t written = device.Written().size();
        QElapsedTimer clock;
        qint64 endedAt = -1;
        vrx.Send(Vrx::Query{"meas?\n", [&](int, QByteArray&, int) { endedAt = clock.elapsed(); }, round, false, {}});
        ASSERT_TRUE(SpinEventLoopUntil([&] { return device.Written().size() > written; }));
        clock.start();
        device.Deliver(QByteArray("\0"
                                  "20.5",
                                  5));
        SpinEventLoopUntil([&] { return clock.elapsed() >= period * 2 / 3; });
        device.Deliver(QByteArray("\0"
                                  "123",
                                  4));
        const qint64 lastReport = clock.elapsed();
        if (endedAt >= 0)
            continue;
        device.Deliver(QByteArray("\0"
                                  "4",
                                  2));
        ASSERT_TRUE(SpinEventLoopUntil([&] { return endedAt >= 0; }));
        EXPECT_GE(endedAt - lastReport, period - 10);
        vrx.SetDevice(nullptr);
        return;
    }
    FAIL() << "the machine stalled in every round";
}

// A device that never ends its reply: past the cap the query ends with the error status and an empty
// reply, and the rest of that line is dropped up to its line end; the next query then gets its own reply.
struct RunawayCase {
    const char* name;
    std::vector<QByteArray> lineEnd; // the payloads that finally end the runaway line
};

class VrxRunawayReply : public VrxTest, public testing::WithParamInterface<RunawayCase> {};

TEST_P(VrxRunawayReply, EndsAtTheCapAndDropsTheRestOfItsLine)
{
    vrx.Send(MakeQuery("mem:log:at 0\n", 1));
    vrx.Send(MakeQuery("cfg?\n", 2));
    const QByteArray chunk = QByteArray(1, '\0') + QByteArray(64, 'x');
    int reports = 0;
    while (replies.calls.empty() && reports < 2000) {
        device.Deliver(chunk);
        ++reports;
    }
    ASSERT_EQ(reports, Vrx::MaxReplyLength / 64 + 1);
    EXPECT_EQ(replies.calls[0].status, Vrx::DeviceError);
    EXPECT_TRUE(replies.calls[0].reply.isEmpty());
    EXPECT_EQ(log.ErrorCount(), 1);
    ASSERT_EQ(device.Written().size(), 2u);

    for (int k = 0; k < 10; ++k)
        device.Deliver(chunk);
    for (const QByteArray& payload : GetParam().lineEnd)
        device.DeliverPayload(payload);
    EXPECT_EQ(replies.calls.size(), 1u);

    device.DeliverPayload("1,2,3\r\n");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].tag, 2);
    EXPECT_EQ(replies.calls[1].reply, "1,2,3");
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxRunawayReply,
                         testing::Values(RunawayCase{"crLf", {"xyz\r\n"}},
                                         // Its line feed comes in the next report and belongs to it too.
                                         RunawayCase{"splitCrLf", {"xyz\r", "\n"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A reply of exactly the cap is a reply; one byte more, in the report that also ends it, is not, and the
// next query gets its own reply.
struct CapCase {
    const char* name;
    QByteArray last; // the payload that ends a reply of 65536 bytes before it
    int status;
    qsizetype length;
};

class VrxReplyAtTheCap : public VrxTest, public testing::WithParamInterface<CapCase> {};

TEST_P(VrxReplyAtTheCap, EndsWithTheStatusOfItsLength)
{
    const CapCase& c = GetParam();
    vrx.Send(MakeQuery("mem:log:at 0\n", 1));
    vrx.Send(MakeQuery("cfg?\n", 2));
    const QByteArray chunk = QByteArray(1, '\0') + QByteArray(64, 'x');
    for (qsizetype k = 0; k < Vrx::MaxReplyLength / 64; ++k)
        device.Deliver(chunk);
    EXPECT_TRUE(replies.calls.empty());
    device.DeliverPayload(c.last);
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].status, c.status);
    EXPECT_EQ(replies.calls[0].reply.size(), c.length);

    device.DeliverPayload("1,2,3\r\n");
    ASSERT_EQ(replies.calls.size(), 2u);
    EXPECT_EQ(replies.calls[1].reply, "1,2,3");
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxReplyAtTheCap,
                         testing::Values(CapCase{"atTheCap", "\r\n", Vrx::Ok, Vrx::MaxReplyLength},
                                         CapCase{"oneByteOver", "x\r\n", Vrx::DeviceError, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
