#pragma once
// Puts a simulated instrument on the simulated HID bus (hidsim.h): plugs its device, reads what the
// program writes from the far end of the node, delivers the replies, and carries out the endpoint's
// bus actions (unplug, re-plug with the same serial, failed writes, a second instrument).
//
// Two ways to run it: Step() from the test, on a clock the test moves (SimClock() is the driver's own),
// or Start() a thread that follows the machine's clock. The driver calls the control functions of
// libvrxhid-sim.so; whatever links the driver links that library too.

#include "instrument/InstrumentEndpoint.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vrxsim {

// What the bus lists for the instrument's device.
struct DeviceIdentity {
    std::string manufacturer = "norvad";
    std::string product = "vrx";
    std::string serial; // empty: the instrument's serial number
    uint16_t vendorId = 0x1d50;
    uint16_t productId = 0x6170;
    uint16_t version = 0x0205;
    uint16_t outputReportLength = 65;
};

class HidSimDriver {
public:
    HidSimDriver(InstrumentConfig config, EndpointOptions options = {}, DeviceIdentity identity = {});
    ~HidSimDriver();

    HidSimDriver(const HidSimDriver&) = delete;
    HidSimDriver& operator=(const HidSimDriver&) = delete;

    // Plugs the device in; the instrument starts up. False when the bus refused.
    bool Plug();
    // Takes the device out, as a user pulling the cable.
    void Unplug();
    bool Plugged() const;
    int DeviceId() const;

    // Test mode: reads every report the program wrote, then carries out what has become due on the
    // driver's clock.
    void Step();
    SimClock& Clock() { return m_clock; }

    // Demonstration mode: a thread steps on the machine's clock until Stop() or destruction.
    void Start();
    void Stop();

    // Runs f with the endpoint (fault knobs, the instrument model) while the driver is held still.
    template <typename F> auto With(F f)
    {
        std::lock_guard lock(m_mutex);
        return f(m_endpoint);
    }

    // The second instrument a PlugSecond knob brought, if any.
    HidSimDriver* Second() { return m_second.get(); }

private:
    void ReadReports();
    void CarryOut(EndpointEvent& event);
    void PlugLocked();
    void UnplugLocked();
    void Run();
    int64_t RealNowMs() const;

    mutable std::mutex m_mutex;
    SimClock m_clock;
    InstrumentConfig m_config;
    Instrument m_instrument;
    InstrumentEndpoint m_endpoint;
    DeviceIdentity m_identity;
    int m_device = -1;
    int m_far = -1;
    int m_wake = -1; // eventfd that ends the thread's wait
    std::thread m_thread;
    std::atomic<bool> m_running{false};
    int64_t m_startMs = 0;
    std::unique_ptr<HidSimDriver> m_second;
};

} // namespace vrxsim
