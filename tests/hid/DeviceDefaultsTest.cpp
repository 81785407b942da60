// What a device takes from its controller: the reader's pause after each report and its wait after a
// failed read, and the data, read failure and unplug handlers. Devices that still have the controller's
// value follow it when it changes (a handler that was cleared, or fired, is none); new devices copy it as
// it is.

#include "HidStackTest.h"

#include "support/EventLoop.h"

#include <algorithm>
#include <cerrno>
#include <ostream>

namespace {

enum class Time { PollingDelay, ThreadSleep };

struct DefaultCase {
    const char* name;
    Time time;
    int32_t deviceOwn; // set on the device first; -1: none
    int32_t newDefault;
    int32_t deviceAfter;
};

int32_t Get(const THidDevice* d, Time time)
{
    return time == Time::PollingDelay ? d->PollingDelayTime() : d->ThreadSleepTime();
}

} // namespace

class DeviceDefaultTest : public HidStackTest, public ::testing::WithParamInterface<DefaultCase> {};

TEST_P(DeviceDefaultTest, DevicesWithTheOldDefaultTakeTheNewOneThroughTheirOwnRangeAndNewDevicesCopyIt)
{
    const DefaultCase& c = GetParam();
    Plug(InstrumentIdentity("first"));
    StartController();
    WaitForArrivals(1);
    THidDevice* first = AsDevice(checkedOut);
    if (c.deviceOwn >= 0) {
        if (c.time == Time::PollingDelay)
            first->SetPollingDelayTime(c.deviceOwn);
        else
            first->SetThreadSleepTime(c.deviceOwn);
    }

    if (c.time == Time::PollingDelay)
        controller->SetDevPollingDelayTime(c.newDefault);
    else
        controller->SetDevThreadSleepTime(c.newDefault);
    EXPECT_EQ(Get(first, c.time), c.deviceAfter);
    EXPECT_EQ(c.time == Time::PollingDelay ? controller->DevPollingDelayTime() : controller->DevThreadSleepTime(),
              c.newDefault);

    HidDevice* second = nullptr;
    controller->SetOnArrival([&](HidDevice* d) { second = d; });
    Plug(InstrumentIdentity("second"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return second != nullptr; }));
    EXPECT_EQ(Get(AsDevice(second), c.time), c.newDefault);
}

INSTANTIATE_TEST_SUITE_P(
    Defaults, DeviceDefaultTest,
    ::testing::Values(DefaultCase{"PollingDelayFollowed", Time::PollingDelay, -1, 50, 50},
                      DefaultCase{"PollingDelayOfItsOwnKept", Time::PollingDelay, 20, 50, 20},
                      // The device's setter takes 0 to 10000 only; the controller stores any value.
                      DefaultCase{"PollingDelayAboveTheDevicesRange", Time::PollingDelay, -1, 10001, 0},
                      DefaultCase{"PollingDelayBelowTheDevicesRange", Time::PollingDelay, -1, -1, 0},
                      DefaultCase{"ThreadSleepFollowed", Time::ThreadSleep, -1, 250, 250},
                      DefaultCase{"ThreadSleepOfItsOwnKept", Time::ThreadSleep, 40, 250, 40},
                      // Set on the device, but equal to the default: it follows.
                      DefaultCase{"ThreadSleepEqualToTheDefaultFollows", Time::ThreadSleep, 100, 250, 250},
                      // The device's setter takes 10 to 10000 only.
                      DefaultCase{"ThreadSleepBelowTheDevicesRange", Time::ThreadSleep, -1, 5, 100}),
    [](const auto& info) { return std::string(info.param.name); });

struct RangeCase {
    const char* name;
    Time time;
    int32_t value;
    int32_t after;
};

class DeviceRangeTest : public HidStackTest, public ::testing::WithParamInterface<RangeCase> {};

TEST_P(DeviceRangeTest, ADeviceTakesOnlyValuesInItsRange)
{
    const RangeCase& c = GetParam();
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    THidDevice* d = AsDevice(checkedOut);
    d->SetPollingDelayTime(500);
    d->SetThreadSleepTime(500);
    if (c.time == Time::PollingDelay)
        d->SetPollingDelayTime(c.value);
    else
        d->SetThreadSleepTime(c.value);
    EXPECT_EQ(Get(d, c.time), c.after);
}

INSTANTIATE_TEST_SUITE_P(Ranges, DeviceRangeTest,
                         ::testing::Values(RangeCase{"PollingDelayZero", Time::PollingDelay, 0, 0},
                                           RangeCase{"PollingDelayMost", Time::PollingDelay, 10000, 10000},
                                           RangeCase{"PollingDelayNegative", Time::PollingDelay, -1, 500},
                                           RangeCase{"PollingDelayTooLong", Time::PollingDelay, 10001, 500},
                                           RangeCase{"ThreadSleepLeast", Time::ThreadSleep, 10, 10},
                                           RangeCase{"ThreadSleepMost", Time::ThreadSleep, 10000, 10000},
                                           RangeCase{"ThreadSleepTooShort", Time::ThreadSleep, 9, 500},
                                           RangeCase{"ThreadSleepTooLong", Time::ThreadSleep, 10001, 500}),
                         [](const auto& info) { return std::string(info.param.name); });

// The running reader takes the new pause at its next report: after one report it rests, and the next
// waits. Stopping it does not wait out the pause.
TEST_F(HidStackTest, ARunningReaderRestsAfterEachReportForThePauseItsDeviceFollows)
{
    const int instrument = Plug(InstrumentIdentity());
    HidSimFarEnd far(instrument);
    StartController();
    WaitForArrivals(1);
    std::vector<char> received;
    const THidDataEvent record = [&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) {
        received.push_back(static_cast<char>(data[0]));
    };
    checkedOut->SetOnData(record);
    controller->SetDevPollingDelayTime(10000);
    ASSERT_EQ(AsDevice(checkedOut)->PollingDelayTime(), 10000);

    ASSERT_TRUE(far.Send(Bytes("1")));
    ASSERT_TRUE(far.Send(Bytes("2")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !received.empty(); }));
    EXPECT_FALSE(SpinEventLoopUntil([&] { return received.size() > 1; }, 300));
    checkedOut->SetOnData(nullptr);
    EXPECT_EQ(received, std::vector<char>{'1'});

    // Without the pause, the report still waiting comes at once.
    controller->SetDevPollingDelayTime(0);
    checkedOut->SetOnData(record);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[1], '2');
}

// Read failures go to the controller's default handler while a device has none of its own, and to the
// default of the moment; a device with a handler of its own keeps it.
TEST_F(HidStackTest, ReadFailuresGoToTheControllersDefaultHandlerUntilADeviceHasItsOwn)
{
    const int first = Plug(InstrumentIdentity("first"));
    const int second = Plug(InstrumentIdentity("second"));
    std::vector<QString> toOldDefault, toNewDefault, toOwn;
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceDataError([&](HidDevice* d, uint32_t) { toOldDefault.push_back(d->SerialNumber()); });
    std::vector<THidDevice*> devices;
    controller->SetOnArrival([&](HidDevice*) {
        HidDevice* lent = nullptr;
        ASSERT_TRUE(controller->CheckOut(lent));
        lent->SetOnData([](HidDevice*, uint8_t, const uint8_t*, uint16_t) {});
        devices.push_back(AsDevice(lent));
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return devices.size() == 2; }));
    devices[1]->SetOnDataError([&](HidDevice* d, uint32_t error) {
        EXPECT_EQ(error, static_cast<uint32_t>(ENODEV));
        toOwn.push_back(d->SerialNumber());
    });
    controller->SetOnDeviceDataError([&](HidDevice* d, uint32_t error) {
        EXPECT_EQ(error, static_cast<uint32_t>(ENODEV));
        toNewDefault.push_back(d->SerialNumber());
    });

    // A device that arrives now takes the new default.
    const int third = Plug(InstrumentIdentity("third"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return devices.size() == 3; }));
    for (const int gone : {first, second, third})
        hidsim_unplug(gone);
    const auto saw = [](const std::vector<QString>& list, const char* serial) {
        return std::find(list.begin(), list.end(), QString(serial)) != list.end();
    };
    ASSERT_TRUE(SpinEventLoopUntil([&] { return saw(toNewDefault, "first") && saw(toNewDefault, "third"); }));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return saw(toOwn, "second"); }));
    EXPECT_FALSE(saw(toNewDefault, "second"));
    EXPECT_TRUE(toOldDefault.empty());
    for (THidDevice* d : devices)
        d->SetOnData(nullptr);
}

// Unplug handling goes to the controller's default handler while a device has none of its own, and to the
// default of the moment; a device with a handler of its own keeps it.
TEST_F(HidStackTest, UnplugsGoToTheControllersDefaultHandlerUntilADeviceHasItsOwn)
{
    const int first = Plug(InstrumentIdentity("first"));
    const int second = Plug(InstrumentIdentity("second"));
    std::vector<QString> toOldDefault, toNewDefault, toOwn;
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceUnplug([&](HidDevice* d) { toOldDefault.push_back(d->SerialNumber()); });
    std::vector<HidDevice*> devices;
    controller->SetOnArrival([&](HidDevice* d) {
        devices.push_back(d);
        HidDevice* lent = nullptr;
        controller->CheckOut(lent); // a device lent out stays listed when unplugged
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return devices.size() == 2; }));
    AsDevice(devices[1])->SetOnUnplug([&](HidDevice* d) { toOwn.push_back(d->SerialNumber()); });
    controller->SetOnDeviceUnplug([&](HidDevice* d) { toNewDefault.push_back(d->SerialNumber()); });

    // A device that arrives now takes the new default.
    const int third = Plug(InstrumentIdentity("third"));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return devices.size() == 3; }));
    for (const int gone : {first, second, third})
        hidsim_unplug(gone);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumUnpluggedDevices() == 3; }));
    EXPECT_EQ(toNewDefault, (std::vector<QString>{"third", "first"}));
    EXPECT_EQ(toOwn, std::vector<QString>{"second"});
    EXPECT_TRUE(toOldDefault.empty());
}

// The controller's end lets go of its default first: only a device with a handler of its own hears of it.
TEST_F(HidStackTest, DestroyingTheControllerUnplugsLentOutDevicesWithoutItsDefaultHandler)
{
    Plug(InstrumentIdentity("first"));
    Plug(InstrumentIdentity("second"));
    std::vector<QString> toDefault, toOwn;
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceUnplug([&](HidDevice* d) { toDefault.push_back(d->SerialNumber()); });
    std::vector<HidDevice*> lent;
    controller->SetOnArrival([&](HidDevice*) {
        HidDevice* device = nullptr;
        ASSERT_TRUE(controller->CheckOut(device));
        lent.push_back(device);
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return lent.size() == 2; }));
    AsDevice(lent[1])->SetOnUnplug([&](HidDevice* d) { toOwn.push_back(d->SerialNumber()); });

    controller.reset();
    EXPECT_TRUE(toDefault.empty());
    EXPECT_EQ(toOwn, std::vector<QString>{"second"});
}

// Reports go to the controller's default handler while a device has none of its own, and to the default of
// the moment; a device with a handler of its own keeps it.
TEST_F(HidStackTest, ReportsGoToTheControllersDefaultHandlerUntilADeviceHasItsOwn)
{
    const int first = Plug(InstrumentIdentity("first"));
    const int second = Plug(InstrumentIdentity("second"));
    std::vector<QString> toOldDefault, toNewDefault, toOwn;
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceData(
        [&](HidDevice* d, uint8_t, const uint8_t*, uint16_t) { toOldDefault.push_back(d->SerialNumber()); });
    std::vector<THidDevice*> devices;
    controller->SetOnArrival([&](HidDevice*) {
        HidDevice* lent = nullptr;
        ASSERT_TRUE(controller->CheckOut(lent));
        devices.push_back(AsDevice(lent));
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return devices.size() == 2; }));
    devices[1]->SetOnData([&](HidDevice* d, uint8_t, const uint8_t*, uint16_t) { toOwn.push_back(d->SerialNumber()); });
    controller->SetOnDeviceData(
        [&](HidDevice* d, uint8_t, const uint8_t*, uint16_t) { toNewDefault.push_back(d->SerialNumber()); });

    for (const int sender : {first, second})
        ASSERT_TRUE(HidSimFarEnd(sender).Send(Bytes("r")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return toNewDefault.size() + toOwn.size() == 2; }));
    EXPECT_EQ(toNewDefault, std::vector<QString>{"first"});
    EXPECT_EQ(toOwn, std::vector<QString>{"second"});
    EXPECT_TRUE(toOldDefault.empty());
    for (THidDevice* d : devices)
        d->SetOnData(nullptr);
}

// A device's OnUnplug fires once: it is cleared then, and a device without one no longer has the old
// default, so a default set afterwards does not reach it. The device that still has the old default takes
// the new one.
TEST_F(HidStackTest, AnUnplugHandlerFiresOnceAlsoWhenTheDefaultChangesAfterwards)
{
    const int first = Plug(InstrumentIdentity("first"));
    const int second = Plug(InstrumentIdentity("second"));
    std::vector<QString> calls;
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceUnplug([&](HidDevice* d) { calls.push_back(QStringLiteral("old:") + d->SerialNumber()); });
    int lent = 0;
    controller->SetOnArrival([&](HidDevice*) {
        HidDevice* device = nullptr;
        ASSERT_TRUE(controller->CheckOut(device));
        ++lent;
    });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return lent == 2; }));
    hidsim_unplug(first);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumUnpluggedDevices() == 1; }));

    controller->SetOnDeviceUnplug([&](HidDevice* d) { calls.push_back(QStringLiteral("new:") + d->SerialNumber()); });
    controller->DeviceChange(); // the first device departs again
    EXPECT_EQ(calls, std::vector<QString>{"old:first"});

    hidsim_unplug(second);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumUnpluggedDevices() == 2; }));
    EXPECT_EQ(calls, (std::vector<QString>{"old:first", "new:second"}));
}

namespace {

enum class Handler { Data, DataError, Unplug };

struct ClearedCase {
    const char* name;
    Handler handler;
    bool oldDefault; // whether the controller had a default when the device's own handler was cleared
};

void PrintTo(const ClearedCase& c, std::ostream* os)
{
    *os << c.name;
}

} // namespace

class ClearedHandlerTest : public HidStackTest, public ::testing::WithParamInterface<ClearedCase> {
protected:
    // The controller's default, or the device's own handler, that records its tag when called.
    void SetDefault(const QString& tag)
    {
        switch (GetParam().handler) {
        case Handler::Data:
            controller->SetOnDeviceData([=, this](HidDevice*, uint8_t, const uint8_t*, uint16_t) { Record(tag); });
            break;
        case Handler::DataError:
            controller->SetOnDeviceDataError([=, this](HidDevice*, uint32_t) { Record(tag); });
            break;
        case Handler::Unplug:
            controller->SetOnDeviceUnplug([=, this](HidDevice*) { Record(tag); });
            break;
        }
    }
    void SetOwn(THidDevice* d, bool set)
    {
        switch (GetParam().handler) {
        case Handler::Data:
            d->SetOnData(set ? THidDataEvent([this](HidDevice*, uint8_t, const uint8_t*, uint16_t) { Record("own"); })
                             : nullptr);
            break;
        case Handler::DataError:
            d->SetOnDataError(set ? THidDataErrorEvent([this](HidDevice*, uint32_t) { Record("own"); }) : nullptr);
            break;
        case Handler::Unplug:
            d->SetOnUnplug(set ? THidPlugEvent([this](HidDevice*) { Record("own"); }) : nullptr);
            break;
        }
    }
    // Calls the device's handler; false when it has none.
    bool CallHandler(THidDevice* d)
    {
        switch (GetParam().handler) {
        case Handler::Data:
            if (d->OnData())
                d->OnData()(d, 0, nullptr, 0);
            return bool(d->OnData());
        case Handler::DataError:
            if (d->OnDataError())
                d->OnDataError()(d, 0);
            return bool(d->OnDataError());
        case Handler::Unplug:
            if (d->OnUnplug())
                d->OnUnplug()(d);
            return bool(d->OnUnplug());
        }
        return false;
    }
    void Record(const QString& tag) { calls.push_back(tag); }

    std::vector<QString> calls;
};

// A cleared handler is none: it equals the controller's old default only when that was none too, and then
// the device takes the new default (a data handler with its reader, the device being lent out), and each
// default after it.
TEST_P(ClearedHandlerTest, TakesTheNewDefaultExactlyWhenTheOldDefaultWasNone)
{
    const ClearedCase& c = GetParam();
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    THidDevice* d = AsDevice(checkedOut);
    if (c.oldDefault)
        SetDefault("old");
    SetOwn(d, true);
    SetOwn(d, false);

    SetDefault("new");
    SetDefault("newer");
    EXPECT_EQ(CallHandler(d), !c.oldDefault);
    EXPECT_EQ(calls, c.oldDefault ? std::vector<QString>{} : std::vector<QString>{"newer"});
    if (c.handler == Handler::Data) {
        EXPECT_EQ(d->HasReader(), !c.oldDefault);
    }
    d->SetOnData(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Handlers, ClearedHandlerTest,
                         ::testing::Values(ClearedCase{"DataAfterNoDefault", Handler::Data, false},
                                           ClearedCase{"DataAfterADefault", Handler::Data, true},
                                           ClearedCase{"DataErrorAfterNoDefault", Handler::DataError, false},
                                           ClearedCase{"DataErrorAfterADefault", Handler::DataError, true},
                                           ClearedCase{"UnplugAfterNoDefault", Handler::Unplug, false},
                                           ClearedCase{"UnplugAfterADefault", Handler::Unplug, true}),
                         [](const auto& info) { return std::string(info.param.name); });
