// Reply faults of the simulated instrument through the program's HID stack and protocol engine: each
// query still gets its own reply.

#include "EngineOnBus.h"

#include "WireHarness.h"
#include "support/EventLoop.h"

#include <cmath>
#include <string>
#include <vector>

namespace vrxsim::test {
namespace {

using ReplyFaultsOverHidStack = EngineOnBus;

Fault Knob(FaultKind kind, int64_t delayMs = 0)
{
    Fault fault;
    fault.kind = kind;
    fault.delayMs = delayMs;
    return fault;
}

// The first field of a measurement reply.
double Temperature(const QByteArray& reply)
{
    const std::vector<std::string> fields = Fields(reply.toStdString(), ' ', false);
    return fields.empty() ? std::nan("") : QByteArray::fromStdString(fields[0]).toDouble();
}

// The carriage return ends a short, zero-padded report and its line feed comes alone in the next one, a
// little later: it is the tail of that reply, not an empty reply to the next query.
TEST_F(ReplyFaultsOverHidStack, LineFeedSplitFromAPaddedCarriageReturnShiftsNoReply)
{
    Connect(QuietConfig(), {}, 2000, true);
    driver->With(
        [](InstrumentEndpoint& e) { e.Faults().Add("msta?", Trigger::Once(), Knob(FaultKind::SplitCrLf, 30)); });
    ReplyRecorder replies;
    engine->GetMState(replies.Handler());
    engine->GetCfg(replies.Handler());
    engine->GetIdn(0, replies.Handler());
    ASSERT_TRUE(SpinEventLoopUntil([&] { return replies.calls.size() == 3; }));

    std::vector<QByteArray> texts;
    for (const ReplyCall& call : replies.calls) {
        EXPECT_EQ(call.status, Vrx::Ok);
        texts.push_back(call.reply);
    }
    EXPECT_EQ(texts, (std::vector<QByteArray>{"1,1,1,2", "1,2,3", "NORVAD VRX,VRX00123,2.05,2024-01-15"}));
}

// A measurement that comes just after its query timed out (the slow-reply knob) is dropped while the next
// query waits for quiet input: the next channel's query gets the next channel's values.
TEST_F(ReplyFaultsOverHidStack, LateMeasurementDoesNotLandOnTheNextChannel)
{
    Connect(QuietConfig(), {}, 300, false);
    // What each channel answers when nothing goes wrong.
    ReplyRecorder reference;
    for (unsigned channel : {1u, 2u}) {
        engine->Meas(1, channel, reference.Handler(), static_cast<int>(channel));
        ASSERT_TRUE(SpinEventLoopUntil([&] {
            driver->Step();
            return reference.calls.size() == channel;
        }));
    }
    const double ownTemperature = Temperature(reference.calls[1].reply);
    ASSERT_GT(std::abs(ownTemperature - Temperature(reference.calls[0].reply)), 10.0);

    constexpr int64_t lateBy = 1000;
    driver->With(
        [&](InstrumentEndpoint& e) { e.Faults().Add("meas1?", Trigger::Once(), Knob(FaultKind::Delay, lateBy)); });
    ReplyRecorder replies;
    engine->Meas(1, 1, replies.Handler([&](const ReplyCall&) {
        // The poll loop's next query, and then the late reply, right after the time-out.
        engine->Meas(1, 2, replies.Handler(), 2);
        driver->Clock().Advance(lateBy);
        driver->Step();
    }),
                 1);
    ASSERT_TRUE(SpinEventLoopUntil([&] {
        driver->Step();
        return replies.calls.size() == 2;
    }));
    EXPECT_EQ(replies.calls[0].status, Vrx::Timeout);
    EXPECT_EQ(replies.calls[1].status, Vrx::Ok);
    EXPECT_EQ(replies.calls[1].tag, 2);
    EXPECT_NEAR(Temperature(replies.calls[1].reply), ownTemperature, 1.0) << replies.calls[1].reply.constData();
}

} // namespace
} // namespace vrxsim::test
