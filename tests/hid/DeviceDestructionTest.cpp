// A listed device that its user destroys: while its node is plugged in, a fresh, checked-in device of the
// same node takes its place in the controller's list with its handlers and reader timings; an unplugged one,
// or one whose node can no longer be opened, leaves the list. The counters follow, and the controller never
// touches the destroyed object again, also when a handler of its own destroyed it.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <cerrno>
#include <map>

namespace {

// Three devices told apart by their serial numbers, none lent out at first.
class ListedDevicesTest : public HidStackTest {
protected:
    void PlugThreeAndList()
    {
        for (const char* serial : {"first", "second", "third"})
            nodes[serial] = Plug(InstrumentIdentity(serial));
        controller = std::make_unique<THidDeviceController>();
        controller->SetOnArrival([this](HidDevice* d) { OnArrival(d); });
        controller->SetOnRemoval([this](HidDevice* d) { OnRemoval(d); });
        controller->SetOnDeviceChange([this](THidDeviceController*) { ++deviceChanges; });
        WaitForArrivals(3);
    }

    virtual void OnArrival(HidDevice* d) { arrivals.push_back(d->SerialNumber()); }
    virtual void OnRemoval(HidDevice* d) { removals.push_back(d->SerialNumber()); }

    // The plugged-in devices in list order, and one of them by its position.
    std::vector<QString> Listed()
    {
        std::vector<QString> serials;
        controller->SetOnEnumerate([&](HidDevice* d, int) {
            serials.push_back(d->SerialNumber());
            return true;
        });
        controller->Enumerate();
        controller->SetOnEnumerate(nullptr);
        return serials;
    }
    THidDevice* At(int position)
    {
        THidDevice* found = nullptr;
        controller->SetOnEnumerate([&](HidDevice* d, int index) {
            if (index == position)
                found = AsDevice(d);
            return found == nullptr;
        });
        controller->Enumerate();
        controller->SetOnEnumerate(nullptr);
        return found;
    }

    std::map<QString, int> nodes;
    // What the handlers of the device under test saw; they may outlive the test's body.
    std::vector<char> received;
    std::vector<HidDevice*> unplugs;
};

struct DestructionCase {
    const char* name;
    bool lentOut;
    bool unplugged;      // its node left the bus, and the device is still listed
    bool cannotReopen;   // its node refuses the fresh device's opening
    bool replaced;       // a fresh device holds its place
    int checkedInAfter;  // the counters once it is destroyed
    int checkedOutAfter; // lent out and plugged in
    int unpluggedBefore; // before it is destroyed
};

class DeviceDestructionTest : public ListedDevicesTest, public ::testing::WithParamInterface<DestructionCase> {};

TEST_P(DeviceDestructionTest, ADestroyedDeviceIsReplacedInPlaceOrLeavesTheList)
{
    const DestructionCase& c = GetParam();
    PlugThreeAndList();
    THidDevice* second = At(1);
    ASSERT_NE(second, nullptr);
    if (c.lentOut) {
        HidDevice* lent = nullptr;
        ASSERT_TRUE(controller->CheckOutByIndex(lent, 1));
    }
    second->SetOnData(
        [&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) { received.push_back(static_cast<char>(data[0])); });
    second->SetOnUnplug([&](HidDevice* d) { unplugs.push_back(d); });
    second->SetPollingDelayTime(250);
    second->SetThreadSleepTime(40);
    EXPECT_EQ(second->HasReader(), c.lentOut);
    if (c.unplugged) {
        hidsim_unplug(nodes["second"]);
        ASSERT_TRUE(SpinEventLoopUntil([&] { return removals.size() == 1; }));
        unplugs.clear();
    }
    if (c.cannotReopen)
        hidsim_fail_next_open(nodes["second"], ENOENT);
    EXPECT_EQ(controller->NumUnpluggedDevices(), c.unpluggedBefore);

    delete second;

    EXPECT_EQ(Listed(), c.replaced ? (std::vector<QString>{"first", "second", "third"})
                                   : (std::vector<QString>{"first", "third"}));
    EXPECT_EQ(controller->NumCheckedInDevices(), c.checkedInAfter);
    EXPECT_EQ(controller->NumCheckedOutDevices(), c.checkedOutAfter);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    if (!c.replaced)
        return;

    THidDevice* fresh = At(1);
    ASSERT_NE(fresh, nullptr);
    EXPECT_FALSE(fresh->IsCheckedOut());
    EXPECT_TRUE(fresh->IsPluggedIn());
    EXPECT_FALSE(fresh->HasReader());
    EXPECT_EQ(fresh->PollingDelayTime(), 250);
    EXPECT_EQ(fresh->ThreadSleepTime(), 40);
    // Its data handler is the one the destroyed device had: lent out, it reads with it.
    HidDevice* lent = nullptr;
    ASSERT_TRUE(controller->CheckOutByIndex(lent, 1));
    EXPECT_EQ(lent, fresh);
    EXPECT_TRUE(fresh->HasReader());
    HidSimFarEnd far(nodes["second"]);
    ASSERT_TRUE(far.Send(Bytes("x")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received, std::vector<char>{'x'});
    // And so is its unplug handler.
    hidsim_unplug(nodes["second"]);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !unplugs.empty(); }));
    EXPECT_EQ(unplugs, std::vector<HidDevice*>{fresh});
    controller->CheckIn(lent);
}

INSTANTIATE_TEST_SUITE_P(
    States, DeviceDestructionTest,
    ::testing::Values(DestructionCase{"LentOutAndPluggedIn", true, false, false, true, 3, 0, 0},
                      DestructionCase{"CheckedInAndPluggedIn", false, false, false, true, 3, 0, 0},
                      DestructionCase{"LentOutAndUnplugged", true, true, false, false, 2, 0, 1},
                      // The node went between its last enumeration and the destruction.
                      DestructionCase{"LentOutWhoseNodeCannotBeOpenedAgain", true, false, true, false, 2, 0, 0},
                      DestructionCase{"CheckedInWhoseNodeCannotBeOpenedAgain", false, false, true, false, 2, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// A handler of the controller or of the device itself, or the test of a check-out, destroys the device it
// was handed: the controller goes on without touching it, and the next change finds the list as the
// destruction left it.
enum class Destroyer { Arrival, Removal, Data, CheckOutTest };

struct HandlerCase {
    const char* name;
    Destroyer destroyer;
    std::vector<QString> listedAfter;
    int checkedInAfter;
};

class DestroyedByAHandlerTest : public ListedDevicesTest, public ::testing::WithParamInterface<HandlerCase> {
protected:
    void OnArrival(HidDevice* d) override
    {
        ListedDevicesTest::OnArrival(d);
        if (d->SerialNumber() != "second")
            return;
        if (GetParam().destroyer == Destroyer::Arrival) {
            delete d;
            return;
        }
        if (GetParam().destroyer == Destroyer::CheckOutTest)
            return;
        HidDevice* lent = nullptr;
        ASSERT_TRUE(controller->CheckOutByIndex(lent, 1));
        if (GetParam().destroyer == Destroyer::Data)
            lent->SetOnData([](HidDevice* self, uint8_t, const uint8_t*, uint16_t) { delete self; });
    }
    void OnRemoval(HidDevice* d) override
    {
        ListedDevicesTest::OnRemoval(d);
        if (GetParam().destroyer == Destroyer::Removal)
            delete d;
    }
};

TEST_P(DestroyedByAHandlerTest, TheControllerGoesOnWithoutTheDestroyedDevice)
{
    const HandlerCase& c = GetParam();
    PlugThreeAndList();
    if (c.destroyer == Destroyer::Removal) {
        hidsim_unplug(nodes["second"]);
        ASSERT_TRUE(SpinEventLoopUntil([&] { return removals.size() == 1; }));
    }
    if (c.destroyer == Destroyer::Data) {
        HidSimFarEnd far(nodes["second"]);
        ASSERT_TRUE(far.Send(Bytes("x")));
        ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumCheckedOutDevices() == 0; }));
    }
    if (c.destroyer == Destroyer::CheckOutTest) {
        // The destroyed device passed the test, but it is not there to be lent out.
        HidDevice* lent = nullptr;
        EXPECT_FALSE(controller->CheckOutByCallback(lent, [](HidDevice* d) {
            if (d->SerialNumber() != "second")
                return false;
            delete d;
            return true;
        }));
        EXPECT_EQ(lent, nullptr);
    }

    EXPECT_EQ(Listed(), c.listedAfter);
    EXPECT_EQ(controller->NumCheckedInDevices(), c.checkedInAfter);
    EXPECT_EQ(controller->NumCheckedOutDevices(), 0);
    EXPECT_EQ(controller->NumUnpluggedDevices(), 0);
    // Nothing is announced again: the node of a fresh device was listed all along.
    controller->DeviceChange();
    EXPECT_EQ(arrivals, (std::vector<QString>{"first", "second", "third"}));
    EXPECT_EQ(removals.size(), c.destroyer == Destroyer::Removal ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, DestroyedByAHandlerTest,
    ::testing::Values(HandlerCase{"Arrival", Destroyer::Arrival, {"first", "second", "third"}, 3},
                      HandlerCase{"Removal", Destroyer::Removal, {"first", "third"}, 2},
                      HandlerCase{"Data", Destroyer::Data, {"first", "second", "third"}, 3},
                      HandlerCase{"CheckOutTest", Destroyer::CheckOutTest, {"first", "second", "third"}, 3}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
