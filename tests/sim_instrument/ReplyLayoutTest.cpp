// Every command's reply, cut as the program's handler cuts it, gives the fields the handler reads.

#include "WireHarness.h"

#include "base/LocaleFormats.h"
#include "protocol/Helper.h"

#include <gtest/gtest.h>

#include <QString>

#include <cmath>
#include <map>

namespace vrxsim::test {
namespace {

// One row of the layout table: the command sent, how its reply is split (delimiter and the strict
// flag handed to Fields), and only the field positions the handler reads, so fields that are not
// listed are never checked.
struct LayoutCase {
    const char* command;
    char delimiter;
    bool strict;
    // Keyed by index, so a row can skip positions (the identity rows start at 1); the test walks
    // the map in ascending index order.
    std::map<size_t, std::string> fields; // field index -> value the handler reads
};

// Prints only the command, so a failing case is named by the command it sent instead of by a byte
// dump of the whole struct.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.command;
}

// Each test gets a (layout, echo style) pair, so every layout runs once for each echo style: the
// 19 rows below give 38 tests.
class ReplyLayout : public ::testing::TestWithParam<std::tuple<LayoutCase, EchoStyle>> {};

// Expected fields assume the instrument built from QuietConfig(); the same query sent with pass1
// and pass3 gets different answers, so each module is checked on its own.
const LayoutCase kLayouts[] = {
    {"msta?", ',', false, {{0, "1"}, {1, "1"}, {2, "1"}, {3, "2"}}},
    {"cfg?", ',', false, {{0, "1"}, {1, "2"}, {2, "3"}}},
    {"*idn?", ',', true, {{1, "VRX00123"}, {2, "2.05"}, {3, "2024-01-15"}}},
    {"pass1 '*idn?'", ',', true, {{1, "KVLU"}, {2, "U0451"}, {3, "1.12"}}},
    {"pass3 '*idn?'", ',', true, {{1, "KVLI"}, {2, "I0088"}, {3, "1.03"}}},
    {"pass1 'sens1:func?'", ',', false, {{1, "R1"}}},
    {"pass1 'sens3:func?'", ',', false, {{1, "R2"}}},
    {"pass1 'sens2:func?'", ',', false, {{1, "V"}}},
    {"pass1 'mem:sens1:type?'", ',', false, {{1, "18"}}},
    {"pass3 'mem:sens2:type?'", ',', false, {{1, "3"}}},
    {"pass1 'sens1:filter:level?'", ',', false, {{1, "0.050"}}},
    {"pass1 'sens1:filter:size?'", ',', false, {{1, "10"}}},
    {"pass1 'mem:sens1:coef1?'", ',', false, {{1, "100"}}},
    {"pass1 'mem:sens1:coef2?'", ',', false, {{1, "0.0039083"}}},
    {"pass1 'mem:sens1:coef3?'", ',', false, {{1, "-5.775E-07"}}},
    {"pass1 'mem:sens1:coef14?'", ',', false, {{1, "0"}}},
    {"pass3 'mem:sens1:coef3?'", ',', false, {{1, "20"}}},
    {"tcold12?", ',', false, {{1, "1"}, {2, "1"}}},
    {"tcold11?", ',', false, {{1, "0"}, {2, "0"}}},
};

// Combine forms the cross product of kLayouts and both echo styles, so each layout has to hold
// whether the instrument echoes a path or a channel.
INSTANTIATE_TEST_SUITE_P(Commands, ReplyLayout,
                         ::testing::Combine(::testing::ValuesIn(kLayouts),
                                            ::testing::Values(EchoStyle::Path, EchoStyle::Channel)));

TEST_P(ReplyLayout, HandlerReadsTheExpectedFields)
{
    const auto& [layout, echo] = GetParam();
    InstrumentConfig config = QuietConfig();
    // Only the echo style differs from QuietConfig, so two runs of one layout can differ only
    // because of it.
    config.echo = echo;
    WireHarness wire(config);
    const std::string reply = wire.Ask(layout.command);
    // Asserting first keeps reply[0] below from reading an empty string.
    ASSERT_FALSE(reply.empty());
    // A leading '!' marks an error reply (see the table of command replies), which has no fields
    // worth comparing.
    EXPECT_NE(reply[0], '!') << reply;
    // Same splitter, delimiter and strictness as the handler, so each index means what the handler
    // sees.
    const auto fields = Fields(reply, layout.delimiter, layout.strict);
    for (const auto& [index, value] : layout.fields) {
        // Checked before indexing, so a short reply fails the test instead of reading past the
        // vector.
        ASSERT_LT(index, fields.size()) << reply;
        EXPECT_EQ(fields[index], value) << reply;
    }
}

// With buildDate cleared, a strict split of the identity reply gives three fields, one fewer than
// the index 3 the layout table reads.
TEST(ReplyLayout, InstrumentIdentityWithoutBuildDateHasThreeFields)
{
    InstrumentConfig config = QuietConfig();
    config.buildDate.clear();
    WireHarness wire(config);
    EXPECT_EQ(Fields(wire.Ask("*idn?"), ',', true).size(), 3u);
}

// The measurement handler: three blank-separated fields, temperature and reading as numbers, the status
// an integer.
struct MeasCase {
    const char* command;
    // Any comparison with NaN is false, so the test branches on isnan for these rows instead of
    // using EXPECT_NEAR.
    double temperature; // NaN: the reply carries no temperature
    double reading;
    int status;
    // Absolute tolerance for the temperature; the reading check widens it tenfold and never goes
    // below 1e-6.
    double tolerance;
};

class MeasLayout : public ::testing::TestWithParam<MeasCase> {};

// Last row's reading is worked out in place: 20 × 0.25 = 5, 5 / 1.25 = 4, 4 + 4 = 8. The row with
// status 1 expects INFINITY with tolerance 0.
INSTANTIATE_TEST_SUITE_P(
    DemoChannels, MeasLayout,
    ::testing::Values(MeasCase{"pass1 'meas3? 37'", 25.0, 9999.854, 0, 1e-3}, // NTC at 25 °C
                      MeasCase{"pass2 'meas1? 37'", 1000.0, 9.5871, 0, 1e-3}, // type S in an ice bath
                      MeasCase{"pass2 'meas3? 37'", NAN, INFINITY, 1, 0},     // nothing connected
                      MeasCase{"pass3 'meas2? 37'", 70.71, 12.0, 0, 1e-3},    // square-root transmitter
                      MeasCase{"pass3 'meas3? 37'", NAN, 20.0 * 0.25 / 1.25 + 4.0, 0, 1e-6}));

TEST_P(MeasLayout, ThreeFieldsAsTheHandlerReadsThem)
{
    const MeasCase c = GetParam();
    WireHarness wire;
    const std::string reply = wire.Ask(c.command);
    const auto fields = Fields(reply, ' ', false);
    // Asserting the count keeps fields[0..2] below in range.
    ASSERT_EQ(fields.size(), 3u) << reply;
    // Parsed with the program's StrToDouble in PointFormat, so the test reads the numbers as the
    // program would.
    const double t = StrToDouble(QString::fromStdString(fields[0]), PointFormat);
    const double x = StrToDouble(QString::fromStdString(fields[1]), PointFormat);
    // Compared as text, so "0" matches but "00" or "0.0" would not.
    EXPECT_EQ(fields[2], std::to_string(c.status)) << reply;
    if (std::isnan(c.temperature))
        EXPECT_TRUE(std::isnan(t)) << reply;
    else
        EXPECT_NEAR(t, c.temperature, c.tolerance) << reply;
    // An infinite expected reading cannot go through EXPECT_NEAR, because inf − inf is NaN and
    // would fail, so status 1 checks isinf instead.
    if (c.status == 1) {
        EXPECT_TRUE(std::isinf(x)) << reply;
    } else {
        // Reading tolerance is 10 × max(tolerance, 1e-6): 1e-2 for the 1e-3 rows and 1e-5 for the
        // 1e-6 row.
        EXPECT_NEAR(x, c.reading, std::max(c.tolerance, 1e-6) * 10) << reply;
    }
}

// Setters answer "ok"; wrong commands and arguments a "!" error (status 2), never a text that contains
// "ok".
struct RefusalCase {
    const char* command;
    const char* reply;
};

class CommandReplies : public ::testing::TestWithParam<RefusalCase> {};

// Despite the struct name, the table mixes accepted setters ("ok"), computed results and refusals,
// and each row compares the whole reply. "100,05" is refused by default (compare the lenient test
// below), upper-case "MSTA?" and an unclosed quote count as unknown commands, and filter sizes 0
// and 101 are both refused.
INSTANTIATE_TEST_SUITE_P(
    SettersAndErrors, CommandReplies,
    ::testing::Values(
        RefusalCase{"pass1 'sens1:filter:size 12'", "ok"}, RefusalCase{"pass1 'sens1:func R1'", "ok"},
        RefusalCase{"pass1 'sens1:filter:level 0.1'", "ok"}, RefusalCase{"pass1 'mem:sens1:type 18'", "ok"},
        RefusalCase{"pass1 'mem:sens1:coef14 1e-3'", "ok"}, RefusalCase{"pass1 'mem:store3'", "ok"},
        RefusalCase{"tcold43 0,0", "!E3 no module"}, RefusalCase{"tcold23 1,1", "ok"}, RefusalCase{"updc", "ok"},
        RefusalCase{"pass1 'sens1:filter:size 0'", "!E2 bad argument"},
        RefusalCase{"pass1 'sens1:filter:size 101'", "!E2 bad argument"},
        RefusalCase{"pass1 'sens1:filter:level -1'", "!E2 bad argument"},
        RefusalCase{"pass1 'sens1:func X'", "!E2 bad argument"},
        RefusalCase{"pass1 'mem:sens1:type 23'", "!E2 bad argument"},
        RefusalCase{"pass3 'mem:sens1:type 4'", "!E2 bad argument"},
        RefusalCase{"pass3 'mem:sens1:coef5 1'", "!E2 bad argument"},
        RefusalCase{"pass1 'mem:sens1:coef15?'", "!E2 bad argument"},
        RefusalCase{"pass1 'mem:sens1:coef1 100,05'", "!E2 bad argument"},
        RefusalCase{"pass1 'mem:store8'", "!E2 bad argument"}, RefusalCase{"tcold12 1,2", "!E2 bad argument"},
        RefusalCase{"tcold12 4,1", "!E2 bad argument"}, RefusalCase{"tcold12 1", "!E2 bad argument"},
        RefusalCase{"pass1 'mem:log:at 3'", "!E2 bad argument"}, RefusalCase{"pass4 '*idn?'", "!E3 no module"},
        RefusalCase{"pass1 'bogus'", "!E1 unknown command"}, RefusalCase{"pass1 '*idn?", "!E1 unknown command"},
        RefusalCase{"bogus", "!E1 unknown command"}, RefusalCase{"MSTA?", "!E1 unknown command"},
        RefusalCase{"pass3 'sens1:func?'", "!E1 unknown command"},
        RefusalCase{"pass1 'meas4? 37'", "!E1 unknown command"},
        RefusalCase{"pass3 'tc:calcemf 7,100'", "!E1 unknown command"},
        RefusalCase{"pass1 'tc:calctemp 7,20.5,4.096'", "119.8635"}, RefusalCase{"pass1 'tc:calcemf 7,100'", "4.0962"},
        RefusalCase{"pass1 'tc:calcemf 12,1000'", "9.5871"},
        RefusalCase{"pass1 'tc:calctemp 7,20.5'", "!E2 bad argument"},
        RefusalCase{"pass1 'tc:calctemp 16,20,1'", "!E2 bad argument"},
        RefusalCase{"pass1 'tc:calctemp 1,20,1'", "!E5 not supported"},
        RefusalCase{"pass1 'tc:calctemp 7,20,90'", "!E2 out of range"},
        RefusalCase{"pass1 'rtd:kvd 100, 0.0039083, -5.775E-7, -4.183E-12, 138.5055'", "100.0000"},
        RefusalCase{"pass1 'rtd:its 25.5, 0, 0, 0, 0, 3.3760086, 0, 86.0882193'", "660.3230"},
        RefusalCase{"pass1 'rtd:poly 1, 2, 0, 0, 0, 3'", "7.0000"},
        RefusalCase{"pass1 'rtd:kvd 100, 0.0039083, -5.775E-7, 138.5055'", "!E2 bad argument"},
        RefusalCase{"pass1 'rtd:kvd 100, 0.0039083, -5.775E-7, -4.183E-12, 500'", "!E2 out of range"},
        RefusalCase{"pass1 'rtd:cvd 1, 2'", "!E1 unknown command"}));

// Every row gets a fresh WireHarness, so setters from earlier rows leave no state behind.
TEST_P(CommandReplies, AnswerAsExpected)
{
    const RefusalCase c = GetParam();
    WireHarness wire;
    EXPECT_EQ(wire.Ask(c.command), c.reply);
}

TEST(CommandReplies, CalcTempAndCalcEmfAreInverse)
{
    WireHarness wire;
    const double t = std::stod(wire.Ask("pass2 'tc:calctemp 7,20.5,4.096'"));
    const double emfT = std::stod(wire.Ask("pass2 'tc:calcemf 7," + std::to_string(t) + "'"));
    const double emfJunction = std::stod(wire.Ask("pass2 'tc:calcemf 7,20.5'"));
    EXPECT_NEAR(emfT - emfJunction, 4.096, 2e-4);
}

// With lenientNumbers the decimal comma ends the number, so "100,05" is accepted and stored as
// 100.0 and the ",05" is dropped.
TEST(CommandReplies, LenientInstrumentReadsADecimalCommaLikeAtof)
{
    InstrumentConfig config = QuietConfig();
    config.lenientNumbers = true;
    WireHarness wire(config);
    EXPECT_EQ(wire.Ask("pass1 'mem:sens1:coef1 100,05'"), "ok");
    EXPECT_EQ(wire.instrument.Working(1, 1).coef[0], 100.0);
}

// With measNeeds37 the argument 36 is refused, while 37 still gives the three-field measurement
// reply.
TEST(CommandReplies, MeasCanInsistOnThirtySeven)
{
    InstrumentConfig config = QuietConfig();
    config.measNeeds37 = true;
    WireHarness wire(config);
    EXPECT_EQ(wire.Ask("pass1 'meas1? 36'"), "!E2 bad argument");
    EXPECT_EQ(Fields(wire.Ask("pass1 'meas1? 37'"), ' ', false).size(), 3u);
}

} // namespace
} // namespace vrxsim::test
