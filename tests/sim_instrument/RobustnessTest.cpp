// Whatever arrives on the wire, the instrument answers something and keeps working: mangled versions of
// every command the program sends, and random reports.

#include "WireHarness.h"

#include "instrument/SimulationSetup.h"

#include <gtest/gtest.h>

#include <random>

namespace vrxsim::test {
namespace {

// Seed commands for the mangler, cycled by index in the first test; the last entry is one string
// joined from two adjacent literals.
const char* const kCommands[] = {
    "msta?",
    "cfg?",
    "*idn?",
    "updc",
    "tcold12?",
    "tcold12 1,1",
    "pass1 '*idn?'",
    "pass1 'meas1? 37'",
    "pass3 'meas2? 37'",
    "pass1 'sens1:func R1'",
    "pass1 'mem:sens1:type 18'",
    "pass1 'sens1:filter:level 0.05'",
    "pass1 'sens1:filter:size 10'",
    "pass1 'mem:sens1:coef3 -5.775E-7'",
    "pass3 'mem:sens1:coef4?'",
    "pass1 'mem:store3'",
    "pass1 'tc:calctemp 7,20.5,4.096'",
    "pass1 'tc:calcemf 12,1000'",
    "pass1 'rtd:its 25.5, 0, 0, 0, 0, 3.3760086, 0, 86.0882193'",
    "pass1 'mem:log:at 1'",
    "pass2 'mem:allcoef v1;18,1,10,0.05,100,0.0039083,-5.775E-07,-4.183E-12,0,0,0,0,0,0,0,0,0,0;"
    "7,0,10,0.05,0,0,0,0,0,0,0,0,0,0,0,0,0,0;22,2,10,0.05,1,2,3,4,0,0,0,0,0,0,0,0,0,0;g=1,o=0'",
};

// Makes 1 to 4 random edits: insert a random byte, delete one, overwrite one, or cut the text at
// the position.
std::string Mangle(std::string text, std::mt19937_64& random)
{
    std::uniform_int_distribution<int> edits(1, 4);
    for (int n = edits(random); n > 0; --n) {
        // Position runs from 0 to size inclusive, so an insert can land at the end, while erase
        // and overwrite skip that position.
        const size_t at = std::uniform_int_distribution<size_t>(0, text.size())(random);
        const char byte = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
        switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
            text.insert(text.begin() + static_cast<std::ptrdiff_t>(at), byte);
            break;
        case 1:
            if (at < text.size())
                text.erase(at, 1);
            break;
        case 2:
            if (at < text.size())
                text[at] = byte;
            break;
        default:
            // A cut can empty the string; the remaining edits then can only insert.
            text = text.substr(0, at);
            break;
        }
    }
    return text;
}

TEST(Robustness, MangledCommandsGetAnAnswerAndTheInstrumentKeepsWorking)
{
    WireHarness wire;
    // Fixed seed, so every run mangles the commands the same way.
    std::mt19937_64 random(42);
    for (int i = 0; i < 20000; ++i) {
        const std::string command = Mangle(kCommands[i % std::size(kCommands)], random);
        // An inserted or overwritten byte can be a line feed.
        if (command.find('\n') != std::string::npos)
            continue; // two commands then; the LF ends the first
        // Execute is called directly, without reports; the only demand is a non-empty answer.
        EXPECT_FALSE(wire.instrument.Execute(command).empty()) << "no answer to " << command;
    }
    // After the 20000 commands, a power cycle followed by cfg? must still give the usual answer.
    wire.instrument.PowerCycle();
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(Robustness, RandomReportsNeverStopTheWire)
{
    WireHarness wire;
    std::mt19937_64 random(7);
    // 65-byte buffer with sizes drawn from 0 to 65, so empty and full reports both occur; every
    // byte is refreshed each round, but only the first size bytes are sent.
    std::vector<uint8_t> report(65);
    for (int i = 0; i < 5000; ++i) {
        const size_t size = std::uniform_int_distribution<size_t>(0, report.size())(random);
        for (auto& byte : report)
            byte = static_cast<uint8_t>(std::uniform_int_distribution<int>(0, 255)(random));
        wire.endpoint.OnOutputReport(report.data(), size);
        // One millisecond between reports, so fragments arrive close together instead of timing
        // out one by one.
        wire.Advance(1);
    }
    wire.Advance(2000); // a half-received command is forgotten
    EXPECT_EQ(wire.Ask("cfg?"), "1,2,3");
}

TEST(Robustness, MangledSetupFilesAreReadOrRefusedWithALine)
{
    // A valid setup; mangling it produces files that are either still readable or broken.
    const std::string text = "serial VRX00200\nboot 0\nmodule 4 kvli I0100 1.05\n"
                             "channel 4.2 type 1 size 5 level 0.1 coef 4 -50 20 150\n"
                             "sensor 1.1 type 18 coef 100 3.9e-3\ntruth 1.1 sine 22 1 60\ntcold 1.2 1.1\n";
    std::mt19937_64 random(3);
    int refused = 0;
    for (int i = 0; i < 5000; ++i) {
        std::string error;
        const auto setup = ReadSimulationSetup(Mangle(text, random), error);
        if (!setup) {
            ++refused;
            // rfind at position 0 is a prefix test: every refusal must start with "line ".
            EXPECT_EQ(error.rfind("line ", 0), 0u) << error;
            continue;
        }
        // Any accepted setup, mangled or not, has to build an instrument that answers cfg?.
        WireHarness wire(setup->instrument);
        EXPECT_FALSE(wire.instrument.Execute("cfg?").empty());
    }
    // Makes sure the mangling reached the parser's refusal path at least once in 5000 tries.
    EXPECT_GT(refused, 0);
}

} // namespace
} // namespace vrxsim::test
