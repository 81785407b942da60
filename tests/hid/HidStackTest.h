#pragma once
// The HID stack over the simulated bus: a fixture that points the run-time binding at
// libvrxhid-sim.so, starts every test with an empty bus, and records the controller's events.

#include "hid/HidDeviceController.h"
#include "hidsim/HidSimFarEnd.h"
#include "hidsim/hidsim.h"
#include "support/HidDescriptors.h"

#include <QString>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

// The instrument as the bus lists it; tests change what they need.
hidsim_identity InstrumentIdentity(const char* serial = "VRX00123");

// The bytes of a text, for reports.
std::vector<uint8_t> Bytes(const char* text);

class HidStackTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Plugs a device in; fails the test when the bus refuses.
    int Plug(const hidsim_identity& identity);

    // A controller that records arrivals and removals by product name and checks out the first
    // arriving device whose product is checkOutProduct (none when empty).
    void StartController(const QString& checkOutProduct = QStringLiteral("vrx"));

    // Spins the event loop until count devices arrived and a device change was reported.
    void WaitForArrivals(size_t count);

    std::unique_ptr<THidDeviceController> controller;
    std::vector<QString> arrivals;
    std::vector<QString> removals;
    int deviceChanges = 0;
    HidDevice* checkedOut = nullptr;
};

THidDevice* AsDevice(HidDevice* device);

// One device of the given report descriptor, plugged in and checked out, with the far end of its node.
class DescribedDeviceTest : public HidStackTest {
protected:
    void Connect(const hiddescriptors::Bytes& descriptor);

    int device = 0;
    THidDevice* dev = nullptr;
    std::unique_ptr<HidSimFarEnd> far;
};
