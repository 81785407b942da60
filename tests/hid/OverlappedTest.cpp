// Overlapped requests over the simulated bus: completions on the requesting thread's event loop, never
// inside the call; cancel; unplug and close during a request; the results.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <QEventLoop>
#include <QThread>

#include <atomic>
#include <cerrno>

namespace {

// One record per completion callback; the thread is kept so a test can check which thread's event
// loop ran the callback.
struct Completion {
    THidDevice* device = nullptr;
    uint32_t error = 0;
    uint32_t bytes = 0;
    QThread* thread = nullptr;
};

} // namespace

class OverlappedTest : public HidStackTest {
protected:
    // Plugs one instrument with 9-byte input and output reports, opens the far end of its node and
    // lets the controller check it out; numbered decides whether the device sends a report
    // identifier of its own. The tests below only show the unnumbered case arriving with 0 in byte
    // 0.
    void Connect(bool numbered = false)
    {
        hidsim_identity identity = InstrumentIdentity();
        identity.input_report_length = 9;
        identity.output_report_length = 9;
        identity.numbered_reports = numbered;
        device = Plug(identity);
        far = std::make_unique<HidSimFarEnd>(device);
        StartController();
        WaitForArrivals(1);
        ASSERT_NE(checkedOut, nullptr);
        dev = AsDevice(checkedOut);
    }

    // The callback appends to completions, so the fixture must still exist when any request
    // started with it completes.
    THidOverlappedCompletion Record()
    {
        return [this](THidDevice* d, uint32_t error, uint32_t bytes) {
            completions.push_back({d, error, bytes, QThread::currentThread()});
        };
    }

    int device = 0;
    std::unique_ptr<HidSimFarEnd> far;
    THidDevice* dev = nullptr;
    std::vector<Completion> completions;
};

// Byte 0 of each 9-byte report is the identifier, 0 here, so "ok\r" lands in bytes 1 to 3 and the
// rest stays zero. The whole 9 is reported as the byte count.
TEST_F(OverlappedTest, AReadCompletesFromTheEventLoopWithTheReportAsTheProgramSeesIt)
{
    Connect();
    std::vector<uint8_t> report(9, 0xEE);
    // A report already waiting completes the request at the loop's next turn, not in the call.
    ASSERT_TRUE(dev->OpenFileEx(omhRead));
    ASSERT_TRUE(far->Send(Bytes("ok\r")));
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    EXPECT_TRUE(completions.empty()) << "never inside the call";
    EXPECT_EQ(dev->HidOverlappedReadResult(), 0u) << "still pending";
    // The first request is still pending, so a second read on the same handle is refused rather
    // than queued.
    EXPECT_FALSE(dev->ReadFileEx(report.data(), 9, Record())) << "one request at a time";

    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].device, dev);
    EXPECT_EQ(completions[0].error, 0u);
    EXPECT_EQ(completions[0].bytes, 9u);
    EXPECT_EQ(completions[0].thread, QThread::currentThread());
    EXPECT_EQ(report, (std::vector<uint8_t>{0, 'o', 'k', '\r', 0, 0, 0, 0, 0}));
    EXPECT_EQ(dev->HidOverlappedReadResult(), 9u);
    // A completed request leaves its read handle open for the next one.
    EXPECT_GE(dev->HidOverlappedRead(), 0);
}

TEST_F(OverlappedTest, NumberedReportsKeepTheirIdentifier)
{
    // The read is requested before any explicit OpenFileEx, and before the report exists; the
    // identifier 5 sent by the far end arrives unchanged in byte 0.
    Connect(true);
    std::vector<uint8_t> report(9, 0);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    ASSERT_TRUE(far->Send({5, 'x'}));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(report[0], 5);
    EXPECT_EQ(report[1], 'x');
}

TEST_F(OverlappedTest, AWriteReachesTheFarEndWholeAndItsBufferIsFreeAtOnce)
{
    Connect();
    std::vector<uint8_t> report(9, 0);
    report[1] = 'a';
    ASSERT_TRUE(dev->WriteFileEx(report.data(), 9, Record()));
    const std::vector<uint8_t> sent = report;
    // Overwriting the caller's buffer right after the call must not change what the far end
    // receives, so the request holds its own copy.
    report.assign(9, 0xFF); // the request copied it
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].error, 0u);
    EXPECT_EQ(completions[0].bytes, 9u);
    EXPECT_EQ(dev->HidOverlappedWriteResult(), 9u);
    EXPECT_EQ(far->Receive(5000), sent);
}

TEST_F(OverlappedTest, ACancelledReadCompletesAbortedAndNeverTouchesItsBuffer)
{
    Connect();
    std::vector<uint8_t> report(9, 0xEE);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    ASSERT_TRUE(dev->CancelIO(omhRead));
    // A report that arrives now is not read into the cancelled request's buffer.
    ASSERT_TRUE(far->Send(Bytes("late")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    // A cancelled read reports ECANCELED with 0 bytes, and its buffer keeps the 0xEE fill. The
    // read result also stays 0.
    EXPECT_EQ(completions[0].error, static_cast<uint32_t>(ECANCELED));
    EXPECT_EQ(completions[0].bytes, 0u);
    EXPECT_EQ(report, std::vector<uint8_t>(9, 0xEE));
    EXPECT_EQ(dev->HidOverlappedReadResult(), 0u);

    // The handle stays open; the report waits for the next request.
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    // The cancelled request did not consume "late"; the second request gets it, so byte 1 is 'l'.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return completions.size() == 2; }));
    EXPECT_EQ(report[1], 'l');
}

TEST_F(OverlappedTest, CancelNeedsAnOpenHandleAndReachesOnlyTheCallersOwnRequests)
{
    Connect();
    // CancelIO fails on a handle that is not open, and succeeds on an open handle with nothing
    // pending.
    EXPECT_FALSE(dev->CancelIO(omhWrite)) << "closed";
    EXPECT_TRUE(dev->OpenFileEx(omhWrite));
    EXPECT_TRUE(dev->CancelIO(omhWrite)) << "open, nothing pending";

    // A request another thread started is left alone by this thread's cancel and completes there.
    std::vector<uint8_t> report(9, 0);
    std::atomic<bool> started{false};
    Completion other;
    std::atomic<bool> done{false};
    // The other thread needs its own QEventLoop because completions are delivered on the
    // requesting thread's loop. done is also set when ReadFileEx fails, so the wait below cannot
    // hang on a refused request.
    QThread* requester = QThread::create([&] {
        QEventLoop loop;
        started = dev->ReadFileEx(report.data(), 9, [&](THidDevice* d, uint32_t error, uint32_t bytes) {
            other = {d, error, bytes, QThread::currentThread()};
            done = true;
            loop.quit();
        });
        if (started)
            loop.exec();
        done = true;
    });
    requester->start();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return started.load() || done.load(); }));
    ASSERT_TRUE(started);
    // The cancel returns true yet leaves the other thread's read alone: that read later completes
    // normally with 't' on the requester thread.
    EXPECT_TRUE(dev->CancelIO(omhRead));
    ASSERT_TRUE(far->Send(Bytes("t")));
    // QThread::wait takes milliseconds; the thread ends once its loop quits after the completion.
    ASSERT_TRUE(requester->wait(5000));
    EXPECT_EQ(other.error, 0u);
    EXPECT_EQ(other.bytes, 9u);
    EXPECT_EQ(other.thread, requester);
    EXPECT_EQ(report[1], 't');
    delete requester;
}

TEST_F(OverlappedTest, UnplugDuringARequestEndsItAsFailed)
{
    Connect();
    std::vector<uint8_t> report(9, 0xEE);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    hidsim_unplug(device);
    // The wait covers both the completion and the controller's unplug handling, because either may
    // come first.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty() && !dev->IsPluggedIn(); }));
    EXPECT_EQ(completions[0].error, static_cast<uint32_t>(ENODEV));
    EXPECT_EQ(completions[0].bytes, 0u);
    EXPECT_EQ(report, std::vector<uint8_t>(9, 0xEE));
    EXPECT_EQ(dev->HidOverlappedRead(), -1) << "unplug handling closed the handle";
    EXPECT_FALSE(dev->ReadFileEx(report.data(), 9, Record())) << "no handle opens on an unplugged device";
    // Spinning 50 ms with a predicate that never holds gives any second completion time to show
    // up.
    SpinEventLoopUntil([] { return false; }, 50);
    EXPECT_EQ(completions.size(), 1u) << "one completion per request";
}

TEST_F(OverlappedTest, CheckInClosesTheHandlesAndAPendingRequestEndsCancelled)
{
    Connect();
    std::vector<uint8_t> report(9, 0);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    ASSERT_TRUE(dev->OpenFileEx(omhWrite));
    // CheckIn closes both handles synchronously, before the loop turns, while the pending read's
    // ECANCELED completion is delivered later.
    controller->CheckIn(checkedOut);
    EXPECT_EQ(dev->HidOverlappedRead(), -1);
    EXPECT_EQ(dev->HidOverlappedWrite(), -1);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].error, static_cast<uint32_t>(ECANCELED));
    EXPECT_FALSE(dev->OpenFileEx(omhRead)) << "a device checked in is out of reach";
}

TEST_F(OverlappedTest, ACompletionAfterTheDeviceWasDestroyedGetsNoDevice)
{
    Connect();
    std::vector<uint8_t> report(9, 0);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    // The controller gives the devices still lent out unplug handling before it destroys them.
    controller.reset();
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].device, nullptr);
    EXPECT_EQ(completions[0].error, static_cast<uint32_t>(ENODEV));
}

TEST_F(OverlappedTest, ABufferShorterThanAnInputReportIsRefused)
{
    Connect();
    std::vector<uint8_t> report(8, 0);
    // 8 bytes is one short of the 9-byte input report, and a 0-byte write is refused as well.
    // Neither call may produce a completion.
    EXPECT_FALSE(dev->ReadFileEx(report.data(), 8, Record()));
    EXPECT_FALSE(dev->WriteFileEx(report.data(), 0, Record()));
    SpinEventLoopUntil([] { return false; }, 20);
    EXPECT_TRUE(completions.empty());
}

TEST_F(HidStackTest, AllThreeHandlesOpenedWhileACallbackHadTheDeviceAreClosedAfterIt)
{
    Plug(InstrumentIdentity());
    StartController(QString());
    WaitForArrivals(1);
    THidDevice* seen = nullptr;
    EXPECT_EQ(controller->CountByCallback([&](HidDevice* d) {
        seen = AsDevice(d);
        return seen->OpenFile() && seen->OpenFileEx(omhRead) && seen->OpenFileEx(omhWrite);
    }),
              1);
    ASSERT_NE(seen, nullptr);
    // CountByCallback closes all three handles opened inside the callback once the callback
    // returns.
    EXPECT_EQ(seen->HidFileHandle(), -1);
    EXPECT_EQ(seen->HidOverlappedRead(), -1);
    EXPECT_EQ(seen->HidOverlappedWrite(), -1);
}

namespace {

// error and count go to hidsim_fail_reads; completionError and completionBytes are what the single
// completion must report.
struct FailingRequestCase {
    const char* name;
    int error; // of the next reads
    int count;
    uint32_t completionError;
    uint32_t completionBytes;
};

} // namespace

class FailingRequestTest : public OverlappedTest, public ::testing::WithParamInterface<FailingRequestCase> {};

// A read that would block or was interrupted leaves the request waiting for the report; a failing read
// completes the request with its error and nothing read.
TEST_P(FailingRequestTest, CompletesWithTheReportOrWithTheError)
{
    const FailingRequestCase& c = GetParam();
    Connect();
    std::vector<uint8_t> report(9, 0);
    ASSERT_TRUE(dev->OpenFileEx(omhRead));
    ASSERT_TRUE(far->Send(Bytes("ok\r")));
    // Failures are armed after the report is queued, so the first count reads of the waiting
    // report fail with error.
    hidsim_fail_reads(c.count, c.error);
    ASSERT_TRUE(dev->ReadFileEx(report.data(), 9, Record()));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !completions.empty(); }));
    EXPECT_EQ(completions[0].error, c.completionError);
    EXPECT_EQ(completions[0].bytes, c.completionBytes);
    // Only a completion that carried bytes wrote the report: 'o' from "ok\r" lands in byte 1,
    // otherwise byte 1 keeps its zero.
    EXPECT_EQ(report[1], c.completionBytes > 0 ? 'o' : 0);
}

// Two EAGAIN or EINTR failures are waited past, and the read completes with all 9 bytes. One EIO
// ends the request with EIO and 0 bytes.
INSTANTIATE_TEST_SUITE_P(Failures, FailingRequestTest,
                         ::testing::Values(FailingRequestCase{"ReadPastWouldBlock", EAGAIN, 2, 0, 9},
                                           FailingRequestCase{"ReadPastInterrupted", EINTR, 2, 0, 9},
                                           FailingRequestCase{"ReadFailing", EIO, 1, EIO, 0}),
                         [](const auto& info) { return std::string(info.param.name); });
