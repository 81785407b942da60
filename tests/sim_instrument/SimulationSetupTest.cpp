// The setup file that describes another instrument and scene for the demonstration.

#include "WireHarness.h"

#include "instrument/SimulationSetup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vrxsim::test {
namespace {

// Reads one full setup text, checks a timing value, then queries the instrument built from it
// through the wire harness. This covers its identity, configuration, module pass-through and the
// measured values of two channels.
TEST(SimulationSetup, DescribesAnotherInstrumentAndScene)
{
    // Each line is one statement, and a '#' outside a quoted text starts a comment that runs to
    // the end of the line, as on the type 13 channel line.
    const char* text = R"(# a two-module instrument
serial VRX00200
build -
boot 0
noise 0
echo channel
timing slow
empty 3
module 4 kvli I0100 1.05
channel 4.2 type 1 coef 4 -50 20 150
sensor 4.2 type 1 coef 4 -50 20 150
truth 4.2 constant 100
channel 2.3 type 13 coef 0          # type T with a fixed 0 °C junction
sensor 2.3 type 13
truth 2.3 ramp 20 6
junction 2.3 constant 0
tcold 2.3 none
)";
    std::string error;
    // On failure the optional is empty and error holds the message; streaming it into the
    // assertion makes a failing run show which line was refused.
    const auto setup = ReadSimulationSetup(text, error);
    ASSERT_TRUE(setup.has_value()) << error;
    // The "timing slow" statement sets 200 ms as the smallest latency of measurement commands.
    EXPECT_EQ(setup->endpoint.timing.latency[static_cast<size_t>(CommandClass::Meas)].minMs, 200);

    // Only the instrument is handed over, so the endpoint runs with default options and no fault
    // plan.
    WireHarness wire(setup->instrument);
    // The serial in the identity reply comes from the setup's serial statement.
    EXPECT_EQ(wire.Ask("*idn?"), "NORVAD VRX,VRX00200,2.05");
    // A setup with no module statements answers "1,2,3" in the later tests, so this reply shows
    // the module statement taking effect.
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,4");
    // The module's identity reply is built from the fields of the module statement: kvli becomes
    // KVLI, then I0100 and 1.05.
    EXPECT_EQ(wire.Ask("pass4 '*idn?'"), "NORVAD,KVLI,I0100,1.05");
    EXPECT_EQ(wire.Ask("pass4 'mem:sens2:type?'"), "2,1");
    // With the constant truth of 100 and noise 0, the first field is exactly 100.0000.
    EXPECT_EQ(wire.Ask("pass4 'meas2? 37'"), "100.0000 16.000000 0");
    // Moves the clock one minute so the ramp on channel 2.3 has advanced; the following Ask drains
    // whatever becomes due after its own write.
    wire.Advance(60000);
    // Non-strict splitting on blanks, as the program reads measurement replies; the first of the
    // three fields is the value.
    const auto fields = Fields(wire.Ask("pass2 'meas3? 37'"), ' ', false);
    ASSERT_EQ(fields.size(), 3u);
    // 26 °C after a minute, less the lag of the ten-sample average over the last 0.9 s of the ramp.
    EXPECT_NEAR(std::stod(fields[0]), 26.0 - 0.045, 1e-3);
}

struct BadLine {
    const char* text;
    const char* error;
};

class SimulationSetupErrors : public ::testing::TestWithParam<BadLine> {};

INSTANTIATE_TEST_SUITE_P(
    Statements, SimulationSetupErrors,
    ::testing::Values(
        BadLine{"bogus 1", "line 1: unknown statement: bogus"},
        BadLine{"\n\nboot x", "line 3: expected an integer 0..3600000: x"}, BadLine{"boot", "line 1: missing value"},
        BadLine{"boot 1 2", "line 1: unexpected: 2"}, BadLine{"channel 4.1 type 18", "line 1: no module in slot 4"},
        BadLine{"channel 1.4 type 18", "line 1: not a channel (m.c): 1.4"},
        BadLine{"channel 1.1 type 23", "line 1: expected an integer 0..22: 23"},
        BadLine{"channel 3.1 type 4", "line 1: expected an integer 0..3: 4"},
        BadLine{"channel 1.1 coef 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15", "line 1: more than 14 coefficients"},
        BadLine{"channel 1.1 level -1", "line 1: the filter level must not be negative"},
        BadLine{"truth 1.1 sine 20 1 0", "line 1: the period must be positive"},
        BadLine{"truth 1.1 wobble 20", "line 1: unknown profile: wobble"},
        BadLine{"serial A:B", "line 1: identity texts hold no ',', ':' or quote"},
        BadLine{"module 5 kvlu X", "line 1: expected an integer 1..4: 5"},
        BadLine{"module 1 kvlx X", "line 1: expected kvlu or kvli: kvlx"},
        BadLine{"timing fast", "line 1: unknown timing: fast"}, BadLine{"tcold 1.2 4.1", "line 1: no module in slot 4"},
        BadLine{"output 5000", "line 1: expected an integer 0..4096: 5000"}, BadLine{"fault", "line 1: missing value"},
        BadLine{"fault wobble", "line 1: unknown fault: wobble"},
        BadLine{"fault \"silence\"", "line 1: unexpected: \"silence\""},
        BadLine{"fault replace 1,1", "line 1: expected a text in double quotes: 1,1"},
        BadLine{"fault replace \"x", "line 1: a text without its closing quote"},
        BadLine{"fault replace \"x\"y", "line 1: a blank must follow a text: y"},
        BadLine{"fault replace \"\\q\"", "line 1: unknown escape: \\q"},
        BadLine{"fault replace \"\\x4\"", "line 1: \\x needs two hex digits"},
        BadLine{"fault transform \"\" \"x\"", "line 1: nothing to transform: the first text is empty"},
        BadLine{"fault silence on msta?", "line 1: expected a text in double quotes: msta?"},
        BadLine{"fault silence on \"a\" on \"b\"", "line 1: given twice: on"},
        BadLine{"fault silence once first 3", "line 1: more than one trigger: first"},
        BadLine{"fault silence first 0", "line 1: expected an integer 1..1000000: 0"},
        BadLine{"fault silence probability 1.5", "line 1: expected a probability 0..1: 1.5"},
        BadLine{"fault silence probability nan", "line 1: not a number: nan"},
        BadLine{"fault silence delay 5", "line 1: unexpected: delay"},
        BadLine{"fault duplicate delay 1 delay 2", "line 1: given twice: delay"},
        BadLine{"fault split delay 5", "line 1: expected an integer 1..4096: delay"},
        BadLine{"fault unplug sideways", "line 1: expected before, during or after: sideways"},
        BadLine{"boot 0\n\nfault garbage 0", "line 3: expected an integer 1..4096: 0"}));

// Reading must fail with no setup at all, and the message must match the expected text character
// for character.
TEST_P(SimulationSetupErrors, NameTheLineAndTheProblem)
{
    std::string error;
    EXPECT_FALSE(ReadSimulationSetup(GetParam().text, error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

// A fault statement and the rule it adds to the fault plan.
struct FaultCase {
    // Parsed on its own as a complete setup text, so it yields exactly one rule.
    const char* statement;
    // Empty where the statement has no "on" clause.
    std::string pattern;
    // Always() where the statement names no trigger word.
    Trigger trigger;
    // Fields left out of the designated initializer are expected to equal the Fault defaults.
    Fault fault;
    // For a transform: what it makes of "1.5 2.5 0".
    std::string transformed = {};
};

// Lets gtest name a failing case by its statement text instead of printing the raw bytes of the
// struct.
void PrintTo(const FaultCase& c, std::ostream* os)
{
    *os << c.statement;
}

class FaultStatements : public ::testing::TestWithParam<FaultCase> {};

INSTANTIATE_TEST_SUITE_P(
    Knobs, FaultStatements,
    ::testing::Values(
        FaultCase{"fault silence", "", Trigger::Always(), {.kind = FaultKind::Silence}},
        FaultCase{"fault silence on \"msta?\" first 10", "msta?", Trigger::FirstN(10), {.kind = FaultKind::Silence}},
        FaultCase{"fault error", "", Trigger::Always(), {.kind = FaultKind::ErrorReply}},
        FaultCase{"fault error \"!E2 bad argument\" on \"pass1 'mem:sens1:coef\" once",
                  "pass1 'mem:sens1:coef",
                  Trigger::Once(),
                  {.kind = FaultKind::ErrorReply, .text = "!E2 bad argument"}},
        FaultCase{
            "fault refuse on \"mem:store\" every 2", "mem:store", Trigger::EveryNth(2), {.kind = FaultKind::Refuse}},
        FaultCase{"fault replace \"\" on \"cfg?\"", "cfg?", Trigger::Always(), {.kind = FaultKind::Replace}},
        FaultCase{"fault replace \"1000000\" on \"mem:log:cnt?\" probability 0.25",
                  "mem:log:cnt?",
                  Trigger::WithProbability(0.25),
                  {.kind = FaultKind::Replace, .text = "1000000"}},
        FaultCase{"fault replace \"a \\\"b\\\" \\\\ #c\" # a comment",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::Replace, .text = "a \"b\" \\ #c"}},
        FaultCase{"fault transform \" \" \",\" on \"meas\"",
                  "meas",
                  Trigger::Always(),
                  {.kind = FaultKind::Transform},
                  "1.5,2.5,0"},
        FaultCase{"fault transform \".5\" \"\"", "", Trigger::Always(), {.kind = FaultKind::Transform}, "1 2 0"},
        FaultCase{"fault garbage 3", "", Trigger::Always(), {.kind = FaultKind::Garbage, .count = 3}},
        FaultCase{"fault high-bytes 7", "", Trigger::Always(), {.kind = FaultKind::HighBytes, .count = 7}},
        FaultCase{"fault control 9 at 3", "", Trigger::Always(), {.kind = FaultKind::ControlByte, .count = 9, .at = 3}},
        FaultCase{"fault control 0", "", Trigger::Always(), {.kind = FaultKind::ControlByte}},
        FaultCase{"fault terminator lf", "", Trigger::Always(), {.kind = FaultKind::Terminator, .text = "\n"}},
        FaultCase{"fault terminator none", "", Trigger::Always(), {.kind = FaultKind::Terminator}},
        FaultCase{
            "fault terminator \"\\r\\r\\n\"", "", Trigger::Always(), {.kind = FaultKind::Terminator, .text = "\r\r\n"}},
        FaultCase{"fault trailing \"\\x00xyz\\xfF\"",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::TrailingBytes, .text = std::string("\0xyz\xff", 5)}},
        FaultCase{"fault split 3 5 delay 8000",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::Split, .cuts = {3, 5}, .delayMs = 8000}},
        FaultCase{"fault split 7", "", Trigger::Always(), {.kind = FaultKind::Split, .cuts = {7}}},
        FaultCase{"fault split-crlf delay 100", "", Trigger::Always(), {.kind = FaultKind::SplitCrLf, .delayMs = 100}},
        FaultCase{"fault short-reports", "", Trigger::Always(), {.kind = FaultKind::ShortReports}},
        FaultCase{
            "fault delay 7100 on \"msta?\"", "msta?", Trigger::Always(), {.kind = FaultKind::Delay, .delayMs = 7100}},
        FaultCase{"fault duplicate delay 20", "", Trigger::Always(), {.kind = FaultKind::Duplicate, .delayMs = 20}},
        FaultCase{"fault unsolicited \"0,0,0,0\" delay 3000",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::Unsolicited, .text = "0,0,0,0", .delayMs = 3000}},
        FaultCase{"fault unplug before", "", Trigger::Always(), {.kind = FaultKind::UnplugBefore}},
        FaultCase{"fault unplug during 12 replug 120000",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::UnplugDuring, .count = 12, .replugAfterMs = 120000}},
        FaultCase{"fault unplug after replug 660000",
                  "",
                  Trigger::Always(),
                  {.kind = FaultKind::UnplugAfter, .replugAfterMs = 660000}},
        FaultCase{"fault fail-writes 1 at 1 on \"mem:allcoef \"",
                  "mem:allcoef ",
                  Trigger::Always(),
                  {.kind = FaultKind::FailWrites, .count = 1, .at = 1}},
        FaultCase{"fault fail-writes 2", "", Trigger::Always(), {.kind = FaultKind::FailWrites, .count = 2}},
        FaultCase{
            "fault second-instrument once on \"*idn?\"", "*idn?", Trigger::Once(), {.kind = FaultKind::PlugSecond}},
        FaultCase{"fault power-cycle on \"msta?\" once", "msta?", Trigger::Once(), {.kind = FaultKind::PowerCycle}}));

// Compares field by field because the transform is a function object and cannot be compared. The
// transform is checked instead by applying it to "1.5 2.5 0".
TEST_P(FaultStatements, AddTheirRuleToTheFaultPlan)
{
    const FaultCase& c = GetParam();
    std::string error;
    const auto setup = ReadSimulationSetup(c.statement, error);
    ASSERT_TRUE(setup.has_value()) << error;
    // Each fault statement adds exactly one rule to the plan.
    ASSERT_EQ(setup->endpoint.faults.size(), 1u);
    const FaultRule& rule = setup->endpoint.faults[0];
    EXPECT_EQ(rule.pattern, c.pattern);
    EXPECT_EQ(rule.trigger.mode, c.trigger.mode);
    EXPECT_EQ(rule.trigger.n, c.trigger.n);
    EXPECT_EQ(rule.trigger.probability, c.trigger.probability);
    const Fault& f = rule.fault;
    EXPECT_EQ(f.kind, c.fault.kind);
    EXPECT_EQ(f.text, c.fault.text);
    EXPECT_EQ(f.cuts, c.fault.cuts);
    EXPECT_EQ(f.delayMs, c.fault.delayMs);
    EXPECT_EQ(f.count, c.fault.count);
    EXPECT_EQ(f.at, c.fault.at);
    EXPECT_EQ(f.replugAfterMs, c.fault.replugAfterMs);
    // Only the transform cases give an expected result, so every other kind must leave the
    // transform unset.
    ASSERT_EQ(static_cast<bool>(f.transform), !c.transformed.empty());
    if (f.transform) {
        EXPECT_EQ(f.transform("1.5 2.5 0"), c.transformed);
    }
}

// The fault statements of a file, through the instrument's wire: each knob on its commands, in the
// order written, when its trigger says.
TEST(SimulationSetup, FaultStatementsActOnTheWire)
{
    // Four rules, each limited to its own command pattern with a different trigger, so they cannot
    // interfere with one another.
    const char* text = R"(boot 0
noise 0
fault split 3 on "msta?" once
fault silence on "cfg?" first 2
fault transform "," ";" on "pass1 '*idn?'" every 2
fault unplug during 4 replug 120000 on "tcold12?" once
)";
    std::string error;
    const auto setup = ReadSimulationSetup(text, error);
    ASSERT_TRUE(setup.has_value()) << error;
    // This time the endpoint options carry the parsed fault plan.
    WireHarness wire(setup->instrument, setup->endpoint);

    // Each piece in a report of its own, ended by the report's zero padding.
    wire.Ask("msta?");
    // "split 3" cuts the reply "1,1,1,2" after three bytes, giving "1,1" and ",1,2" in two
    // separate input reports.
    EXPECT_EQ(wire.replies, (std::vector<std::string>{"1,1", ",1,2"}));
    EXPECT_EQ(wire.inputReports.size(), 2u);
    // The "once" trigger is spent, so the second msta? reply arrives whole in a single third
    // report.
    EXPECT_EQ(wire.Ask("msta?"), "1,1,1,2");
    EXPECT_EQ(wire.inputReports.size(), 3u);

    // "first 2": the first two cfg? commands get no reply, so Ask returns an empty string, and the
    // third is answered normally.
    EXPECT_EQ(wire.Ask("cfg?"), "");
    EXPECT_EQ(wire.Ask("cfg?"), "");
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");

    // "every 2" applies the transform only to the second command of each pair, turning ',' into
    // ';'.
    EXPECT_EQ(wire.Ask("pass1 '*idn?'"), "NORVAD,KVLU,U0451,1.12");
    EXPECT_EQ(wire.Ask("pass1 '*idn?'"), "NORVAD;KVLU;U0451;1.12");
    EXPECT_EQ(wire.Ask("pass1 '*idn?'"), "NORVAD,KVLU,U0451,1.12");

    // "unplug during 4" lets only four bytes of the reply through before the unplug.
    const std::string tcold = wire.Ask("tcold12?");
    EXPECT_EQ(tcold.size(), 4u);
    // Ask's Drain moved the clock past the scheduled replug, so both bus events are present and
    // exactly 120000 ms apart.
    ASSERT_EQ(wire.busEvents.size(), 2u);
    EXPECT_EQ(wire.busEvents[0].kind, EndpointEvent::Kind::Unplug);
    EXPECT_EQ(wire.busEvents[1].kind, EndpointEvent::Kind::Replug);
    EXPECT_EQ(wire.busEvents[1].atMs - wire.busEvents[0].atMs, 120000);
}

// What a transform makes of a reply: every match left to right, the replacement never searched again.
struct TransformCase {
    // Text searched for in the reply.
    const char* from;
    // Text written in place of each match.
    const char* to;
    const char* reply;
    const char* transformed;
};

class Transforms : public ::testing::TestWithParam<TransformCase> {};

// Cases like "aa" to "a" on "aaaaa" match at positions 0 and 2 and leave the last 'a', giving
// "aaa". "ab" to "b" on "aab" gives "ab", because the result is not searched again. "1" to "11"
// shows that a replacement containing the pattern does not grow without end.
INSTANTIATE_TEST_SUITE_P(
    Knobs, Transforms,
    ::testing::Values(TransformCase{" ", ",", "1.5 2.5 0", "1.5,2.5,0"}, TransformCase{".5", "", "1.5 2.5 0", "1 2 0"},
                      TransformCase{",", ";;", "NORVAD,KVLU,U0451,1.12", "NORVAD;;KVLU;;U0451;;1.12"},
                      TransformCase{"1", "11", "1,1,1,2", "11,11,11,2"}, TransformCase{"aa", "a", "aaaaa", "aaa"},
                      TransformCase{"ab", "b", "aab", "ab"}, TransformCase{"x", "y", "1,1,1,2", "1,1,1,2"}));

TEST_P(Transforms, ReplaceEveryMatchOnce)
{
    const TransformCase& c = GetParam();
    std::string error;
    // None of the cases contain quotes or backslashes, so from and to are put between quotes
    // without escaping.
    const auto setup = ReadSimulationSetup(std::string("fault transform \"") + c.from + "\" \"" + c.to + "\"", error);
    ASSERT_TRUE(setup.has_value()) << error;
    // at(0) fails loudly instead of reading past an empty plan.
    EXPECT_EQ(setup->endpoint.faults.at(0).fault.transform(c.reply), c.transformed);
}

// Knobs stacked on one command: whatever they would make of the reply, it is cut at the longest a
// faulty reply may be, and the answer, copies included, stays within what one answer may send.
struct StackCase {
    const char* name;
    // How many times the statement is repeated.
    int times;
    const char* statement;          // written `times` over
    // Null when no widening precedes the statement.
    const char* widening = nullptr; // written three times first
};

void PrintTo(const StackCase& c, std::ostream* os)
{
    *os << c.name;
}

class StackedKnobs : public ::testing::TestWithParam<StackCase> {};

// Replaces every '1' with a long run of '1's. Stacked three times, this multiplies the length of
// "1,1,1,2" far beyond any bound.
const char* const TimesSixtyFour =
    "fault transform \"1\" \"1111111111111111111111111111111111111111111111111111111111111111\"";

// The lambda names each case by its name field. The cases cover transforms whose growth
// multiplies, forty garbage knobs of 4096 bytes each, and a thousand duplicates of an already
// widened reply.
INSTANTIATE_TEST_SUITE_P(
    Knobs, StackedKnobs,
    ::testing::Values(StackCase{"ThreeWideningTransforms", 3, TimesSixtyFour},
                      StackCase{"FortyWideningTransforms", 40, "fault transform \"1\" \"1111111111\""},
                      StackCase{"GarbageOfFortyKnobs", 40, "fault garbage 4096"},
                      StackCase{"ThousandCopiesOfTheLongestReply", 1000, "fault duplicate", TimesSixtyFour}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds "boot 0" and "noise 0", then the widening three times and the statement `times` times,
// every rule limited to msta?.
TEST_P(StackedKnobs, KeepTheReplyBounded)
{
    const StackCase& c = GetParam();
    const std::string onModuleStates = " on \"msta?\"\n";
    std::string text = "boot 0\nnoise 0\n";
    for (int n = 0; c.widening && n < 3; ++n)
        text += c.widening + onModuleStates;
    for (int n = 0; n < c.times; ++n)
        text += c.statement + onModuleStates;
    std::string error;
    const auto setup = ReadSimulationSetup(text, error);
    ASSERT_TRUE(setup.has_value()) << error;
    WireHarness wire(setup->instrument, setup->endpoint);
    // Uses Write instead of Ask because several replies may arrive, and all of them are checked.
    wire.Write("msta?");
    // A very large step limit so every copy and every delayed piece is taken before counting.
    wire.Drain(1000000);

    ASSERT_FALSE(wire.replies.empty());
    size_t sent = 0;
    for (const std::string& reply : wire.replies) {
        // Each single reply must stay within the cap for faulty replies.
        EXPECT_LE(reply.size(), kMaxFaultyReplyBytes);
        sent += reply.size();
    }
    // The total across all replies, copies included, must stay within one answer's cap.
    EXPECT_LE(sent, InstrumentEndpoint::kMaxAnswerBytes);
    // The other commands are answered as always.
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

// The choices of a trigger with a probability follow the seed: the same seed, the same faults.
TEST(SimulationSetup, FaultProbabilityFollowsTheSeed)
{
    // Builds a setup with the given seed and a 0.3 probability of an error on cfg?, then records
    // for 200 asks whether each reply differed from the normal one.
    const auto errors = [](const char* seed) {
        std::string error;
        const auto setup = ReadSimulationSetup(
            std::string("boot 0\nseed ") + seed + "\nfault error on \"cfg?\" probability 0.3\n", error);
        EXPECT_TRUE(setup.has_value()) << error;
        WireHarness wire(setup->instrument, setup->endpoint);
        std::vector<bool> refused;
        for (int i = 0; i < 200; ++i)
            refused.push_back(wire.Ask("cfg?") != "1,2,3");
        return refused;
    };
    const std::vector<bool> first = errors("5");
    const auto count = std::count(first.begin(), first.end(), true);
    // At 0.3 about 60 of 200 asks are expected to fail, and the bounds 30..90 leave room around
    // that.
    EXPECT_GT(count, 30);
    EXPECT_LT(count, 90);
    // Same seed, identical sequence of failures; a different seed, a different sequence.
    EXPECT_EQ(errors("5"), first);
    EXPECT_NE(errors("6"), first);
}

TEST(SimulationSetup, FileNamedByTheEnvironmentChangesTheDemonstration)
{
    const std::string path = ::testing::TempDir() + "vrx-sim-setup.txt";
    // The file holds only a serial statement, so everything else keeps the demonstration's values,
    // as the next three checks show.
    std::ofstream(path) << "serial VRX00999\n";
    ::setenv("VRX_SIM_CONFIG", path.c_str(), 1);
    std::string error;
    const auto setup = LoadSimulationSetup(error);
    ::unsetenv("VRX_SIM_CONFIG");
    ASSERT_TRUE(setup.has_value()) << error;
    EXPECT_EQ(setup->instrument.serial, "VRX00999");
    EXPECT_EQ(setup->endpoint.timing.latency[static_cast<size_t>(CommandClass::Store)].minMs, 200);
    EXPECT_TRUE(setup->instrument.moduleSlots[0].has_value());

    ::setenv("VRX_SIM_CONFIG", (path + ".missing").c_str(), 1);
    EXPECT_FALSE(LoadSimulationSetup(error).has_value());
    ::unsetenv("VRX_SIM_CONFIG");
    // A path that cannot be opened is reported as the path followed by ": cannot be read".
    EXPECT_EQ(error, path + ".missing: cannot be read");
}

// A path that names no regular file is refused before it is opened: a pipe without a writer would hold
// the program before its window appears, a device or a folder would read as no statement at all (or, as
// /dev/zero, take memory without end). A file longer than any setup is not read either.
TEST(SimulationSetup, FileNamedByTheEnvironmentMustBeARegularFile)
{
    std::string folder = ::testing::TempDir() + "vrx-sim-setup-XXXXXX";
    // mkdtemp replaces the XXXXXX in place, which the string's writable data() allows.
    ASSERT_NE(::mkdtemp(folder.data()), nullptr);
    const std::string fifo = folder + "/setup.fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = folder + "/zero";
    // A link to /dev/zero, refused as a device, shows that the check follows links.
    ASSERT_EQ(::symlink("/dev/zero", zero.c_str()), 0);
    const std::string large = folder + "/large";
    // One byte more than the 1048576-byte limit.
    std::ofstream(large) << std::string((1 << 20) + 1, '#');
    const struct {
        std::string path;
        const char* refusal;
    } cases[] = {
        {fifo, "it is a pipe, not a file"},         {"/dev/null", "it is a device, not a file"},
        {zero, "it is a device, not a file"},       {folder, "it is a folder, not a file"},
        {large, "it is longer than 1048576 bytes"},
    };
    for (const auto& c : cases) {
        ::setenv("VRX_SIM_CONFIG", c.path.c_str(), 1);
        std::string error;
        // Loads on another thread so that an open that blocks on the pipe cannot hang the test,
        // only fail it after 10 s.
        auto load = std::async(std::launch::async, [&] { return LoadSimulationSetup(error).has_value(); });
        if (load.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
            ADD_FAILURE() << c.path << ": still waiting to open it";
            // A writer that comes and goes lets the waiting open go on.
            ::close(::open(fifo.c_str(), O_WRONLY | O_NONBLOCK));
        }
        // get() waits for the thread to finish, which the open from the timeout branch makes
        // possible.
        EXPECT_FALSE(load.get()) << c.path;
        EXPECT_EQ(error, c.path + ": cannot be read: " + c.refusal);
    }
    ::unsetenv("VRX_SIM_CONFIG");
    // The files are removed first because rmdir only removes an empty folder.
    for (const std::string& file : {fifo, zero, large})
        ::unlink(file.c_str());
    ::rmdir(folder.c_str());
}

} // namespace
} // namespace vrxsim::test
