// The input queues the system keeps for a device's descriptors, the driver's configuration, and the
// release of the layer that serves HID devices.

#include "HidStackTest.h"

#include "hid/HidBinding.h"
#include "support/EventLoop.h"

#include <QFile>

#include <cerrno>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>

namespace {

// hidraw keeps this many unread input reports for each open descriptor, whatever is asked for.
constexpr int32_t SystemQueue = 64;

// One of the device's two counts, with the handle it belongs to.
struct Count {
    // Printed by PrintTo and used by CaseName as the test's name, alone or as the first half of a
    // combined name.
    const char* name;
    // get reads the count, and set asks for one. handle gives the descriptor the count belongs to,
    // which is negative while it is closed. open and close act on that same descriptor.
    std::function<int32_t(THidDevice&)> get;
    std::function<void(THidDevice&, int32_t)> set;
    std::function<int(THidDevice&)> handle;
    std::function<bool(THidDevice&)> open;
    std::function<void(THidDevice&)> close;
};

// The input count belongs to the plain file handle, which OpenFile and CloseFile reach.
const Count InputCount{
    "Input",
    [](THidDevice& d) { return d.NumInputBuffers(); },
    [](THidDevice& d, int32_t n) { d.SetNumInputBuffers(n); },
    [](THidDevice& d) { return d.HidFileHandle(); },
    [](THidDevice& d) { return d.OpenFile(); },
    [](THidDevice& d) { d.CloseFile(); },
};

// The overlapped count belongs to the overlapped read handle, which OpenFileEx and CloseFileEx
// reach with omhRead.
const Count OverlappedCount{
    "Overlapped",
    [](THidDevice& d) { return d.NumOverlappedBuffers(); },
    [](THidDevice& d, int32_t n) { d.SetNumOverlappedBuffers(n); },
    [](THidDevice& d) { return d.HidOverlappedRead(); },
    [](THidDevice& d) { return d.OpenFileEx(omhRead); },
    [](THidDevice& d) { d.CloseFileEx(omhRead); },
};

// The counts and the cases of the tables print as their names, and name their tests.
template <typename Case>
requires requires(const Case& c)
{
    // Any type whose name converts to std::string passes this constraint, so each parameter struct
    // of this file prints through this one template, found by argument-dependent lookup in the
    // unnamed namespace.
    std::string(c.name);
}
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

// Overload resolution picks the tuple form for Combine parameters because it is more specialised
// than the single-case form.
struct CaseName {
    template <typename Case> std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
    template <typename A, typename B>
    std::string operator()(const ::testing::TestParamInfo<std::tuple<A, B>>& info) const
    {
        // For example, InputCount with the CheckedIn case is named "Input_CheckedIn".
        return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
    }
};

// Where the device stands when a count is set.
enum class Reach { CheckedOut, CheckedIn, Unplugged, NodeRefuses };

} // namespace

// Prepare brings one instrument into the standing a case asks for, and keeps its node and device
// object for the test body.
class DeviceBuffersTest : public HidStackTest {
protected:
    // The instrument, arrived, in the given standing; its handles are all closed.
    THidDevice& Prepare(Reach reach)
    {
        device = Plug(InstrumentIdentity());
        // Every standing but CheckedIn passes "vrx" and later reads the device from checkedOut.
        // CheckedIn passes an empty string and takes the device from the arrival handler instead.
        StartController(reach == Reach::CheckedIn ? QString() : QStringLiteral("vrx"));
        if (reach == Reach::CheckedIn)
            controller->SetOnArrival([this](HidDevice* d) {
                arrived = AsDevice(d);
                arrivals.push_back(d->ProductName());
            });
        // The device pointer is only read after the one arrival.
        WaitForArrivals(1);
        if (reach != Reach::CheckedIn)
            arrived = AsDevice(checkedOut);
        EXPECT_NE(arrived, nullptr);
        // The pointer stays in use after the unplug, so the test waits for the removal before a
        // count is set on the departed device.
        if (reach == Reach::Unplugged) {
            hidsim_unplug(device);
            EXPECT_TRUE(SpinEventLoopUntil([&] { return !removals.empty(); }));
        }
        // The device stays plugged and lent out, but each later attempt to open its node fails
        // with EACCES.
        if (reach == Reach::NodeRefuses)
            hidsim_refuse_open(device, EACCES);
        return *arrived;
    }

    // Simulated node returned by Plug, used to unplug it or to make it refuse opens.
    int device = 0;
    // Device under test, set by the arrival handler or taken from checkedOut.
    THidDevice* arrived = nullptr;
};

class BufferCountTest : public DeviceBuffersTest, public ::testing::WithParamInterface<Count> {};

TEST_P(BufferCountTest, ANewCountOpensTheHandleAndReadsBackTheQueueTheSystemKeeps)
{
    const Count& count = GetParam();
    THidDevice& dev = Prepare(Reach::CheckedOut);
    // Preparing opens no handle, so the count starts at 0.
    ASSERT_LT(count.handle(dev), 0);
    EXPECT_EQ(count.get(dev), 0);

    // Asking for 128 opens the handle, yet the count reads back SystemQueue (64), not the number
    // asked for.
    count.set(dev, 128);
    const int handle = count.handle(dev);
    EXPECT_GE(handle, 0);
    EXPECT_EQ(count.get(dev), SystemQueue);
    // A second request while the handle is open keeps the same descriptor.
    count.set(dev, 128);
    EXPECT_EQ(count.handle(dev), handle);
    EXPECT_EQ(count.get(dev), SystemQueue);

    // Closing the handle with its own call brings the count back to 0.
    count.close(dev);
    EXPECT_EQ(count.get(dev), 0);
    // A later opening asks for nothing and reads back the count of its own handle.
    ASSERT_TRUE(count.open(dev));
    EXPECT_EQ(count.get(dev), SystemQueue);
}

INSTANTIATE_TEST_SUITE_P(Counts, BufferCountTest, ::testing::Values(InputCount, OverlappedCount), CaseName());

namespace {

// One standing in which setting a count must neither open the handle nor move the count from 0.
struct UnchangedCase {
    const char* name;
    Reach reach;
    // The number asked for. It is 0 in the TheCountHeld case, which equals the count already held
    // while the handle is closed.
    int32_t count;
};

} // namespace

class UnchangedCountTest : public DeviceBuffersTest,
                           public ::testing::WithParamInterface<std::tuple<Count, UnchangedCase>> {};

TEST_P(UnchangedCountTest, SettingACountChangesNothingWhenItIsHeldOrTheDeviceIsOutOfReach)
{
    const auto& [count, c] = GetParam();
    THidDevice& dev = Prepare(c.reach);
    // In every case, the handle stays closed and the count stays 0.
    count.set(dev, c.count);
    EXPECT_LT(count.handle(dev), 0);
    EXPECT_EQ(count.get(dev), 0);
}

// Two counts crossed with four standings give eight tests, named like Input_Unplugged.
INSTANTIATE_TEST_SUITE_P(Cases, UnchangedCountTest,
                         ::testing::Combine(::testing::Values(InputCount, OverlappedCount),
                                            ::testing::Values(UnchangedCase{"TheCountHeld", Reach::CheckedOut, 0},
                                                              UnchangedCase{"CheckedIn", Reach::CheckedIn, 128},
                                                              UnchangedCase{"Unplugged", Reach::Unplugged, 128},
                                                              UnchangedCase{"NodeRefusesToOpen", Reach::NodeRefuses,
                                                                            128})),
                         CaseName());

namespace {

// The ways a handle closes besides its own closing call.
enum class Closing { CheckIn, Unplug, EndOfACallback };

// One way a handle closes other than through close.
struct ClosingCase {
    const char* name;
    Closing closing;
};

} // namespace

class ClosingTest : public DeviceBuffersTest, public ::testing::WithParamInterface<std::tuple<Count, ClosingCase>> {};

TEST_P(ClosingTest, EveryClosingOfTheHandleSetsItsCountBackToZero)
{
    const auto& [count, c] = GetParam();
    if (c.closing == Closing::EndOfACallback) {
        // A device lent to a test callback only is reachable while the callback runs.
        THidDevice& dev = Prepare(Reach::CheckedIn);
        int32_t during = 0;
        // The count is set and read while the callback runs. After CountByCallback returns, the
        // handle must be closed and the count must be 0.
        controller->CountByCallback([&](HidDevice*) {
            count.set(dev, 128);
            during = count.get(dev);
            return true;
        });
        EXPECT_EQ(during, SystemQueue);
        EXPECT_LT(count.handle(dev), 0);
        EXPECT_EQ(count.get(dev), 0);
        return;
    }
    THidDevice& dev = Prepare(Reach::CheckedOut);
    count.set(dev, 128);
    // This check is an ASSERT because the closing checks below prove nothing unless the handle
    // opened.
    ASSERT_EQ(count.get(dev), SystemQueue);
    if (c.closing == Closing::CheckIn) {
        // Checking the device back in must close its handle.
        controller->CheckIn(checkedOut);
    } else {
        hidsim_unplug(device);
        // The test waits for the removal, so the closing has happened before the handle is
        // checked.
        ASSERT_TRUE(SpinEventLoopUntil([&] { return !removals.empty(); }));
    }
    EXPECT_LT(count.handle(dev), 0);
    EXPECT_EQ(count.get(dev), 0);
}

INSTANTIATE_TEST_SUITE_P(Closings, ClosingTest,
                         ::testing::Combine(::testing::Values(InputCount, OverlappedCount),
                                            ::testing::Values(ClosingCase{"CheckIn", Closing::CheckIn},
                                                              ClosingCase{"Unplug", Closing::Unplug},
                                                              ClosingCase{"EndOfACallback", Closing::EndOfACallback})),
                         CaseName());

namespace {

struct ConfigurationCase {
    const char* name;
    Reach reach;
    // The RingBufferSize expected. A 0 here also means the plain handle must stay closed.
    uint32_t ringBufferSize;
};

} // namespace

class ConfigurationTest : public DeviceBuffersTest, public ::testing::WithParamInterface<ConfigurationCase> {};

TEST_P(ConfigurationTest, GivesTheQueueOfThePlainHandleOrZerosWhenItCannotOpen)
{
    THidDevice& dev = Prepare(GetParam().reach);
    // Where it can, reading the configuration opens the plain handle and reports its queue. Where
    // the node cannot be opened, every field is zero.
    const HIDD_CONFIGURATION configuration = dev.Configuration();
    EXPECT_EQ(configuration.RingBufferSize, GetParam().ringBufferSize);
    // cookie and size are zero in every standing.
    EXPECT_EQ(configuration.cookie, nullptr);
    EXPECT_EQ(configuration.size, 0u);
    // The plain handle is left open exactly when a queue was reported.
    EXPECT_EQ(dev.HidFileHandle() >= 0, GetParam().ringBufferSize != 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConfigurationTest,
                         ::testing::Values(ConfigurationCase{"CheckedOut", Reach::CheckedOut, SystemQueue},
                                           ConfigurationCase{"CheckedIn", Reach::CheckedIn, 0},
                                           ConfigurationCase{"Unplugged", Reach::Unplugged, 0},
                                           ConfigurationCase{"NodeRefusesToOpen", Reach::NodeRefuses, 0}),
                         CaseName());

namespace {

// Reads the running kernel's release from procfs, trimmed of its newline; it is empty when the
// file cannot be opened.
QString RunningKernelsRelease()
{
    QFile file(QStringLiteral("/proc/sys/kernel/osrelease"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

struct VersionCase {
    const char* name;
    const char* library;
    bool setRelease;      // the simulated bus's release is set first
    const char* release;  // null: the bus cannot read it
    const char* expected; // null: the running kernel's release
};

class HidVersionTest : public HidStackTest, public ::testing::WithParamInterface<VersionCase> {};

} // namespace

TEST_P(HidVersionTest, IsTheReleaseOfTheLayerServingHidDevicesOrEmpty)
{
    const VersionCase& c = GetParam();
    // The library path is chosen through the environment before HidVersion binds it.
    qputenv("VRX_HID_LIBRARY", c.library);
    // Only setRelease cases touch the simulated bus, and ReleaseUnreadable expects an empty
    // answer.
    if (c.setRelease)
        hidsim_set_driver_version(c.release);
    const QString expected = c.expected != nullptr ? QString::fromUtf8(c.expected) : RunningKernelsRelease();
    // If procfs gave nothing, the machine's library case would pass on an empty answer and prove
    // nothing, so it stops here.
    ASSERT_FALSE(c.expected == nullptr && expected.isEmpty());
    EXPECT_EQ(THidDeviceController::HidVersion(), expected);
    // Without a controller the library was bound for the question alone.
    EXPECT_FALSE(HidBound());
}

// The simulated bus answers "hidsim", or the release set on it. A missing library, another
// interface version or an unreadable release give an empty answer. The machine's library gives the
// running kernel's release.
INSTANTIATE_TEST_SUITE_P(
    Libraries, HidVersionTest,
    ::testing::Values(VersionCase{"SimulatedBus", VRX_HIDSIM_LIBRARY, false, nullptr, "hidsim"},
                      VersionCase{"ReleaseSet", VRX_HIDSIM_LIBRARY, true, "6.1.0-sim", "6.1.0-sim"},
                      VersionCase{"ReleaseUnreadable", VRX_HIDSIM_LIBRARY, true, nullptr, ""},
                      VersionCase{"NoLibrary", "/nonexistent/libvrxhid.so", false, nullptr, ""},
                      // answers as the simulated bus does, but is refused for its interface version
                      VersionCase{"OtherInterfaceVersion", VRX_WRONG_VERSION_LIBRARY, false, nullptr, ""},
                      VersionCase{"TheMachinesLibrary", VRX_MACHINE_HID_LIBRARY, false, nullptr, nullptr}),
    CaseName());

// With a controller already bound, HidVersion answers through that binding and leaves it in place.
// The binding ends only when the controller is destroyed.
TEST_F(HidStackTest, HidVersionLeavesTheControllersBindingInPlace)
{
    StartController();
    ASSERT_TRUE(HidBound());
    EXPECT_EQ(THidDeviceController::HidVersion(), QStringLiteral("hidsim"));
    EXPECT_TRUE(HidBound());
    // The function table is still filled after the query.
    EXPECT_NE(HidApi().open, nullptr);
    controller.reset();
    EXPECT_FALSE(HidBound());
}
