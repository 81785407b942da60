/*
 * Builds the fixture's environment around each test. SetUp selects the simulated HID library and
 * starts with an empty bus and no pending monitor signals. Connect plugs the instrument, waits on
 * the event loop until the controller's arrival callback lends out a matching device, and only
 * then binds an engine to it. TearDown releases things in the opposite order and empties the bus
 * again.
 */
#include "EngineOnBus.h"

#include "hidsim/hidsim.h"
#include "platform/hidplatform.h"
#include "support/EventLoop.h"

#include <QtGlobal>

namespace vrxsim::test {

void EngineOnBus::SetUp()
{
    qputenv("VRX_HID_LIBRARY", VRX_HIDSIM_LIBRARY);
    hidsim_reset();
    // Whatever earlier tests signalled is no news for this one.
    vrxhid_monitor_drain();
}

void EngineOnBus::TearDown()
{
    // The engine goes first because it holds the borrowed device pointer, which is then returned
    // to the controller before the controller is destroyed.
    engine.reset();
    if (controller)
        controller->CheckIn(device);
    controller.reset();
    driver.reset();
    hidsim_reset();
    vrxhid_monitor_drain();
}

void EngineOnBus::Connect(InstrumentConfig config, EndpointOptions options, unsigned replyTimeoutMs, bool threaded)
{
    driver = std::make_unique<HidSimDriver>(std::move(config), std::move(options));
    ASSERT_TRUE(driver->Plug());
    if (threaded)
        driver->Start();

    controller = std::make_unique<THidDeviceController>();
    // Takes the first arrival whose vendor and product names match case-insensitively; once
    // `device` is set, later arrivals are ignored.
    controller->SetOnArrival([this](HidDevice* arrived) {
        if (device == nullptr && arrived->VendorName().toLower() == "norvad" &&
            arrived->ProductName().toLower() == "vrx")
            controller->CheckOutByCallback(device, [arrived](HidDevice* d) { return d == arrived; });
    });
    // A failed ASSERT here returns only from Connect, so tests still check `device` themselves.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return device != nullptr; }));

    engine = std::make_unique<Vrx>(&log, replyTimeoutMs);
    engine->SetDevice(device);
}

} // namespace vrxsim::test
