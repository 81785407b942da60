/*
 * Connects the vrx object to a simulated HID instrument for tests. SetUp points the HID layer at
 * the simulator library and starts a simulated driver with no boot delay. It then waits for the
 * controller to report the arriving device and routes that device's data reports into vrx.
 * TearDown undoes these steps in reverse order. The helpers reach the simulated endpoint through
 * driver->With to add faults, filter the commands it received and read a channel's working
 * settings.
 */
#include "SimulatedInstrument.h"

#include "hidsim/hidsim.h"
#include "platform/hidplatform.h"
#include "support/EventLoop.h"

void OnTheSimulatedInstrument::SetUp()
{
    // Set before the driver and controller are created; the variable names the simulator library.
    qputenv("VRX_HID_LIBRARY", VRX_HIDSIM_LIBRARY);
    // Resets the simulator and drains the monitor so devices or events left by an earlier test do
    // not leak in.
    hidsim_reset();
    vrxhid_monitor_drain();
    vrxsim::InstrumentConfig config = vrxsim::DemoConfig();
    // No boot delay, so the device arrives at once.
    config.bootMs = 0;
    driver = std::make_unique<vrxsim::HidSimDriver>(config);
    ASSERT_TRUE(driver->Plug());
    driver->Start();

    controller = std::make_unique<THidDeviceController>();
    // Only the first arrival is checked out; later arrivals are ignored once device is set.
    controller->SetOnArrival([this](HidDevice* arrived) {
        if (device == nullptr)
            controller->CheckOutByCallback(device, [arrived](HidDevice* d) { return d == arrived; });
    });
    // Spins the event loop until the arrival callback has checked out the device; a timeout fails
    // the setup.
    ASSERT_TRUE(SpinEventLoopUntil([this] { return device != nullptr; }));
    device->SetOnData([this](HidDevice* sender, uint8_t id, const uint8_t* data, uint16_t size) {
        vrx.HidData(sender, id, data, size);
    });
    vrx.SetDevice(device);
}

void OnTheSimulatedInstrument::TearDown()
{
    // Detaches vrx before the device is checked back in, so vrx keeps no pointer to a returned
    // device.
    vrx.SetDevice(nullptr);
    if (device)
        controller->CheckIn(device);
    controller.reset();
    if (driver)
        driver->Stop();
    driver.reset();
    hidsim_reset();
    vrxhid_monitor_drain();
}

void OnTheSimulatedInstrument::AddFault(const std::string& pattern, vrxsim::Trigger trigger, vrxsim::FaultKind kind,
                                        std::string text)
{
    vrxsim::Fault fault;
    fault.kind = kind;
    fault.text = std::move(text);
    driver->With([&](vrxsim::InstrumentEndpoint& endpoint) { endpoint.Faults().Add(pattern, trigger, fault); });
}

std::vector<std::string> OnTheSimulatedInstrument::Received(const std::string& part) const
{
    return driver->With([&](vrxsim::InstrumentEndpoint& endpoint) {
        std::vector<std::string> commands;
        // Plain substring match, keeping the order in which the endpoint recorded the commands.
        for (const std::string& command : endpoint.Received())
            if (command.find(part) != std::string::npos)
                commands.push_back(command);
        return commands;
    });
}

vrxsim::ChannelSettings OnTheSimulatedInstrument::Working(int m, int c) const
{
    return driver->With([&](vrxsim::InstrumentEndpoint& endpoint) { return endpoint.Model().Working(m, c); });
}

void OnTheSimulatedInstrument::Disconnect()
{
    // Only detaches vrx; the device stays checked out until TearDown returns it.
    vrx.SetDevice(nullptr);
}
