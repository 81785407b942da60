// Failing reads: for the reader, a read that would block or was interrupted is no failure, a failing one
// reaches OnDataError with its error and is retried, and a stop while the reader waits out a pause ends
// the wait at once; the device's own reads and flushes wait or go on past the same, and fail at a failure.
// A reader that cannot start because its node refuses to open says why, once, and starts once it opens.

#include "HidStackTest.h"

#include "support/EventLoop.h"
#include "support/WarningLog.h"

#include <QElapsedTimer>
#include <QStringList>

#include <cerrno>
#include <cstring>
#include <string>

namespace {

class ReadFailureTest : public DescribedDeviceTest {
protected:
    void Connect() { DescribedDeviceTest::Connect(hiddescriptors::instrument); }

    void Listen()
    {
        dev->SetOnDataError([this](HidDevice*, uint32_t error) { errors.push_back(error); });
        dev->SetOnData([this](HidDevice*, uint8_t, const uint8_t* data, uint16_t size) {
            const auto* text = reinterpret_cast<const char*>(data);
            delivered.emplace_back(text, strnlen(text, size));
        });
    }

    std::vector<uint32_t> errors;
    std::vector<std::string> delivered;
};

struct ReadFailureCase {
    std::string name;
    int error;
    int count;
    std::vector<uint32_t> reported;
};

class FailingReadTest : public ReadFailureTest, public testing::WithParamInterface<ReadFailureCase> {};

TEST_P(FailingReadTest, FailuresAreReportedAndTheReportStillArrives)
{
    const ReadFailureCase& c = GetParam();
    Connect();
    Listen();
    dev->SetThreadSleepTime(10);
    hidsim_fail_reads(c.count, c.error);
    ASSERT_TRUE(far->Send(Bytes("ok")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !delivered.empty(); }));
    EXPECT_EQ(delivered, std::vector<std::string>{"ok"});
    EXPECT_EQ(errors, c.reported);
}

INSTANTIATE_TEST_SUITE_P(Reads, FailingReadTest,
                         testing::Values(ReadFailureCase{"WouldBlockIsNoFailure", EAGAIN, 3, {}},
                                         ReadFailureCase{"InterruptedIsNoFailure", EINTR, 3, {}},
                                         ReadFailureCase{"IoErrorIsReportedOncePerTry", EIO, 2, {EIO, EIO}},
                                         ReadFailureCase{"OtherErrorsKeepTheirCode", EPROTO, 1, {EPROTO}}),
                         [](const testing::TestParamInfo<ReadFailureCase>& info) { return info.param.name; });

struct PauseCase {
    std::string name;
    bool afterReport; // the pause after a delivered report, else the one after a failed read
};

class StopDuringPauseTest : public ReadFailureTest, public testing::WithParamInterface<PauseCase> {};

// The pauses are the longest the setters take; a stop must not wait them out on the GUI thread.
TEST_P(StopDuringPauseTest, StoppingEndsThePauseAtOnce)
{
    Connect();
    Listen();
    dev->SetThreadSleepTime(10000);
    dev->SetPollingDelayTime(10000);
    if (GetParam().afterReport) {
        ASSERT_TRUE(far->Send(Bytes("ok")));
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !delivered.empty(); }));
    } else {
        hidsim_fail_reads(1, EIO);
        ASSERT_TRUE(far->Send(Bytes("ok")));
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !errors.empty(); }));
    }
    // Let the reader reach its pause; a stop that came earlier would not show a pause deaf to it.
    QElapsedTimer settling;
    settling.start();
    SpinEventLoopUntil([&] { return settling.elapsed() >= 200; });
    QElapsedTimer stopping;
    stopping.start();
    dev->SetOnData(nullptr);
    EXPECT_LT(stopping.elapsed(), 5000);
}

INSTANTIATE_TEST_SUITE_P(Pauses, StopDuringPauseTest,
                         testing::Values(PauseCase{"PollingDelayAfterAReport", true},
                                         PauseCase{"ThreadSleepAfterAFailedRead", false}),
                         [](const testing::TestParamInfo<PauseCase>& info) { return info.param.name; });

enum class Op { ReadFile, FlushQueue };

struct OwnReadCase {
    std::string name;
    Op op;
    int error;
    int count;
    bool succeeds;
    char next; // the first byte of the report read afterwards, "a" and "b" queued before and "z" after
};

class OwnHandleReadTest : public ReadFailureTest, public testing::WithParamInterface<OwnReadCase> {};

TEST_P(OwnHandleReadTest, WaitsOrGoesOnPastNoFailureAndStopsAtAFailure)
{
    const OwnReadCase& c = GetParam();
    Connect(); // no handler, so no reader shares the queue
    ASSERT_TRUE(dev->OpenFile());
    ASSERT_TRUE(far->Send(Bytes("a")));
    ASSERT_TRUE(far->Send(Bytes("b")));
    hidsim_fail_reads(c.count, c.error);
    std::vector<uint8_t> report(65);
    uint32_t read = 0;
    const bool ok = c.op == Op::ReadFile ? dev->ReadFile(report.data(), 65, read) : dev->FlushQueue();
    EXPECT_EQ(ok, c.succeeds);
    if (c.op == Op::ReadFile) {
        EXPECT_EQ(report[1], c.succeeds ? 'a' : 0);
    }

    hidsim_fail_reads(0, 0);
    ASSERT_TRUE(far->Send(Bytes("z")));
    ASSERT_TRUE(dev->ReadFile(report.data(), 65, read));
    EXPECT_EQ(report[1], c.next);
}

INSTANTIATE_TEST_SUITE_P(OwnReads, OwnHandleReadTest,
                         testing::Values(OwnReadCase{"ReadFileWaitsPastWouldBlock", Op::ReadFile, EAGAIN, 2, true, 'b'},
                                         OwnReadCase{"ReadFileGoesOnPastInterrupted", Op::ReadFile, EINTR, 2, true,
                                                     'b'},
                                         OwnReadCase{"ReadFileFailsAtAnIoError", Op::ReadFile, EIO, 1, false, 'a'},
                                         OwnReadCase{"FlushGoesOnPastInterrupted", Op::FlushQueue, EINTR, 2, true, 'z'},
                                         OwnReadCase{"FlushFailsAtAnIoError", Op::FlushQueue, EIO, 1, false, 'a'}),
                         [](const testing::TestParamInfo<OwnReadCase>& info) { return info.param.name; });

struct RefusalCase {
    std::string name;
    int error;
    const char* says;
};

class RefusedReaderTest : public ReadFailureTest, public testing::WithParamInterface<RefusalCase> {
protected:
    WarningLog log;
};

TEST_P(RefusedReaderTest, SaysWhyOnceAndStartsWhenTheNodeOpens)
{
    const RefusalCase& c = GetParam();
    Connect(); // lent out without a handler: no node open yet
    hidsim_refuse_open(device, c.error);
    Listen();
    EXPECT_FALSE(dev->HasReader());
    EXPECT_EQ(dev->InputError(), c.error);
    controller->DeviceChange(); // tries again, and fails again for the same reason
    const QStringList warnings = log.Texts();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String(c.says))) << warnings[0].toStdString();

    hidsim_refuse_open(device, 0);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return dev->HasReader(); }));
    EXPECT_EQ(dev->InputError(), 0);
    ASSERT_TRUE(far->Send(Bytes("ok")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !delivered.empty(); }));
    dev->SetOnData(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Refusals, RefusedReaderTest,
                         testing::Values(RefusalCase{"NoPermission", EACCES, "udev rule"},
                                         RefusalCase{"OtherError", EIO, "Input/output error"}),
                         [](const testing::TestParamInfo<RefusalCase>& info) { return info.param.name; });

} // namespace
