// A device change that meets a failure: an enumeration the system refuses, a node whose device object
// cannot be made, a handler that throws (in a change called for, or one the system signalled). Each ends
// as the controller promises, and the next change runs.

#include "HidStackTest.h"

#include "platform/hidplatform.h"
#include "support/EventLoop.h"
#include "support/WarningLog.h"

#include <QStringList>

#include <cerrno>
#include <stdexcept>

namespace {

hidsim_identity Foreign(const char* product)
{
    hidsim_identity id = InstrumentIdentity();
    id.product = product;
    id.manufacturer = "acme";
    return id;
}

} // namespace

// The system's device list cannot be read: nothing is present as far as the controller can tell, so every
// listed device departs; the lent-out instrument stays listed, unplugged, until it is checked in.
TEST_F(HidStackTest, AFailedEnumerationTreatsEveryListedDeviceAsDeparted)
{
    Plug(Foreign("keyboard"));
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(2);
    ASSERT_NE(checkedOut, nullptr);

    hidsim_fail_enumerations(1, EIO);
    controller->DeviceChange();
    EXPECT_EQ(removals, (std::vector<QString>{"vrx", "keyboard"}));
    EXPECT_EQ(deviceChanges, 2);
    EXPECT_EQ(controller->NumCheckedInDevices(), 0);
    EXPECT_EQ(controller->NumCheckedOutDevices(), 0);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 1);
    EXPECT_FALSE(AsDevice(checkedOut)->IsPluggedIn());

    // The next enumeration finds both nodes again, as new devices.
    controller->DeviceChange();
    EXPECT_EQ(arrivals, (std::vector<QString>{"keyboard", "vrx", "keyboard", "vrx"}));
    EXPECT_EQ(controller->NumCheckedInDevices(), 2);
    controller->CheckIn(checkedOut);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
}

struct CreateErrorCase {
    const char* name;
    bool handled;
    bool retry;
    std::vector<QString> arrivals;
};

class CreateErrorTest : public HidStackTest, public ::testing::WithParamInterface<CreateErrorCase> {};

TEST_P(CreateErrorTest, OnlyAHandledRetryTriesTheNodeAgainAndASkippedNodeComesAtTheNextChange)
{
    const CreateErrorCase& c = GetParam();
    const int keyboard = Plug(Foreign("keyboard"));
    hidsim_fail_next_open(keyboard, ENOENT);
    Plug(InstrumentIdentity());
    vrxhid_monitor_drain(); // only the first enumeration runs
    StartController(QString());
    std::vector<bool> retryGiven;
    controller->SetOnDeviceCreateError([&](THidDeviceController*, const THidPnPInfo&, bool& handled, bool& retry) {
        retryGiven.push_back(retry);
        handled = c.handled;
        retry = c.retry;
    });
    WaitForArrivals(c.arrivals.size());
    EXPECT_EQ(arrivals, c.arrivals);
    EXPECT_EQ(retryGiven, std::vector<bool>{false}) << "asked once, RetryCreate false before the first attempt";

    controller->DeviceChange();
    EXPECT_EQ(arrivals.size(), 2u);
    EXPECT_EQ(controller->CountByVendorName("acme"), 1);
}

INSTANTIATE_TEST_SUITE_P(Answers, CreateErrorTest,
                         ::testing::Values(
                             // Not handled: skipped, whatever RetryCreate says.
                             CreateErrorCase{"NotHandled", false, true, {"vrx"}},
                             CreateErrorCase{"HandledWithoutRetry", true, false, {"vrx"}},
                             // The second attempt opens the node.
                             CreateErrorCase{"HandledWithRetry", true, true, {"keyboard", "vrx"}}),
                         [](const auto& info) { return std::string(info.param.name); });

enum class Thrower { Arrival, Removal };

struct ThrowCase {
    const char* name;
    Thrower thrower;
    std::vector<QString> seenBeforeTheError;
    std::vector<QString> seenAfterTheNextChange;
};

class ThrowingHandlerTest : public HidStackTest, public ::testing::WithParamInterface<ThrowCase> {};

// The error ends the change where it was thrown (no event after it) and reaches the caller; the change
// after it runs in full.
TEST_P(ThrowingHandlerTest, AHandlerThatThrowsEndsTheChangeAndTheNextOneRuns)
{
    const ThrowCase& c = GetParam();
    std::vector<int> nodes;
    if (c.thrower == Thrower::Removal) {
        nodes = {Plug(Foreign("first")), Plug(Foreign("second"))};
        StartController(QString());
        WaitForArrivals(2);
    } else {
        StartController(QString());
        ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 1; }));
    }
    std::vector<QString> seen;
    bool thrown = false;
    const THidPlugEvent throwOnce = [&](HidDevice* d) {
        seen.push_back(d->ProductName());
        if (!thrown) {
            thrown = true;
            throw std::runtime_error("handler failed");
        }
    };
    if (c.thrower == Thrower::Removal) {
        controller->SetOnRemoval(throwOnce);
        for (const int node : nodes)
            hidsim_unplug(node);
    } else {
        controller->SetOnArrival(throwOnce);
        Plug(Foreign("first"));
        Plug(Foreign("second"));
    }
    vrxhid_monitor_drain(); // the test runs the changes itself

    EXPECT_THROW(controller->DeviceChange(), std::runtime_error);
    EXPECT_EQ(seen, c.seenBeforeTheError);
    EXPECT_EQ(deviceChanges, 1);

    controller->DeviceChange();
    EXPECT_EQ(seen, c.seenAfterTheNextChange);
    EXPECT_EQ(deviceChanges, 2);
    EXPECT_EQ(controller->NumCheckedInDevices(), c.thrower == Thrower::Arrival ? 2 : 0);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ThrowingHandlerTest,
                         ::testing::Values(ThrowCase{"Arrival", Thrower::Arrival, {"first"}, {"first", "second"}},
                                           // Departures go from the last listed device; the one whose handler threw is
                                           // still listed, unplugged, and departs again.
                                           ThrowCase{
                                               "Removal", Thrower::Removal, {"second"}, {"second", "second", "first"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// A change asked for while one runs waits for it; when the running one ends with a handler's error, the
// waiting one still gets its turn, with no signal of the system's to bring it.
TEST_F(HidStackTest, AChangeAskedForBeforeAHandlerThrowsStillRuns)
{
    StartController(QString());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 1; }));
    std::vector<QString> seen;
    bool thrown = false;
    controller->SetOnArrival([&](HidDevice* d) {
        seen.push_back(d->ProductName());
        if (!thrown) {
            thrown = true;
            Plug(Foreign("late"));
            vrxhid_monitor_drain();
            controller->DeviceChange();
            throw std::runtime_error("handler failed");
        }
    });
    Plug(Foreign("first"));
    vrxhid_monitor_drain();

    EXPECT_THROW(controller->DeviceChange(), std::runtime_error);
    EXPECT_EQ(seen, std::vector<QString>{"first"});
    // The device whose handler threw is listed already; the waiting change brings the late one.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<QString>{"first", "late"}));
    EXPECT_EQ(controller->NumCheckedInDevices(), 2);
}

// A change the system signals has no caller to take a handler's error: it is logged, and the change the
// system signals next runs in full.
TEST_F(HidStackTest, AHandlersErrorInASignalledChangeIsLoggedAndTheNextSignalledChangeRuns)
{
    WarningLog log;
    StartController(QString());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 1; }));
    std::vector<QString> seen;
    controller->SetOnArrival([&](HidDevice* d) {
        seen.push_back(d->ProductName());
        if (seen.size() == 1)
            throw std::runtime_error("arrival handler failed");
    });

    Plug(Foreign("first"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !log.Texts().isEmpty(); }));
    const QStringList warnings = log.Texts();
    ASSERT_EQ(warnings.size(), 1) << warnings.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(warnings[0].contains(QLatin1String("arrival handler failed"))) << warnings[0].toStdString();
    EXPECT_EQ(deviceChanges, 1);

    Plug(Foreign("second"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return deviceChanges == 2; }));
    EXPECT_EQ(seen, (std::vector<QString>{"first", "second"}));
    EXPECT_EQ(controller->NumCheckedInDevices(), 2);
}
