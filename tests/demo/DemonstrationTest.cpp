// ./run --simulated gives the program libvrxhid-demo.so as its HID library: the program must find the
// demonstration instrument there, accept its names, and hold a conversation with it.

#include "hid/HidBinding.h"
#include "hid/HidDeviceController.h"
#include "protocol/HidDevice.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/ReplyRecorder.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <cstdlib>

TEST(Demonstration, TheProgramFindsTheInstrumentAndTalksToIt)
{
    // The demo library is looked for beside the test executable, and the variable is set before
    // the controller is constructed.
    const QString library = QCoreApplication::applicationDirPath() + QStringLiteral("/libvrxhid-demo.so");
    ::setenv("VRX_HID_LIBRARY", library.toLocal8Bit().constData(), 1);

    HidDevice* instrument = nullptr;
    THidDeviceController controller;
    // Only the first arrival whose vendor name is "norvad", compared in lower case, is checked
    // out, and the callback selects that exact pointer; once `instrument` is set, later arrivals
    // are ignored.
    controller.SetOnArrival([&](HidDevice* device) {
        if (!instrument && device->VendorName().toLower() == QStringLiteral("norvad"))
            controller.CheckOutByCallback(instrument, [&](HidDevice* candidate) { return candidate == device; });
    });
    ASSERT_TRUE(HidBound()) << "the controller binds " << library.toStdString();
    // Arrivals are delivered through the event loop, so it is spun for up to 10 s until the
    // callback has taken the instrument.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return instrument != nullptr; }, 10000));

    const QString product = instrument->ProductName().toLower();
    EXPECT_TRUE(product == QStringLiteral("vrx") || product == QStringLiteral("norvad-mk")) << product.toStdString();
    EXPECT_FALSE(instrument->SerialNumber().isEmpty());

    MemoryLog log;
    ReplyRecorder recorder;
    Vrx engine(&log);
    engine.SetDevice(instrument);
    // The reply arrives asynchronously through the recorder's handler; the loop below waits for
    // its first call.
    engine.GetCfg(recorder.Handler());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !recorder.calls.empty(); }, 10000));
    EXPECT_EQ(recorder.calls[0].status, Vrx::Ok);
    EXPECT_FALSE(recorder.calls[0].reply.isEmpty());
    // The engine lets go of the device before it is checked back into the controller.
    engine.SetDevice(nullptr);
    controller.CheckIn(instrument);
}
