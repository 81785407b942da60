#pragma once
// The program's HID stack and protocol engine talking to the simulated instrument on the simulated bus:
// a fixture that points the run-time binding at libvrxhid-sim.so, starts every test with an empty bus,
// puts one instrument on it and connects an engine to it as the main window does.

#include "hid/HidDeviceController.h"
#include "instrument/HidSimDriver.h"
#include "protocol/Vrx.h"
#include "support/ReplyRecorder.h"

#include <gtest/gtest.h>

#include <memory>

namespace vrxsim::test {

class EngineOnBus : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plugs the instrument in; the controller lends it out once it arrives, and an engine with the given
    // reply time-out is connected to it. With `threaded` the instrument follows the machine's clock;
    // without, it moves only when the test steps it.
    void Connect(InstrumentConfig config, EndpointOptions options, unsigned replyTimeoutMs, bool threaded);

    std::unique_ptr<HidSimDriver> driver;
    std::unique_ptr<THidDeviceController> controller;
    HidDevice* device = nullptr;
    MemoryLog log;
    std::unique_ptr<Vrx> engine;
};

} // namespace vrxsim::test
