// The wire: commands assembled from output reports, replies cut into input reports, every fault knob's
// bytes on the wire, and latencies on the injected clock.

#include "WireHarness.h"

#include "instrument/CommandAssembler.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace vrxsim::test {
namespace {

// Copies every byte of the recorded report, zero padding included. With inputReportLength 21 this
// is 20 bytes, as the framing tests show.
std::string Payload(const Report& report)
{
    return std::string(report.begin(), report.end());
}

// Fields the caller omits stay empty or zero. What count and at mean depends on the kind: for
// ControlByte, count is the byte value and at is the insert position, so Make(ControlByte, "", 9,
// 3) turns "1,1,1,2" into "1,1\t,1,2".
Fault Make(FaultKind kind, std::string text = {}, int count = 0, size_t at = 0)
{
    Fault f;
    f.kind = kind;
    f.text = std::move(text);
    f.count = count;
    f.at = at;
    return f;
}

Fault Transform(std::function<std::string(std::string)> transform)
{
    Fault f = Make(FaultKind::Transform);
    f.transform = std::move(transform);
    return f;
}

// Each cut offset starts a new report: cuts {3, 5} on "1,1,1,2\r\n" give "1,1", ",1" and ",2\r\n".
Fault SplitAt(std::vector<size_t> cuts)
{
    Fault f = Make(FaultKind::Split);
    f.cuts = std::move(cuts);
    return f;
}

TEST(CommandAssembly, StaleBytesAfterTheLineFeedAreIgnored)
{
    // A command of several reports: the last one holds the command's tail, its LF, and then stale bytes
    // of the chunk before, as the program leaves them.
    WireHarness wire;
    // The coefficient dump makes the next command longer than one 64-byte payload, so it is
    // written as several output reports.
    const std::string dump = wire.Ask("pass1 'mem:allcoef?'");
    const std::string command = "pass2 'mem:allcoef " + dump + "'";
    ASSERT_GT(command.size(), 64u);
    EXPECT_EQ(wire.Ask(command), "0");
    // The assembled text equals the command exactly, so the stale bytes after the LF in the last
    // report were not appended.
    EXPECT_EQ(wire.endpoint.Received().back(), command);
}

TEST(CommandAssembly, CarriageReturnBeforeTheLineFeedIsDropped)
{
    CommandAssembler assembler;
    // Byte 0 is the report number. The CR is dropped, and 'x', 'y' after the LF are ignored.
    const uint8_t report[] = {0, 'c', 'f', 'g', '?', '\r', '\n', 'x', 'y'};
    const auto command = assembler.Feed(report, sizeof report);
    ASSERT_TRUE(command.has_value());
    EXPECT_EQ(command->text, "cfg?");
    EXPECT_FALSE(command->tooLong);
}

TEST(CommandAssembly, OverlongCommandIsRefused)
{
    WireHarness wire;
    EXPECT_EQ(wire.Ask(std::string(3000, 'x')), "!E4 command too long");
    // After refusing the 3000-byte command, the assembler starts clean and answers the next
    // command normally.
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(CommandAssembly, TinyOutputReportsCarryOneByteEach)
{
    WireHarness wire;
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
    // An output report length of 2 leaves one byte for text after the report number, so the
    // command travels one character per report.
    wire.Write("*idn?", 2);
    wire.Drain();
    EXPECT_EQ(wire.replies.back(), "NORVAD VRX,VRX00123,2.05,2024-01-15");
    // A report without payload carries nothing.
    const uint8_t lone[] = {0};
    // Only the report-number byte: it must neither end nor corrupt the next command.
    wire.endpoint.OnOutputReport(lone, sizeof lone);
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(CommandAssembly, HalfReceivedCommandIsForgottenAfterAPause)
{
    WireHarness wire;
    // 64 'x' bytes with no LF leave a half-assembled command behind.
    std::vector<uint8_t> report(65, 'x');
    report[0] = 0;
    wire.endpoint.OnOutputReport(report.data(), report.size());
    // After 1001 on the injected clock the fragment is dropped, so "cfg?" is parsed on its own
    // instead of being appended to it.
    wire.Advance(1001);
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(ReplyFraming, ReportsCarryTheReplyInPayloadChunks)
{
    // A 20-byte payload: "NORVAD VRX,VRX00123,2.05,2024-01-15" + CR LF is 37 bytes, two reports.
    EndpointOptions options;
    // One report-number byte plus a 20-byte payload. The 37-byte reply fills one payload and
    // leaves 17 bytes for the second, which gets 3 zero bytes of padding.
    options.shape.inputReportLength = 21;
    WireHarness wire(QuietConfig(), options);
    EXPECT_EQ(wire.Ask("*idn?"), "NORVAD VRX,VRX00123,2.05,2024-01-15");
    ASSERT_EQ(wire.inputReports.size(), 2u);
    EXPECT_EQ(Payload(wire.inputReports[0]), "NORVAD VRX,VRX00123,");
    EXPECT_EQ(Payload(wire.inputReports[1]), std::string("2.05,2024-01-15\r\n\0\0\0", 20));
}

TEST(ReplyFraming, ReplyOfSixtyThreeBytesPutsItsLineFeedIntoTheNextReport)
{
    // Nothing injected: a 63-byte reply fills the 64-byte payload with its CR, and the LF starts the
    // next report, which the program takes as the tail of the same reply.
    WireHarness wire;
    // 63 text bytes plus CR fill the 64-byte payload exactly.
    const std::string entry(63, 'e');
    // The Replace fault substitutes the reply text for one matching command.
    wire.endpoint.Faults().Add("mem:log:at", Trigger::Once(), Make(FaultKind::Replace, entry));
    wire.Write("pass1 'mem:log:at 0'");
    wire.Drain();
    ASSERT_EQ(wire.inputReports.size(), 2u);
    EXPECT_EQ(wire.inputReports[0].back(), '\r');
    EXPECT_EQ(wire.inputReports[1].front(), '\n');
    EXPECT_EQ(wire.replies, (std::vector<std::string>{entry}));
}

TEST(ReplyFraming, NumberedReportsStartWithTheirIdentifier)
{
    EndpointOptions options;
    // With numbered reports the recorded report keeps its identifier 0x01. "1,2,3\r\n" then takes
    // 7 bytes, and one zero pads it to 9.
    options.shape.inputReportLength = 9;
    options.shape.numbered = true;
    WireHarness wire(QuietConfig(), options);
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
    ASSERT_EQ(wire.inputReports.size(), 1u);
    EXPECT_EQ(Payload(wire.inputReports[0]), std::string("\x01"
                                                         "1,2,3\r\n\0",
                                                         9));
}

// One fault knob on "msta?" (reply "1,1,1,2"), and the input reports it puts on the wire.
struct WireCase {
    const char* name;
    Fault fault;
    // Expected payloads with trailing zeros stripped, in the order the reports were recorded.
    std::vector<std::string> payloads; // each report's payload, zero padding removed
};

// Lets GoogleTest show the case name instead of raw bytes in test output.
void PrintTo(const WireCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaultOnTheWire : public ::testing::TestWithParam<WireCase> {};

// With 16-byte payloads the default error "!E9 injected fault\r\n" (20 bytes) splits into 16 and
// 4. A Delay with no delay set leaves the bytes unchanged. "unplug during" with count 3 delivers
// only the first 3 bytes, "1,1". The ControlByte cases insert the byte rather than replace one,
// which makes those replies one byte longer.
INSTANTIATE_TEST_SUITE_P(
    Knobs, FaultOnTheWire,
    ::testing::Values(
        WireCase{"none", Make(FaultKind::Delay), {"1,1,1,2\r\n"}}, WireCase{"silence", Make(FaultKind::Silence), {}},
        WireCase{"error", Make(FaultKind::ErrorReply, "!E7 busy"), {"!E7 busy\r\n"}},
        WireCase{"default error over two reports", Make(FaultKind::ErrorReply), {"!E9 injected fau", "lt\r\n"}},
        WireCase{"refusal", Make(FaultKind::Refuse), {"failed\r\n"}},
        WireCase{"blanks for commas",
                 Transform([](std::string r) {
                     std::replace(r.begin(), r.end(), ',', ' ');
                     return r;
                 }),
                 {"1 1 1 2\r\n"}},
        WireCase{"too few fields", Make(FaultKind::Replace, "1,1,1"), {"1,1,1\r\n"}},
        WireCase{"empty", Make(FaultKind::Replace, ""), {"\r\n"}},
        WireCase{"split between CR and LF", Make(FaultKind::SplitCrLf), {"1,1,1,2\r", "\n"}},
        WireCase{"split inside the text", SplitAt({3, 5}), {"1,1", ",1", ",2\r\n"}},
        WireCase{"LF only", Make(FaultKind::Terminator, "\n"), {"1,1,1,2\n"}},
        WireCase{"CR only", Make(FaultKind::Terminator, "\r"), {"1,1,1,2\r"}},
        WireCase{"zero padding only", Make(FaultKind::Terminator, ""), {"1,1,1,2"}},
        WireCase{"tab", Make(FaultKind::Terminator, "\t"), {"1,1,1,2\t"}},
        WireCase{"trailing bytes", Make(FaultKind::TrailingBytes, "xyz"), {"1,1,1,2\r\nxyz"}},
        WireCase{"tab inside", Make(FaultKind::ControlByte, "", 9, 3), {"1,1\t,1,2\r\n"}},
        WireCase{"NUL inside", Make(FaultKind::ControlByte, "", 0, 5), {std::string("1,1,1\0,2\r\n", 10)}},
        WireCase{"duplicate", Make(FaultKind::Duplicate), {"1,1,1,2\r\n", "1,1,1,2\r\n"}},
        WireCase{"unsolicited", Make(FaultKind::Unsolicited, "0,0,0,0"), {"1,1,1,2\r\n", "0,0,0,0\r\n"}},
        WireCase{"unplug during", Make(FaultKind::UnplugDuring, "", 3), {"1,1"}},
        WireCase{"unplug before", Make(FaultKind::UnplugBefore), {}}));

TEST_P(FaultOnTheWire, ReportsHoldThePromisedBytes)
{
    const WireCase& c = GetParam();
    EndpointOptions options;
    options.shape.inputReportLength = 17;
    WireHarness wire(QuietConfig(), options);
    wire.endpoint.Faults().Add("msta?", Trigger::Once(), c.fault);
    wire.Write("msta?");
    wire.Drain();
    std::vector<std::string> payloads;
    for (const Report& report : wire.inputReports) {
        // Every report is padded to the full 16-byte payload whatever it carries.
        ASSERT_EQ(report.size(), 16u);
        std::string payload = Payload(report);
        // Zero padding is not part of what the case describes; a NUL inside the text is.
        const size_t used = payload.find_last_not_of('\0');
        payloads.push_back(payload.substr(0, used == std::string::npos ? 0 : used + 1));
    }
    EXPECT_EQ(payloads, c.payloads);
    // Once: the next reply is untouched.
    EXPECT_EQ(wire.Ask("msta?"), "1,1,1,2");
}

TEST(FaultOnTheWire, LineFeedSplitFromItsCarriageReturnIsTheTailOfTheSameReply)
{
    WireHarness wire;
    wire.endpoint.Faults().Add("msta?", Trigger::Once(), Make(FaultKind::SplitCrLf));
    wire.Write("msta?");
    wire.Drain();
    ASSERT_EQ(wire.inputReports.size(), 2u);
    EXPECT_EQ(wire.inputReports[1].front(), '\n');
    // The LF alone in the second report completes the first reply; it must not produce a second,
    // empty reply.
    EXPECT_EQ(wire.replies, (std::vector<std::string>{"1,1,1,2"}));
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(FaultOnTheWire, GarbageAndHighBytesStayInTheText)
{
    WireHarness wire;
    // Count 20 on both: Garbage lengthens "1,2,3" from 5 to 25 bytes, and HighBytes adds 20 bytes
    // of 128 or above to the 35-byte identity.
    wire.endpoint.Faults().Add("cfg?", Trigger::Once(), Make(FaultKind::Garbage, "", 20));
    wire.endpoint.Faults().Add("*idn?", Trigger::Once(), Make(FaultKind::HighBytes, "", 20));
    const std::string garbled = wire.Ask("cfg?");
    const std::string high = wire.Ask("*idn?");
    EXPECT_EQ(garbled.size(), 5u + 20u);
    EXPECT_EQ(high.size(), 35u + 20u);
    EXPECT_EQ(std::count_if(high.begin(), high.end(), [](char c) { return static_cast<unsigned char>(c) >= 128; }), 20);
    // No added byte is at or below 13, the range that holds CR and LF, so none can end a reply
    // early.
    for (unsigned char c : garbled + high)
        EXPECT_GT(c, 13u);
}

TEST(FaultOnTheWire, UnsolicitedReportWithNoCommandOutstanding)
{
    WireHarness wire;
    // The second argument is the delay: the reply is still absent at 9 and delivered at 10.
    wire.endpoint.SendUnsolicited("1,1,1,2", 10);
    wire.Advance(9);
    EXPECT_TRUE(wire.replies.empty());
    wire.Advance(1);
    EXPECT_EQ(wire.replies, std::vector<std::string>{"1,1,1,2"});
}

TEST(FaultOnTheWire, ShortReportsAreNotPadded)
{
    WireHarness wire;
    wire.endpoint.Faults().Add("cfg?", Trigger::Once(), Make(FaultKind::ShortReports));
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
    ASSERT_EQ(wire.inputReports.size(), 1u);
    // The report holds only the 7 reply bytes, with no zero padding.
    EXPECT_EQ(Payload(wire.inputReports[0]), "1,2,3\r\n");
}

struct TriggerCase {
    const char* name;
    Trigger trigger;
    // One entry per successive "msta?", true where the reply was silenced.
    std::vector<bool> silent; // per successive "msta?"
};

void PrintTo(const TriggerCase& c, std::ostream* os)
{
    *os << c.name;
}

class FaultTrigger : public ::testing::TestWithParam<TriggerCase> {};

INSTANTIATE_TEST_SUITE_P(
    Modes, FaultTrigger,
    ::testing::Values(TriggerCase{"always", Trigger::Always(), {true, true, true, true}},
                      TriggerCase{"once", Trigger::Once(), {true, false, false, false}},
                      TriggerCase{"first three", Trigger::FirstN(3), {true, true, true, false}},
                      TriggerCase{"every second", Trigger::EveryNth(2), {false, true, false, true}},
                      TriggerCase{"never", Trigger::WithProbability(0.0), {false, false, false, false}},
                      TriggerCase{"certainly", Trigger::WithProbability(1.0), {true, true, true, true}}));

TEST_P(FaultTrigger, SilencesTheChosenReplies)
{
    const TriggerCase& c = GetParam();
    WireHarness wire;
    wire.endpoint.Faults().Add("msta?", c.trigger, Make(FaultKind::Silence));
    std::vector<bool> silent;
    for (size_t i = 0; i < c.silent.size(); ++i)
        silent.push_back(wire.Ask("msta?").empty());
    EXPECT_EQ(silent, c.silent);
    // Even with Always, the fault is tied to "msta?", so "cfg?" is still answered.
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3"); // the pattern picks the command
}

TEST(FaultTrigger, ProbabilityIsRepeatableWithTheSeed)
{
    auto pattern = [](uint64_t seed) {
        EndpointOptions options;
        options.seed = seed;
        WireHarness wire(QuietConfig(), options);
        // The empty pattern applies the fault to "cfg?", as the silenced replies in the pattern
        // show.
        wire.endpoint.Faults().Add("", Trigger::WithProbability(0.5), Make(FaultKind::Silence));
        std::string silent;
        for (int i = 0; i < 40; ++i)
            silent += wire.Ask("cfg?").empty() ? '1' : '0';
        return silent;
    };
    // The same seed gives the same 40-query pattern, and the next two checks show that both
    // outcomes occur in it.
    EXPECT_EQ(pattern(7), pattern(7));
    EXPECT_NE(pattern(7).find('1'), std::string::npos);
    EXPECT_NE(pattern(7).find('0'), std::string::npos);
}

struct BusCase {
    const char* name;
    Fault fault;
    std::vector<EndpointEvent::Kind> events;
    // Number of replies delivered before or despite the bus action.
    size_t replies;
};

void PrintTo(const BusCase& c, std::ostream* os)
{
    *os << c.name;
}

// Sets how long after the unplug the instrument comes back on the bus.
Fault WithReplug(Fault f, int64_t ms)
{
    f.replugAfterMs = ms;
    return f;
}

class BusActions : public ::testing::TestWithParam<BusCase> {};

using K = EndpointEvent::Kind;

INSTANTIATE_TEST_SUITE_P(
    Knobs, BusActions,
    ::testing::Values(BusCase{"unplug before", Make(FaultKind::UnplugBefore), {K::Unplug}, 0},
                      BusCase{"unplug after", Make(FaultKind::UnplugAfter), {K::Unplug}, 1},
                      BusCase{"unplug and return after 2 min",
                              WithReplug(Make(FaultKind::UnplugAfter), 120000),
                              {K::Unplug, K::Replug},
                              1},
                      BusCase{"failed writes", Make(FaultKind::FailWrites, "", 2), {K::FailWrites}, 1},
                      BusCase{"second instrument", Make(FaultKind::PlugSecond), {K::PlugSecond}, 1}));

TEST_P(BusActions, AreHandedToTheBus)
{
    const BusCase& c = GetParam();
    WireHarness wire;
    wire.endpoint.Faults().Add("cfg?", Trigger::Once(), c.fault);
    wire.Write("cfg?");
    wire.Drain();
    std::vector<EndpointEvent::Kind> kinds;
    for (const EndpointEvent& e : wire.busEvents)
        kinds.push_back(e.kind);
    EXPECT_EQ(kinds, c.events);
    EXPECT_EQ(wire.replies.size(), c.replies);
    if (c.fault.kind == FaultKind::FailWrites) {
        // The fault's count of 2 is passed on in the event.
        EXPECT_EQ(wire.busEvents[0].count, 2);
    }
    if (c.fault.replugAfterMs > 0) {
        // With 120000 set, the replug event comes exactly 120000 after the unplug on the injected
        // clock.
        EXPECT_EQ(wire.busEvents[1].atMs - wire.busEvents[0].atMs, c.fault.replugAfterMs);
    }
}

TEST(BusActions, SecondChunkOfALongCommandFails)
{
    WireHarness wire;
    // Count 1 with at 1 fails one write, the second output report of the matching command,
    // according to the test name.
    Fault fault = Make(FaultKind::FailWrites, "", 1, 1);
    wire.endpoint.Faults().Add("mem:allcoef ", Trigger::Once(), fault);
    // About 120 bytes of command need two 64-byte output reports.
    wire.Write("pass1 'mem:allcoef " + std::string(100, 'x') + "'");
    wire.Drain();
    ASSERT_EQ(wire.busEvents.size(), 1u);
    EXPECT_EQ(wire.busEvents[0].kind, K::FailWrites);
}

TEST(BusActions, DetachedLosesPendingRepliesAndAttachedRestarts)
{
    InstrumentConfig config = QuietConfig();
    config.bootMs = 1500;
    EndpointOptions options;
    options.timing = TimingProfile::Realistic();
    WireHarness wire(config, options);
    // Waits past the 1500 boot time, so the coefficient write is accepted.
    wire.Advance(2000);
    ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef1 99'"), "ok");
    wire.Write("msta?");
    wire.endpoint.Detached();
    wire.Drain();
    // The single reply is the earlier "ok"; the "msta?" reply pending at the detach is never
    // delivered.
    EXPECT_EQ(wire.replies.size(), 1u);
    wire.endpoint.Attached();
    // After Attached the instrument restarts, so its modules report that they are starting again.
    EXPECT_EQ(wire.Ask("msta?"), "0,0,0,2");
    // The working coefficient is back to 100, so the unstored 99 was lost in the restart.
    EXPECT_EQ(wire.instrument.Working(1, 1).coef[0], 100.0);
}

TEST(BusActions, PowerCycleKnobRestartsBeforeAnswering)
{
    InstrumentConfig config = QuietConfig();
    config.bootMs = 1500;
    WireHarness wire(config);
    wire.Advance(1500);
    // The instrument has finished booting when the fault fires, so the starting-up reply can only
    // come from the forced restart.
    wire.endpoint.Faults().Add("msta?", Trigger::Once(), Make(FaultKind::PowerCycle));
    EXPECT_EQ(wire.Ask("msta?"), "0,0,0,2");
}

TEST(Timing, RepliesComeAfterTheirLatency)
{
    EndpointOptions options;
    options.timing = TimingProfile::Realistic();
    WireHarness wire(QuietConfig(), options);
    wire.Write("pass1 'mem:store3'");
    // 159 is below 160, the shortest latency for 200 less 20 %; by 600 in total the reply has
    // come.
    wire.Advance(159);
    EXPECT_TRUE(wire.replies.empty()); // at least 200 ms less 20 %
    wire.Advance(441);
    EXPECT_EQ(wire.replies, std::vector<std::string>{"ok"});
}

TEST(Timing, CommandsAreAnsweredInArrivalOrder)
{
    // A command written after the program gave up on the previous one is answered after it: the late
    // reply reaches the next query.
    EndpointOptions options;
    options.timing = TimingProfile::Slow();
    WireHarness wire(QuietConfig(), options);
    // Holds the measurement reply 7100, longer than the program's 7000 wait before it gives up and
    // writes its next command.
    wire.endpoint.Faults().Add("meas1?", Trigger::Once(), [] {
        Fault f = Make(FaultKind::Delay);
        f.delayMs = 7100;
        return f;
    }());
    wire.Write("pass1 'meas1? 37'");
    wire.Advance(7000);
    EXPECT_TRUE(wire.replies.empty());
    wire.Write("cfg?");
    wire.Advance(300);
    ASSERT_EQ(wire.replies.size(), 1u);
    // The first reply to arrive is the late measurement, with three space-separated fields, not
    // the answer to "cfg?".
    EXPECT_EQ(Fields(wire.replies[0], ' ', false).size(), 3u);
    wire.Drain();
    ASSERT_EQ(wire.replies.size(), 2u);
    EXPECT_EQ(wire.replies[1], "1,2,3");
}

TEST(Timing, DroppingTheBacklogAnswersOnlyTheNewCommand)
{
    EndpointOptions options;
    options.timing = TimingProfile::Slow();
    // With dropBacklog, a command still waiting for its reply is discarded when a new command
    // arrives.
    options.dropBacklog = true;
    WireHarness wire(QuietConfig(), options);
    wire.Write("pass1 'meas1? 37'");
    wire.Write("cfg?");
    wire.Drain();
    EXPECT_EQ(wire.replies, std::vector<std::string>{"1,2,3"});
}

TEST(Timing, SlowProfileTakesTwoHundredMillisecondsPerMeasurement)
{
    EndpointOptions options;
    options.timing = TimingProfile::Slow();
    WireHarness wire(QuietConfig(), options);
    wire.Write("pass1 'meas1? 37'");
    // Under the Slow profile the reply is absent at 199 and present exactly at 200.
    wire.Advance(199);
    EXPECT_TRUE(wire.replies.empty());
    wire.Advance(1);
    EXPECT_EQ(wire.replies.size(), 1u);
}

} // namespace
} // namespace vrxsim::test
