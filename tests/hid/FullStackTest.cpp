// The protocol engine talking through the whole HID stack: controller, device object, reader thread and
// the simulated bus, with a far end that answers from a script.

#include "HidStackTest.h"

#include "hidsim/HidSimResponder.h"
#include "protocol/Vrx.h"
#include "support/EventLoop.h"
#include "support/ReplyRecorder.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <string>
#include <thread>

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

// Waits for a condition without running the event loop, never longer than the bound.
bool WaitWithoutEvents(const std::function<bool()>& condition, int boundMs = 5000)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(boundMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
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

// The engine's end calls no handler, not even for a reply that the reader has read and is handing over
// while the engine lets go of the device.
TEST_F(HidStackTest, DestroyingTheEngineCallsNoHandlerForAReplyBeingHandedOver)
{
    const int device = Plug(InstrumentIdentity());
    HidSimFarEnd far(device);
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);

    ReplyRecorder recorder;
    {
        Vrx engine(nullptr, 2000);
        engine.SetDevice(checkedOut);
        engine.GetCfg(recorder.Handler(), recorder.Dropper());
        ASSERT_FALSE(far.Receive(5000).empty());
        ASSERT_TRUE(far.Send(Bytes("1,2,3\r\n")));
        // The reader has the reply; its hand-over waits for the event loop, which does not run before the
        // engine ends.
        ASSERT_TRUE(WaitWithoutEvents([&] { return far.Unread() == 0; }));
    }
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_TRUE(recorder.dropped.empty());
    EXPECT_FALSE(AsDevice(checkedOut)->HasReader());
}

// An instrument whose node refused to open when it was listed (no udev rule yet, or its access entry came
// late) is read as soon as its node opens: at the next change of the machine's devices (udev's "change"
// event when it applies the rule), at the next write, or at the connection when only the listing was
// refused. Until then the log says why no reply can arrive, in words that point at the udev rule.
enum class Access { RefusedOnlyWhenListed, GrantedWithAChangeEvent, GrantedBeforeAWrite };

class AccessGrantedLaterTest : public HidStackTest, public ::testing::WithParamInterface<Access> {};

TEST_P(AccessGrantedLaterTest, TheInstrumentIsReadOnceItsNodeOpens)
{
    const Access access = GetParam();
    const int device = Plug(InstrumentIdentity());
    HidSimResponder responder(device, 65, Script);
    if (access == Access::RefusedOnlyWhenListed)
        hidsim_fail_next_open(device, EACCES);
    else
        hidsim_refuse_open(device, EACCES);
    StartController();
    WaitForArrivals(1);
    ASSERT_NE(checkedOut, nullptr);
    THidDevice* d = AsDevice(checkedOut);

    MemoryLog log;
    ReplyRecorder recorder;
    Vrx engine(&log, 2000);
    engine.SetDevice(checkedOut);
    if (access == Access::RefusedOnlyWhenListed) {
        EXPECT_EQ(log.ErrorCount(), 0);
        EXPECT_TRUE(d->HasReader());
    } else {
        ASSERT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.lines.back().text.contains("udev rule data/70-vrx.rules"));
        EXPECT_EQ(d->InputError(), EACCES);
        EXPECT_FALSE(d->HasReader());
        hidsim_refuse_open(device, 0);
        if (access == Access::GrantedWithAChangeEvent) {
            ASSERT_TRUE(SpinEventLoopUntil([&] { return d->HasReader(); }));
        } else {
            engine.GetIdn(0, recorder.Handler());
            EXPECT_TRUE(d->HasReader()) << "the write opened the node, and the reader with it";
        }
    }
    EXPECT_EQ(d->InputError(), 0);

    if (recorder.calls.empty() && engine.PendingCount() == 0)
        engine.GetIdn(0, recorder.Handler());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return recorder.calls.size() == 1; }));
    EXPECT_EQ(recorder.calls[0].status, Vrx::Ok);
    EXPECT_EQ(recorder.calls[0].reply, "NORVAD VRX VRX00123 1.0");
    engine.SetDevice(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, AccessGrantedLaterTest,
                         ::testing::Values(Access::RefusedOnlyWhenListed, Access::GrantedWithAChangeEvent,
                                           Access::GrantedBeforeAWrite),
                         [](const auto& info) {
                             switch (info.param) {
                             case Access::RefusedOnlyWhenListed:
                                 return std::string("RefusedOnlyWhenListed");
                             case Access::GrantedWithAChangeEvent:
                                 return std::string("GrantedWithAChangeEvent");
                             case Access::GrantedBeforeAWrite:
                                 return std::string("GrantedBeforeAWrite");
                             }
                             return std::string();
                         });
