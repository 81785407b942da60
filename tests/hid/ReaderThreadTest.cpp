// The reader thread's hand-over to the GUI thread: one report at a time, stopping while reports stream,
// handlers that throw or run nested event loops, and devices that vanish under a running handler.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>

namespace {

// A far end that sends numbered reports (4-byte counter) as fast as the node takes them.
class Streamer {
public:
    explicit Streamer(int device) : far(device)
    {
        thread = std::thread([this] {
            uint32_t next = 0;
            while (!stop) {
                std::vector<uint8_t> report(4);
                std::memcpy(report.data(), &next, 4);
                if (far.Send(report, false))
                    ++next;
                ++attempts;
                std::this_thread::yield();
            }
        });
    }
    ~Streamer()
    {
        stop = true;
        thread.join();
    }

    std::atomic<long> attempts{0};

private:
    HidSimFarEnd far;
    std::atomic<bool> stop{false};
    std::thread thread;
};

uint32_t Counter(const uint8_t* data)
{
    uint32_t value;
    std::memcpy(&value, data, 4);
    return value;
}

} // namespace

class ReaderThreadTest : public HidStackTest {
protected:
    void Connect()
    {
        device = Plug(InstrumentIdentity());
        far = std::make_unique<HidSimFarEnd>(device);
        StartController();
        WaitForArrivals(1);
        ASSERT_NE(checkedOut, nullptr);
    }

    int device = 0;
    std::unique_ptr<HidSimFarEnd> far;
};

TEST_F(ReaderThreadTest, ClearingOnDataWhileReportsStreamDeliversInOrderAndNothingAfterwards)
{
    Connect();
    std::vector<uint32_t> counters;
    checkedOut->SetOnData(
        [&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) { counters.push_back(Counter(data)); });
    Streamer streamer(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return counters.size() >= 50; }));

    checkedOut->SetOnData(nullptr);
    EXPECT_FALSE(AsDevice(checkedOut)->HasReader());
    const size_t atClear = counters.size();
    const long attempts = streamer.attempts;
    ASSERT_TRUE(SpinEventLoopUntil([&] { return streamer.attempts > attempts + 200; }));
    EXPECT_EQ(counters.size(), atClear);
    for (size_t i = 1; i < counters.size(); ++i)
        ASSERT_EQ(counters[i], counters[i - 1] + 1) << "at " << i;
}

TEST_F(ReaderThreadTest, ClearingOnDataDeliversAReportAlreadyReadBeforeItReturns)
{
    Connect();
    std::vector<char> seen;
    checkedOut->SetOnData(
        [&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) { seen.push_back(static_cast<char>(data[0])); });
    ASSERT_TRUE(far->Send(Bytes("r")));
    // No event loop runs here: once the reader has taken the report, it waits in its hand-over.
    const QDeadlineTimer bound(5000);
    while (far->Unread() != 0 && !bound.hasExpired())
        std::this_thread::yield();
    ASSERT_EQ(far->Unread(), 0);
    checkedOut->SetOnData(nullptr);
    EXPECT_EQ(seen, std::vector<char>{'r'});
}

TEST_F(ReaderThreadTest, AHandlerThatThrowsIsLoggedAndDeliveryGoesOn)
{
    Connect();
    std::vector<char> seen;
    checkedOut->SetOnData([&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) {
        seen.push_back(static_cast<char>(data[0]));
        if (data[0] == 'a')
            throw std::runtime_error("handler failed");
        if (data[0] == 'b')
            throw 42;
    });
    ASSERT_TRUE(far->Send(Bytes("a")));
    ASSERT_TRUE(far->Send(Bytes("b")));
    ASSERT_TRUE(far->Send(Bytes("c")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return seen.size() == 3; }));
    EXPECT_EQ(seen, (std::vector<char>{'a', 'b', 'c'}));
}

TEST_F(ReaderThreadTest, AHandlerRunningANestedLoopMakesTheNextReportWait)
{
    Connect();
    std::vector<char> seen;
    int depth = 0;
    int deepest = 0;
    checkedOut->SetOnData([&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) {
        deepest = std::max(deepest, ++depth);
        seen.push_back(static_cast<char>(data[0]));
        if (data[0] == '1') {
            ASSERT_TRUE(far->Send(Bytes("2")));
            EXPECT_FALSE(SpinEventLoopUntil([&] { return seen.size() > 1; }, 100));
        }
        --depth;
    });
    ASSERT_TRUE(far->Send(Bytes("1")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<char>{'1', '2'}));
    EXPECT_EQ(deepest, 1);
}

TEST_F(ReaderThreadTest, UnplugWhileAHandlerRunsANestedLoopDoesNotHang)
{
    Connect();
    // As the main window does: a removed instrument is disconnected and given back.
    controller->SetOnRemoval([&](HidDevice* removed) {
        removals.push_back(removed->ProductName());
        removed->SetOnData(nullptr);
        controller->CheckIn(checkedOut);
    });
    bool handlerReturned = false;
    checkedOut->SetOnData([&](HidDevice*, uint8_t, const uint8_t*, uint16_t) {
        hidsim_unplug(device);
        // A message box shown by the handler: the removal is handled inside it.
        EXPECT_TRUE(SpinEventLoopUntil([&] { return !removals.empty(); }));
        handlerReturned = true;
    });
    ASSERT_TRUE(far->Send(Bytes("x")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return handlerReturned; }));
    EXPECT_EQ(checkedOut, nullptr);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    EXPECT_EQ(controller->CountByProductName("vrx"), 0);
}

TEST_F(ReaderThreadTest, DestroyingTheOwnerWhileReportsStreamIsClean)
{
    Connect();
    auto* owner = new QObject;
    // Hand the controller to an owner, as the main window owns its component.
    THidDeviceController* owned = controller.release();
    owned->setParent(owner);
    int delivered = 0;
    checkedOut->SetOnData([&](HidDevice*, uint8_t, const uint8_t*, uint16_t) { ++delivered; });
    Streamer streamer(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return delivered >= 20; }));
    delete owner;
    // Hand-overs queued before the end find no reader to serve.
    const long attempts = streamer.attempts;
    ASSERT_TRUE(SpinEventLoopUntil([&] { return streamer.attempts > attempts + 100; }));
}

// After a failed read the reader waits ThreadSleepTime before it tries again: an unplugged device still
// lent out costs one OnDataError per wait, not a core. A new ThreadSleepTime is taken at the next wait.
// Two failures are always a whole wait apart, so the bounds hold however slow the machine is.
TEST_F(ReaderThreadTest, AfterAFailedReadTheReaderWaitsItsThreadSleepTimeAndTakesANewOneAtItsNextWait)
{
    Connect();
    THidDevice* d = AsDevice(checkedOut);
    d->SetThreadSleepTime(10);
    int errors = 0;
    d->SetOnDataError([&](HidDevice*, uint32_t) { ++errors; });
    d->SetOnData([](HidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    hidsim_unplug(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return errors >= 2; }));

    QElapsedTimer window;
    window.start();
    const int beforeWindow = errors;
    SpinEventLoopUntil([] { return false; }, 200);
    EXPECT_LE(errors - beforeWindow, window.elapsed() / 10 + 2);

    // The wait under way, or the failure being handed over, ends as it began; the wait after it is 10 s.
    d->SetThreadSleepTime(10000);
    const int atChange = errors;
    SpinEventLoopUntil([] { return false; }, 200);
    EXPECT_LE(errors - atChange, 1);
    d->SetOnData(nullptr);
}

TEST_F(ReaderThreadTest, ReadFailuresAfterUnplugReachOnDataErrorUntilTheReaderStops)
{
    Connect();
    THidDevice* d = AsDevice(checkedOut);
    d->SetThreadSleepTime(10);
    std::vector<uint32_t> errors;
    d->SetOnDataError([&](HidDevice*, uint32_t error) { errors.push_back(error); });
    d->SetOnData([](HidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    hidsim_unplug(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return errors.size() >= 2; }));
    EXPECT_EQ(errors[0], static_cast<uint32_t>(ENODEV));
    d->SetOnData(nullptr);
    const size_t atStop = errors.size();
    bool marker = false;
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { marker = true; }, Qt::QueuedConnection);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return marker; }));
    EXPECT_EQ(errors.size(), atStop);
}
