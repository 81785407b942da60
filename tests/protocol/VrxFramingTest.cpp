// How commands are cut into output reports, and the commands the engine refuses to write.

#include "VrxFixture.h"

namespace {

// A command of the given length: printable bytes that differ from report to report, then a line feed.
QByteArray Command(size_t length)
{
    QByteArray command;
    for (size_t k = 0; k + 1 < length; ++k)
        command.append(static_cast<char>('!' + k % 90));
    command.append('\n');
    return command;
}

struct FramingCase {
    size_t commandLength;
    uint16_t reportLength;
    size_t reports;
};

class VrxFraming : public VrxTest, public testing::WithParamInterface<FramingCase> {};

// Every report is written whole: identifier 0, the next chunk of the command, zeros after it.
TEST_P(VrxFraming, ReportsHoldTheCommandInChunksFollowedByZeros)
{
    const FramingCase& c = GetParam();
    device.outputReportLength = c.reportLength;
    vrx.SetDevice(&device);
    const QByteArray command = Command(c.commandLength);

    vrx.Send(MakeQuery(command));

    const size_t chunk = c.reportLength - 1u;
    ASSERT_EQ(device.Written().size(), c.reports);
    for (size_t r = 0; r < c.reports; ++r) {
        const QByteArray& report = device.Written()[r];
        ASSERT_EQ(report.size(), c.reportLength) << "report " << r;
        const QByteArray part = command.mid(static_cast<qsizetype>(r * chunk), static_cast<qsizetype>(chunk));
        QByteArray expected(1, '\0');
        expected.append(part);
        expected.append(c.reportLength - expected.size(), '\0');
        ASSERT_EQ(report, expected) << "report " << r;
    }
    EXPECT_EQ(vrx.PendingCount(), 1u);
    EXPECT_EQ(log.ErrorCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxFraming,
                         testing::Values(FramingCase{10, 65, 1}, FramingCase{100, 65, 2}, FramingCase{64, 65, 1},
                                         FramingCase{65, 65, 2}, FramingCase{129, 65, 3}, FramingCase{1, 2, 1},
                                         FramingCase{5, 2, 5}, FramingCase{17, 9, 3},
                                         // Longer than 65535 bytes: nothing is cut off.
                                         FramingCase{70000, 65, 1094}, FramingCase{65536 + 64, 65, 1025}),
                         [](const auto& info) {
                             return "command" + std::to_string(info.param.commandLength) + "report" +
                                    std::to_string(info.param.reportLength);
                         });

// The last report of a long command carries zeros after its line feed, never bytes of the chunk before.
TEST_F(VrxTest, LastReportOfALongCommandCarriesNoStaleBytes)
{
    const QByteArray command = Command(100);
    vrx.Send(MakeQuery(command));
    ASSERT_EQ(device.Written().size(), 2u);
    const QByteArray& last = device.Written()[1];
    EXPECT_EQ(last.mid(1, 36), command.mid(64));
    EXPECT_EQ(last.mid(37), QByteArray(28, '\0'));
}

// Commands that must not reach the instrument end like a failed write: nothing written, a red log line,
// status 3 once the time-out has run out.
struct RefusedCase {
    const char* name;
    QByteArray command;
    uint16_t reportLength;
};

class VrxRefusesToWrite : public VrxTest, public testing::WithParamInterface<RefusedCase> {};

TEST_P(VrxRefusesToWrite, NothingWrittenAndSendFailedAfterTheTimeout)
{
    const RefusedCase& c = GetParam();
    device.outputReportLength = c.reportLength;
    vrx.SetDevice(&device);

    vrx.Send(MakeQuery(c.command, 7));

    EXPECT_TRUE(device.Written().empty());
    EXPECT_EQ(log.ErrorCount(), 1);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, Vrx::SendFailed);
    EXPECT_EQ(replies.calls[0].tag, 7);
    EXPECT_EQ(vrx.PendingCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VrxRefusesToWrite,
    testing::Values(RefusedCase{"reportLength0", "cfg?\n", 0}, RefusedCase{"reportLength1", "cfg?\n", 1},
                    RefusedCase{"carriageReturnBeforeLineFeed", "cfg?\r\n", 65},
                    RefusedCase{"tab", "pass1 'sens1:func\tV'\n", 65},
                    RefusedCase{"nul", QByteArray("msta?\0\n", 7), 65},
                    RefusedCase{"lineFeedInside", "cfg?\nmsta?\n", 65}, RefusedCase{"twoLineFeeds", "cfg?\n\n", 65},
                    RefusedCase{"controlByteInLaterReport", Command(70).replace(66, 1, "\x0d"), 65},
                    RefusedCase{"empty", "", 65}),
    [](const auto& info) { return std::string(info.param.name); });

// The check is for bytes up to 13 only: the others, 128 to 255 included, and a command without a line feed
// are written as they are.
TEST_F(VrxTest, BytesAbove13AndAMissingLineFeedAreWritten)
{
    const QByteArray command("say \x0e\x1f\x80\xff \xe9t\xe9");
    vrx.Send(MakeQuery(command));
    ASSERT_EQ(device.Written().size(), 1u);
    EXPECT_EQ(WrittenText(), command);
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(VrxTest, WritingStopsAtTheFirstFailedReport)
{
    device.writeResults = {true, false};
    vrx.Send(MakeQuery(Command(200), 3));

    EXPECT_EQ(device.Written().size(), 2u);
    ASSERT_TRUE(WaitForReplies(1));
    EXPECT_EQ(replies.calls[0].status, Vrx::SendFailed);
    EXPECT_EQ(replies.calls[0].tag, 3);
    EXPECT_TRUE(replies.calls[0].reply.isEmpty());
}

TEST_F(VrxTest, ResizesTheReportWhenANewDeviceHasAnotherLength)
{
    TestHidDevice other(9);
    vrx.SetDevice(&other);
    vrx.Send(MakeQuery("msta?\n"));
    ASSERT_EQ(other.Written().size(), 1u);
    EXPECT_EQ(other.Written()[0], QByteArray("\0msta?\n\0\0", 9));
    vrx.SetDevice(nullptr); // the local device goes first
}

struct LogCase {
    const char* name;
    bool detail;
    std::vector<QString> lines;
};

class VrxLogLines : public VrxTest, public testing::WithParamInterface<LogCase> {};

TEST_P(VrxLogLines, DetailLogShowsStrippedCommandAndReply)
{
    log.detail = GetParam().detail;
    vrx.Send(MakeQuery("\x1f pass1 'meas1? 37' \x1e\n"));
    device.Deliver(QByteArray("\0\x10 20.5 107.9 0 \x1b\r\n", 19));

    std::vector<QString> lines;
    for (const auto& line : log.lines) {
        EXPECT_FALSE(line.error);
        lines.push_back(line.text);
    }
    EXPECT_EQ(lines, GetParam().lines);
    ASSERT_EQ(replies.calls.size(), 1u);
    EXPECT_EQ(replies.calls[0].reply, QByteArray("\x10 20.5 107.9 0 \x1b"));
}

INSTANTIATE_TEST_SUITE_P(Cases, VrxLogLines,
                         testing::Values(LogCase{"detailOn",
                                                 true,
                                                 {QStringLiteral("tx: pass1 'meas1? 37'"),
                                                  QStringLiteral("rx: 20.5 107.9 0")}},
                                         LogCase{"detailOff", false, {}}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
