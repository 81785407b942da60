// The instrument on the simulated HID bus, seen through the platform interface the program uses.

#include "WireHarness.h"

#include "hidsim/hidsim.h"
#include "instrument/HidSimDriver.h"
#include "instrument/SimulationSetup.h"
#include "platform/hidplatform.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include <poll.h>

namespace vrxsim::test {
namespace {

// The program's side of the node: what the device object does with the platform functions.
class ProgramSide {
public:
    // Opens the first bus entry with a matching serial. If enumeration fails or nothing matches,
    // fd stays -1, which the tests assert against.
    explicit ProgramSide(const std::string& serial)
    {
        vrxhid_device_info* list = nullptr;
        size_t count = 0;
        if (vrxhid_enumerate(&list, &count) != 0)
            return;
        for (size_t i = 0; i < count; ++i) {
            if (serial == list[i].serial) {
                info = list[i];
                fd = vrxhid_open(list[i].node);
            }
        }
        vrxhid_free_list(list);
    }
    ~ProgramSide()
    {
        if (fd >= 0)
            vrxhid_close(fd);
    }

    // Byte 0 stays zero as the report number, and the command is cut to output_report_length - 1
    // bytes. The return is the platform's result: the report length on success, -EIO when a
    // FailWrites fault hits.
    ssize_t Write(const std::string& command)
    {
        std::vector<uint8_t> report(info.output_report_length, 0);
        std::memcpy(report.data() + 1, command.data(), std::min(command.size(), report.size() - 1));
        return vrxhid_write(fd, report.data(), report.size());
    }

    // The reply text of the reports waiting (up to the first byte of 13 or less); waits up to boundMs
    // for the first one.
    std::string Read(int boundMs = 0)
    {
        // A bound of 0 makes poll only check for a report already waiting, without blocking.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, boundMs) <= 0)
            return {};
        std::string text;
        std::vector<uint8_t> report(info.input_report_length);
        while (vrxhid_read(fd, report.data(), report.size()) > 0) {
            for (uint8_t byte : report) {
                // CR, LF and zero padding are all 13 or below, so the text stops at the reply's
                // terminator.
                if (byte <= 13)
                    return text;
                text += static_cast<char>(byte);
            }
        }
        return text;
    }

    vrxhid_device_info info{};
    int fd = -1;
};

// Enumerates the bus fresh on each call, so it reflects unplugs and replugs made since the last
// call.
bool Listed(const std::string& serial)
{
    vrxhid_device_info* list = nullptr;
    size_t count = 0;
    vrxhid_enumerate(&list, &count);
    bool found = false;
    for (size_t i = 0; i < count; ++i)
        found = found || serial == list[i].serial;
    vrxhid_free_list(list);
    return found;
}

class HidSimDriverTest : public ::testing::Test {
protected:
    // Starts and ends every test with an empty bus, so devices left over from other tests are not
    // listed.
    void SetUp() override { hidsim_reset(); }
    void TearDown() override { hidsim_reset(); }
};

TEST_F(HidSimDriverTest, AnswersOverTheBus)
{
    HidSimDriver driver(QuietConfig());
    ASSERT_TRUE(driver.Plug());
    ProgramSide program("VRX00123");
    ASSERT_GE(program.fd, 0);
    EXPECT_STREQ(program.info.manufacturer, "norvad");
    EXPECT_STREQ(program.info.product, "vrx");
    // One report-number byte plus a 64-byte payload.
    EXPECT_EQ(program.info.input_report_length, 65);

    ASSERT_EQ(program.Write("msta?\n"), 65);
    // The driver has no thread here, so the instrument handles the command only when stepped.
    driver.Step();
    EXPECT_EQ(program.Read(), "1,1,1,2");

    // A fault on module 2 changes the second field of the state reply from 1 to 3.
    driver.With([](InstrumentEndpoint& e) { e.Model().SetModuleFault(2, true); });
    ASSERT_EQ(program.Write("msta?\n"), 65);
    driver.Step();
    EXPECT_EQ(program.Read(), "1,3,1,2");
}

TEST_F(HidSimDriverTest, NoticesWhenTheDeviceIsTakenAway)
{
    HidSimDriver driver(QuietConfig());
    ASSERT_TRUE(driver.Plug());
    // Removed through the bus rather than the driver; Step is what makes the driver notice, after
    // which Plug can put it back.
    ASSERT_EQ(hidsim_unplug(driver.DeviceId()), 0);
    driver.Step();
    EXPECT_FALSE(driver.Plugged());
    ASSERT_TRUE(driver.Plug());
    EXPECT_TRUE(Listed("VRX00123"));
}

TEST_F(HidSimDriverTest, UnplugKnobTakesTheDeviceAwayAndBringsItBack)
{
    HidSimDriver driver(QuietConfig());
    ASSERT_TRUE(driver.Plug());
    Fault fault;
    fault.kind = FaultKind::UnplugAfter;
    fault.replugAfterMs = 120000;
    driver.With([&](InstrumentEndpoint& e) { e.Faults().Add("cfg?", Trigger::Once(), fault); });
    {
        ProgramSide program("VRX00123");
        ASSERT_EQ(program.Write("cfg?\n"), 65);
        driver.Step();
        EXPECT_EQ(program.Read(), "1,2,3");
    }
    EXPECT_FALSE(Listed("VRX00123"));
    // Still absent at 119999, and listed again once the full 120000 have passed.
    driver.Clock().Advance(119999);
    driver.Step();
    EXPECT_FALSE(Listed("VRX00123"));
    driver.Clock().Advance(1);
    driver.Step();
    EXPECT_TRUE(Listed("VRX00123"));
    ProgramSide again("VRX00123");
    ASSERT_EQ(again.Write("cfg?\n"), 65);
    driver.Step();
    EXPECT_EQ(again.Read(), "1,2,3");
}

TEST_F(HidSimDriverTest, FailedWritesAndASecondInstrument)
{
    HidSimDriver driver(QuietConfig());
    ASSERT_TRUE(driver.Plug());
    Fault fail;
    fail.kind = FaultKind::FailWrites;
    fail.count = 1;
    Fault second;
    second.kind = FaultKind::PlugSecond;
    driver.With([&](InstrumentEndpoint& e) {
        e.Faults().Add("cfg?", Trigger::Once(), fail);
        e.Faults().Add("*idn?", Trigger::Once(), second);
    });
    ProgramSide program("VRX00123");
    ASSERT_EQ(program.Write("cfg?\n"), 65);
    driver.Step();
    EXPECT_EQ(program.Read(), "1,2,3");
    // The FailWrites fault fired by "cfg?" fails exactly one later write, so "msta?" gets -EIO and
    // "*idn?" goes through.
    EXPECT_EQ(program.Write("msta?\n"), -EIO);
    ASSERT_EQ(program.Write("*idn?\n"), 65);
    driver.Step();
    EXPECT_EQ(program.Read(), "NORVAD VRX,VRX00123,2.05,2024-01-15");
    // The *idn? fault plugged a second instrument whose serial ends in "-2".
    ASSERT_NE(driver.Second(), nullptr);
    ProgramSide other("VRX00123-2");
    ASSERT_GE(other.fd, 0);
    ASSERT_EQ(other.Write("*idn?\n"), 65);
    driver.Step();
    EXPECT_EQ(other.Read(), "NORVAD VRX,VRX00123-2,2.05,2024-01-15");
}

// A setup file's device and fault statements on the bus. The second instrument is a plain one: had it
// the first one's rules, it would bring a third.
TEST_F(HidSimDriverTest, SetupFileStatementsOnTheBus)
{
    std::string error;
    // "output 9" sets the output report length, which the enumerated info and the write result
    // both reflect.
    const auto setup = ReadSimulationSetup("boot 0\noutput 9\nfault second-instrument on \"*idn?\"\n", error);
    ASSERT_TRUE(setup.has_value()) << error;
    HidSimDriver driver(setup->instrument, setup->endpoint, setup->identity);
    ASSERT_TRUE(driver.Plug());
    ProgramSide program("VRX00123");
    ASSERT_GE(program.fd, 0);
    EXPECT_EQ(program.info.output_report_length, 9);
    ASSERT_EQ(program.Write("*idn?\n"), 9);
    driver.Step();
    EXPECT_EQ(program.Read(), "NORVAD VRX,VRX00123,2.05,2024-01-15");
    ASSERT_NE(driver.Second(), nullptr);
    ProgramSide other("VRX00123-2");
    ASSERT_GE(other.fd, 0);
    ASSERT_EQ(other.Write("*idn?\n"), other.info.output_report_length);
    // The second instrument runs on its own driver, so it must be stepped itself.
    driver.Second()->Step();
    EXPECT_EQ(other.Read(), "NORVAD VRX,VRX00123-2,2.05,2024-01-15");
    // It received none of the first instrument's fault rules, so its own *idn? brings no third
    // instrument.
    EXPECT_EQ(driver.Second()->Second(), nullptr);
}

TEST_F(HidSimDriverTest, ThreadAnswersOnTheMachinesClock)
{
    InstrumentConfig config = QuietConfig();
    // With no boot time and a running thread, the reply comes on the real clock; Read waits up to
    // 5000 for it.
    config.bootMs = 0;
    EndpointOptions options;
    options.timing = TimingProfile::Realistic();
    HidSimDriver driver(config, options);
    ASSERT_TRUE(driver.Plug());
    driver.Start();
    ProgramSide program("VRX00123");
    ASSERT_EQ(program.Write("pass1 '*idn?'\n"), 65);
    EXPECT_EQ(program.Read(5000), "NORVAD,KVLU,U0451,1.12");
    // Stops the thread before the driver and the program's node go out of scope.
    driver.Stop();
}

} // namespace
} // namespace vrxsim::test
