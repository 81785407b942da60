#pragma once
// Lends one device, as the HID controller would lend an instrument, to a connection or a window.

#include "session/Connection.h"

class OneDeviceLender : public DeviceLender {
public:
    explicit OneDeviceLender(HidDevice& device) : m_device(device) {}
    HidDevice* CheckOut(const QString&) override { return &m_device; }
    void CheckIn(HidDevice*) override {}

private:
    HidDevice& m_device;
};
