// Channel settings: working and stored copies, their effect on measurements, the cold-junction map,
// the calibration log and the coefficient dump.

#include "WireHarness.h"

#include "instrument/MeasurementStatus.h"
#include "instrument/SensorTypes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vrxsim::test {
namespace {

// Status −1 marks a reply that did not split into three fields, and both numbers are then NaN.
struct Meas {
    double temperature;
    double reading;
    int status;
};

// Builds "pass<module> 'meas<channel>? 37'"; std::stod and std::stoi throw on a field that is not
// a number, which fails the test.
Meas Measure(WireHarness& wire, int module, int channel)
{
    const auto fields =
        Fields(wire.Ask("pass" + std::to_string(module) + " 'meas" + std::to_string(channel) + "? 37'"), ' ', false);
    if (fields.size() != 3)
        return {NAN, NAN, -1};
    return {std::stod(fields[0]), std::stod(fields[1]), std::stoi(fields[2])};
}

// Two phases: unstored working changes to coef1 and filter size are lost on PowerCycle; after
// mem:store3 the coefficient survives, and stored equals working.
TEST(StoredSettings, PowerCycleRevertsWhatWasNotStored)
{
    WireHarness wire;
    ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef1 100.5'"), "ok");
    ASSERT_EQ(wire.Ask("pass1 'sens1:filter:size 20'"), "ok");
    EXPECT_EQ(Fields(wire.Ask("pass1 'mem:sens1:coef1?'"), ',', false)[1], "100.5");
    wire.instrument.PowerCycle();
    EXPECT_EQ(Fields(wire.Ask("pass1 'mem:sens1:coef1?'"), ',', false)[1], "100");
    // Filter size is read straight from the working copy, which is back at 10 after the power
    // cycle.
    EXPECT_EQ(wire.instrument.Working(1, 1).filterSize, 10);

    ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef1 100.5'"), "ok");
    ASSERT_EQ(wire.Ask("pass1 'mem:store3'"), "ok");
    wire.instrument.PowerCycle();
    EXPECT_EQ(Fields(wire.Ask("pass1 'mem:sens1:coef1?'"), ',', false)[1], "100.5");
    EXPECT_EQ(wire.instrument.Stored(1, 1), wire.instrument.Working(1, 1));
}

// With bootMs 1500, every module reports state 0 and pass commands are refused until the clock has
// moved 1500 ms; the fourth msta field stays 2 throughout. SetModuleFault(2) turns the second
// field to 3, and a power cycle starts the wait again.
TEST(StoredSettings, ModulesAnswerStateZeroWhileStartingUp)
{
    InstrumentConfig config = QuietConfig();
    config.bootMs = 1500;
    WireHarness wire(config);
    EXPECT_EQ(wire.Ask("msta?"), "0,0,0,2");
    EXPECT_EQ(wire.Ask("pass1 '*idn?'"), "!E3 module not ready");
    wire.Advance(1500);
    EXPECT_EQ(wire.Ask("msta?"), "1,1,1,2");
    wire.instrument.SetModuleFault(2, true);
    EXPECT_EQ(wire.Ask("msta?"), "1,3,1,2");
    wire.instrument.PowerCycle();
    EXPECT_EQ(wire.Ask("msta?"), "0,0,0,2");
}

// Only coefficients change, so the raw reading must be exactly equal before and after while the
// temperature moves to 22 within 1e-4.
TEST(Measurement, WrittenCoefficientsChangeTheTemperature)
{
    // I.1 is a Pt100 whose true coefficients differ from the nominal ones the module holds.
    WireHarness wire;
    const Meas before = Measure(wire, 1, 1);
    EXPECT_GT(std::fabs(before.temperature - 22.0), 0.01);
    ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef1 100.0123'"), "ok");
    ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef2 3.9087E-3'"), "ok");
    const Meas after = Measure(wire, 1, 1);
    EXPECT_NEAR(after.temperature, 22.0, 1e-4);
    EXPECT_EQ(after.reading, before.reading);
}

// Writes a0 = −250, a1 = 2.5 and a2..a4 = 0, then checks the temperature against the reading in
// the same reply, e.g. a reading of 110 must give 25.
TEST(Measurement, PolynomialSwitchReadsCoefficientsAsA0ToA4)
{
    // Assumption: coefficient 6 = 1 selects T = a0 + a1 R + ... (what the polynomial hand-over writes).
    WireHarness wire;
    for (const char* command :
         {"pass1 'mem:sens1:coef1 -250'", "pass1 'mem:sens1:coef2 2.5'", "pass1 'mem:sens1:coef3 0'",
          "pass1 'mem:sens1:coef4 0'", "pass1 'mem:sens1:coef5 0'", "pass1 'mem:sens1:coef6 1.0'"})
        ASSERT_EQ(wire.Ask(command), "ok");
    const Meas m = Measure(wire, 1, 1);
    EXPECT_NEAR(m.temperature, -250.0 + 2.5 * m.reading, 1e-3);
}

// Before the change, channel 1.2 reads within 0.1 of 412 but not within 1e-3. tcold12 0,0 plus
// coef1 22.0 on sens2 shows up in the map query at once, but the measurement stays the same until
// updc; after updc it is within 1e-4.
TEST(Measurement, ColdJunctionMapTakesEffectWithUpdc)
{
    // I.2 is type K at 412 °C with its cold junction on the terminal block at 22 °C, referenced to the
    // Pt100 I.1 (which reads the block slightly wrong with its nominal coefficients).
    WireHarness wire;
    const Meas referenced = Measure(wire, 1, 2);
    EXPECT_NEAR(referenced.temperature, 412.0, 0.1);
    EXPECT_GT(std::fabs(referenced.temperature - 412.0), 1e-3);

    ASSERT_EQ(wire.Ask("tcold12 0,0"), "ok");
    ASSERT_EQ(wire.Ask("pass1 'mem:sens2:coef1 22.0'"), "ok");
    EXPECT_EQ(Fields(wire.Ask("tcold12?"), ',', false)[1], "0");
    EXPECT_EQ(Measure(wire, 1, 2).temperature, referenced.temperature);
    ASSERT_EQ(wire.Ask("updc"), "ok");
    EXPECT_NEAR(Measure(wire, 1, 2).temperature, 412.0, 1e-4);
}

struct StatusCase {
    const char* name;
    int module;
    int channel;
    // Changes the instrument before the measurement, for example by removing a sensor, changing
    // the true temperature or sending a command.
    std::function<void(Instrument&)> arrange;
    int status;
    bool hasTemperature;
};

// Names each case by its label so failures say which status was being checked.
void PrintTo(const StatusCase& c, std::ostream* os)
{
    *os << c.name;
}

class MeasurementStatus : public ::testing::TestWithParam<StatusCase> {};

// "reference open" removes I.1's sensor but measures channel 1.2, whose cold junction refers to
// it; "sensor type none" ends with a valid status yet no finite temperature.
INSTANTIATE_TEST_SUITE_P(
    Codes, MeasurementStatus,
    ::testing::Values(
        StatusCase{"valid", 1, 1, [](Instrument&) {}, kStatusValid, true},
        StatusCase{"open", 1, 1, [](Instrument& i) { i.Scene(1, 1).sensor.reset(); }, kStatusInputOpen, false},
        StatusCase{"over", 1, 1, [](Instrument& i) { i.Scene(1, 1).truth = TemperatureProfile::Constant(950); },
                   kStatusOverRange, false},
        StatusCase{"under", 3, 1, [](Instrument& i) { i.Scene(3, 1).truth = TemperatureProfile::Constant(-30); },
                   kStatusUnderRange, false},
        StatusCase{"root of a negative", 3, 2, [](Instrument& i) { i.Execute("pass3 'mem:sens2:coef1 13'"); },
                   kStatusUnderRange, false},
        StatusCase{"not modelled", 2, 1, [](Instrument& i) { i.Execute("pass2 'mem:sens1:type 8'"); },
                   kStatusOutsideTable, false},
        StatusCase{"outside table", 1, 1,
                   [](Instrument& i) { i.Scene(1, 1).truth = TemperatureProfile::Constant(860); }, kStatusOutsideTable,
                   false},
        StatusCase{"reference open", 1, 2, [](Instrument& i) { i.Scene(1, 1).sensor.reset(); }, kStatusColdJunction,
                   false},
        StatusCase{"sensor type none", 2, 3,
                   [](Instrument& i) {
                       i.Scene(2, 3).sensor = i.Scene(1, 1).sensor;
                       i.Execute("pass2 'sens3:func R1'");
                   },
                   kStatusValid, false}));

// Fresh harness per case; hasTemperature is compared with isfinite, so NaN and infinity both count
// as no temperature.
TEST_P(MeasurementStatus, ReplyCarriesTheStatus)
{
    const StatusCase& c = GetParam();
    WireHarness wire;
    c.arrange(wire.instrument);
    const Meas m = Measure(wire, c.module, c.channel);
    EXPECT_EQ(m.status, c.status);
    EXPECT_EQ(std::isfinite(m.temperature), c.hasTemperature);
}

// noiseScale 1.0 turns noise back on over QuietConfig; the second Advance adds to the first, so
// the step reading is taken 10200 ms after the start.
TEST(Measurement, FilterAveragesNoiseAndRestartsOnAStep)
{
    InstrumentConfig config = QuietConfig();
    config.noiseScale = 1.0;
    WireHarness wire(config);
    wire.instrument.Scene(3, 1).truth = TemperatureProfile::Step(20.0, 10.0, 80.0);
    // Ten samples average the noise (σ 0.1 µA) down.
    wire.Advance(5000);
    const Meas settled = Measure(wire, 3, 1);
    EXPECT_NEAR(settled.reading, 7.2, 1e-4);
    // After the step the filter restarts (the jump exceeds the threshold) instead of averaging across it.
    wire.Advance(5200);
    const Meas stepped = Measure(wire, 3, 1);
    EXPECT_NEAR(stepped.reading, 16.8, 1e-3);
    EXPECT_NEAR(stepped.temperature, 80.0, 0.01);
}

// Log starts with 3 entries, and a store with nothing changed adds none. Changing the type and all
// fourteen coefficients, moving the clock, then storing adds a fourth entry whose text and
// coefficient field are checked; mem:log:clr answers "0" and empties the log.
TEST(CalibrationLog, StoresWithChangedCoefficientsAddEntries)
{
    WireHarness wire;
    EXPECT_EQ(wire.Ask("pass2 'mem:log:cnt?'"), "3");
    ASSERT_EQ(wire.Ask("pass2 'mem:store3'"), "ok");
    EXPECT_EQ(wire.Ask("pass2 'mem:log:cnt?'"), "3"); // nothing changed

    // A reference thermocouple with all fourteen coefficients gives an entry longer than one report.
    ASSERT_EQ(wire.Ask("pass2 'mem:sens3:type 17'"), "ok");
    for (int i = 1; i <= 14; ++i)
        ASSERT_EQ(wire.Ask("pass2 'mem:sens3:coef" + std::to_string(i) + " " + std::to_string(i) + ".5123'"), "ok");
    wire.Advance(65000);
    ASSERT_EQ(wire.Ask("pass2 'mem:store3'"), "ok");
    EXPECT_EQ(wire.Ask("pass2 'mem:log:cnt?'"), "4");
    const size_t reportsBefore = wire.inputReports.size();
    const std::string entry = wire.Ask("pass2 'mem:log:at 3'");
    EXPECT_GT(entry.size(), 63u);
    // Counts only the reports produced by this one Ask: the entry needs more than one.
    EXPECT_GT(wire.inputReports.size() - reportsBefore, 1u);
    EXPECT_EQ(entry.substr(0, 36), "2024-03-05 14:04:27 ch3 type=17 Tck=");
    EXPECT_NE(entry.find(" E1800=14.5123"), std::string::npos) << entry;

    EXPECT_EQ(wire.Ask("pass2 'mem:log:clr'"), "0");
    EXPECT_EQ(wire.Ask("pass2 'mem:log:cnt?'"), "0");
}

// 40 stores with coef1 = 100..139 leave 32 entries; index 31 holds the last value written, 139, so
// the newest entry has the highest index and the oldest ones are dropped.
TEST(CalibrationLog, KeepsTheLastThirtyTwoEntries)
{
    WireHarness wire;
    for (int i = 0; i < 40; ++i) {
        ASSERT_EQ(wire.Ask("pass1 'mem:sens1:coef1 " + std::to_string(100 + i) + "'"), "ok");
        ASSERT_EQ(wire.Ask("pass1 'mem:store3'"), "ok");
    }
    EXPECT_EQ(wire.Ask("pass1 'mem:log:cnt?'"), "32");
    EXPECT_NE(wire.Ask("pass1 'mem:log:at 31'").find("R0=139 "), std::string::npos);
}

// Module 1's dump must be over 128 characters, free of ':' and quotes and of bytes up to 13, and
// longer than two reports. Restoring it into module 2 answers "0", sets both working and stored
// copies to module 1's working settings, and module 2's own dump then matches byte for byte.
TEST(CoefficientDump, RestoresAnotherModulesCoefficients)
{
    WireHarness wire;
    const std::string dump = wire.Ask("pass1 'mem:allcoef?'");
    EXPECT_GT(dump.size(), 128u);
    EXPECT_EQ(dump.find_first_of(":'"), std::string::npos);
    for (char c : dump)
        EXPECT_GT(static_cast<unsigned char>(c), 13u);
    EXPECT_GT(wire.inputReports.size(), 2u);

    // As the program's restore sends it: two blanks after "allcoef".
    EXPECT_EQ(wire.Ask("pass2 'mem:allcoef  " + dump + "'"), "0");
    for (int c = 1; c <= 3; ++c) {
        EXPECT_EQ(wire.instrument.Working(2, c), wire.instrument.Working(1, c));
        EXPECT_EQ(wire.instrument.Stored(2, c), wire.instrument.Working(1, c));
    }
    EXPECT_EQ(wire.Ask("pass2 'mem:allcoef?'"), dump);
}

TEST(CoefficientDump, RejectsABrokenLayout)
{
    WireHarness wire;
    const std::string dump = wire.Ask("pass1 'mem:allcoef?'");
    // Snapshot taken before any restore attempt, so a refused restore must leave module 2 entirely
    // unchanged, not half written.
    const ChannelSettings before = wire.instrument.Working(2, 1);
    for (const std::string& broken :
         {dump.substr(0, dump.size() / 2), std::string("v2") + dump.substr(2), std::string("garbage")}) {
        // Half a dump, a changed version prefix and plain garbage must each be answered with "1".
        EXPECT_EQ(wire.Ask("pass2 'mem:allcoef " + broken + "'"), "1");
    }
    // A kvlu dump holds sensor types a kvli module does not know.
    EXPECT_EQ(wire.Ask("pass3 'mem:allcoef " + dump + "'"), "1");
    EXPECT_EQ(wire.instrument.Working(2, 1), before);
}

} // namespace
} // namespace vrxsim::test
