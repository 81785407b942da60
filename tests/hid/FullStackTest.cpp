// The protocol engine talking through the whole HID stack: controller, device object, reader thread and
// the simulated bus, with a far end that answers from a script.

#include "HidStackTest.h"

#include "hidsim/HidSimResponder.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/ReplyRecorder.h"

#include <string>

namespace {

std::string Script(const std::string& command)
{
    if (command == "*idn?")
        return "NORVAD VRX VRX00123 1.0\r\n";
    if (command == "pass1 'meas1? 37'")
        return "20.1234\r\n";
    if (command == "long?")
        return std::string(150, 'x') + "\r\n"; // three input reports
    return "!E1 unknown command\r\n";
}

} // namespace

TEST_F(HidStackTest, TheEngineExchangesScriptedRepliesThroughTheWholeStack)
{
    const int device = Plug(InstrumentIdentity());
    HidSimResponder responder(device, 65, Script);
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);

    MemoryLog log;
    ReplyRecorder recorder;
    {
        Vrx engine(&log, 2000);
        engine.SetDevice(checkedOut);
        engine.GetIdn(0, recorder.Handler());
        engine.Meas(1, 1, recorder.Handler(), 7);
        engine.SendRaw("long?\n", recorder.Handler());
        engine.SendRaw("bogus\n", recorder.Handler());
        ASSERT_TRUE(SpinEventLoopUntil([&] { return recorder.calls.size() == 4; }));
        engine.SetDevice(nullptr);
    }
    EXPECT_EQ(recorder.calls[0].status, Vrx::Ok);
    EXPECT_EQ(recorder.calls[0].reply, "NORVAD VRX VRX00123 1.0");
    EXPECT_EQ(recorder.calls[1].status, Vrx::Ok);
    EXPECT_EQ(recorder.calls[1].reply, "20.1234");
    EXPECT_EQ(recorder.calls[1].tag, 7);
    EXPECT_EQ(recorder.calls[2].reply, QByteArray(150, 'x'));
    EXPECT_EQ(recorder.calls[3].status, Vrx::DeviceError);
    EXPECT_FALSE(AsDevice(checkedOut)->HasReader()) << "disconnecting stops the reader";
}
