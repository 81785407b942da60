#pragma once
// The protocol engine connected to the demonstration instrument on the simulated bus, without the main
// window: the simulated bus library loaded through the HID binding, the instrument answering on its own
// thread, the device checked out by a controller and handed to the engine.

#include "hid/HidDeviceController.h"
#include "instrument/HidSimDriver.h"
#include "protocol/Vrx.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

class OnTheSimulatedInstrument : public ::testing::Test {
protected:
    // The engine's reply time-out: short, so that silence is a time-out within the test.
    static constexpr unsigned ReplyTimeoutMs = 500;

    void SetUp() override;
    void TearDown() override;

    // The instrument answers the commands containing `pattern` with a fault of this kind and text.
    void AddFault(const std::string& pattern, vrxsim::Trigger trigger, vrxsim::FaultKind kind, std::string text = {});
    // The commands the instrument received that contain `part`, oldest first, without their line feed.
    std::vector<std::string> Received(const std::string& part = {}) const;
    // What channel c of module m keeps in its working copy.
    vrxsim::ChannelSettings Working(int m, int c) const;
    // Takes the device from the engine, as a lost connection does.
    void Disconnect();

    Vrx vrx{nullptr, ReplyTimeoutMs};
    std::unique_ptr<vrxsim::HidSimDriver> driver;
    std::unique_ptr<THidDeviceController> controller;
    HidDevice* device = nullptr;
};
