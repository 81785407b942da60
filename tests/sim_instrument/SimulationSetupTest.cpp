// The setup file that describes another instrument and scene for the demonstration.

#include "WireHarness.h"

#include "instrument/SimulationSetup.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

namespace vrxsim::test {
namespace {

TEST(SimulationSetup, DescribesAnotherInstrumentAndScene)
{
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
    const auto setup = ReadSimulationSetup(text, error);
    ASSERT_TRUE(setup.has_value()) << error;
    EXPECT_EQ(setup->endpoint.timing.latency[static_cast<size_t>(CommandClass::Meas)].minMs, 200);

    WireHarness wire(setup->instrument);
    EXPECT_EQ(wire.Ask("*idn?"), "NORVAD VRX,VRX00200,2.05");
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,4");
    EXPECT_EQ(wire.Ask("pass4 '*idn?'"), "NORVAD,KVLI,I0100,1.05");
    EXPECT_EQ(wire.Ask("pass4 'mem:sens2:type?'"), "2,1");
    EXPECT_EQ(wire.Ask("pass4 'meas2? 37'"), "100.0000 16.000000 0");
    wire.Advance(60000);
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
    ::testing::Values(BadLine{"bogus 1", "line 1: unknown statement: bogus"},
                      BadLine{"\n\nboot x", "line 3: expected an integer 0..3600000: x"},
                      BadLine{"boot", "line 1: missing value"}, BadLine{"boot 1 2", "line 1: unexpected: 2"},
                      BadLine{"channel 4.1 type 18", "line 1: no module in slot 4"},
                      BadLine{"channel 1.4 type 18", "line 1: not a channel (m.c): 1.4"},
                      BadLine{"channel 1.1 type 23", "line 1: expected an integer 0..22: 23"},
                      BadLine{"channel 3.1 type 4", "line 1: expected an integer 0..3: 4"},
                      BadLine{"channel 1.1 coef 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15",
                              "line 1: more than 14 coefficients"},
                      BadLine{"channel 1.1 level -1", "line 1: the filter level must not be negative"},
                      BadLine{"truth 1.1 sine 20 1 0", "line 1: the period must be positive"},
                      BadLine{"truth 1.1 wobble 20", "line 1: unknown profile: wobble"},
                      BadLine{"serial A:B", "line 1: identity texts hold no ',', ':' or quote"},
                      BadLine{"module 5 kvlu X", "line 1: expected an integer 1..4: 5"},
                      BadLine{"module 1 kvlx X", "line 1: expected kvlu or kvli: kvlx"},
                      BadLine{"timing fast", "line 1: unknown timing: fast"},
                      BadLine{"tcold 1.2 4.1", "line 1: no module in slot 4"}));

TEST_P(SimulationSetupErrors, NameTheLineAndTheProblem)
{
    std::string error;
    EXPECT_FALSE(ReadSimulationSetup(GetParam().text, error).has_value());
    EXPECT_EQ(error, GetParam().error);
}

TEST(SimulationSetup, FileNamedByTheEnvironmentChangesTheDemonstration)
{
    const std::string path = ::testing::TempDir() + "vrx-sim-setup.txt";
    std::ofstream(path) << "serial VRX00999\n";
    ::setenv("VRX_SIM_CONFIG", path.c_str(), 1);
    std::string error;
    const auto setup = LoadSimulationSetup(error);
    ::unsetenv("VRX_SIM_CONFIG");
    ASSERT_TRUE(setup.has_value()) << error;
    EXPECT_EQ(setup->instrument.serial, "VRX00999");
    EXPECT_EQ(setup->endpoint.timing.latency[static_cast<size_t>(CommandClass::Store)].minMs, 200);
    EXPECT_TRUE(setup->instrument.slots[0].has_value());

    ::setenv("VRX_SIM_CONFIG", (path + ".missing").c_str(), 1);
    EXPECT_FALSE(LoadSimulationSetup(error).has_value());
    ::unsetenv("VRX_SIM_CONFIG");
    EXPECT_EQ(error, path + ".missing: cannot be read");
}

} // namespace
} // namespace vrxsim::test
