// Which arrivals and removals the connection acts on: an instrument the controller cannot reserve is
// logged but not listed, the removal of a device of another family touches nothing, and an instrument
// that comes back does not take the place of another one connected meanwhile.

#include "base/DateTime.h"
#include "base/WindowsTimer.h"
#include "protocol/Vrx.h"
#include "session/Connection.h"
#include "support/TestHidDevice.h"
#include "support/session/OneDeviceLender.h"
#include "support/session/RecordingReporter.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// A controller whose device is already reserved elsewhere: every check-out fails.
class RefusingLender : public DeviceLender {
public:
    HidDevice* CheckOut(const QString&) override { return nullptr; }
    void CheckIn(HidDevice*) override { ADD_FAILURE() << "nothing was lent"; }
};

// Lends each arriving instrument its own device, as the controller does.
class ArrivingDeviceLender : public DeviceLender {
public:
    HidDevice* arriving = nullptr;
    HidDevice* CheckOut(const QString&) override { return arriving; }
    void CheckIn(HidDevice*) override {}
};

// Each test's connection is a local that dies before the fixture: the engine's own destruction, not a
// SetDevice(nullptr) in TearDown, ends its queries, so no dropped-query callback reaches a dead connection.
class ConnectionAcceptance : public ::testing::Test {
protected:
    TestHidDevice instrument;
    // A second instrument; like the first, it outlives the engine that may still hold it.
    TestHidDevice second;
    RecordingReporter reporter;
    Vrx protocol{nullptr, 1000};
    ModuleMap modules;
    WindowsTimer timer{1000, false};
    TDateTime now = EncodeDate(2024, 3, 5);
};

TEST_F(ConnectionAcceptance, AnInstrumentThatCannotBeCheckedOutIsLoggedButNotListed)
{
    RefusingLender lender;
    Connection connection{protocol, modules, lender, timer, reporter, [this] { return now; }};
    QSignalSpy changed(&connection, &Connection::DevicesChanged);
    connection.Arrival(&instrument);
    EXPECT_EQ(reporter.lines, QStringList{"Arrival Vrx: VRX00123"});
    EXPECT_TRUE(connection.Devices().empty());
    EXPECT_TRUE(changed.isEmpty());
    // The connect timer was restarted by the arrival; its tick finds nothing to connect.
    ASSERT_TRUE(timer.Enabled());
    connection.ConnectTimerFired();
    EXPECT_FALSE(protocol.IsConnected());
    EXPECT_EQ(instrument.numInputBuffers, 0) << "a device not lent is not touched";
    EXPECT_TRUE(reporter.messages.empty());
}

struct ForeignCase {
    const char* name;
    const char* vendor;
    const char* product;
};

void PrintTo(const ForeignCase& c, std::ostream* os)
{
    *os << c.name;
}

class ForeignRemoval : public ConnectionAcceptance, public ::testing::WithParamInterface<ForeignCase> {};

// The connected instrument stays connected and listed, and the log says nothing of the other device.
TEST_P(ForeignRemoval, LeavesTheConnectionAndTheLogAlone)
{
    const ForeignCase& c = GetParam();
    OneDeviceLender lender{instrument};
    Connection connection{protocol, modules, lender, timer, reporter, [this] { return now; }};
    connection.Arrival(&instrument);
    connection.Connect(0);
    ASSERT_TRUE(connection.IsConnectedTo(&instrument));
    reporter.lines.clear();

    TestHidDevice other;
    other.vendorName = QString::fromLatin1(c.vendor);
    other.productName = QString::fromLatin1(c.product);
    QSignalSpy lost(&connection, &Connection::Lost);
    QSignalSpy changed(&connection, &Connection::DevicesChanged);
    connection.Removal(&other, true);
    EXPECT_TRUE(reporter.lines.isEmpty()) << reporter.lines.join(" | ").toStdString();
    EXPECT_TRUE(lost.isEmpty());
    EXPECT_TRUE(changed.isEmpty());
    EXPECT_TRUE(connection.IsConnectedTo(&instrument));
    EXPECT_EQ(connection.Devices(), std::vector<HidDevice*>{&instrument});
    EXPECT_TRUE(connection.RemovedSerial().isEmpty());
}

// The connected instrument is unplugged while recording, the user connects another one, and the first
// comes back within ten minutes: the connection stays with the other one, and nothing resumes on it.
TEST_F(ConnectionAcceptance, AnInstrumentBackWithinTenMinutesLeavesAnotherConnectedMeanwhile)
{
    second.serialNumber = QStringLiteral("VRX00200");
    ArrivingDeviceLender lender;
    Connection connection{protocol, modules, lender, timer, reporter, [this] { return now; }};
    QSignalSpy resumed(&connection, &Connection::ResumeRecording);
    const auto arrive = [&](HidDevice& device) {
        lender.arriving = &device;
        connection.Arrival(&device);
    };
    arrive(instrument);
    arrive(second);
    connection.Connect(0);
    ASSERT_TRUE(connection.IsConnectedTo(&instrument));
    connection.Removal(&instrument, true);
    ASSERT_EQ(connection.Devices(), std::vector<HidDevice*>{&second});
    connection.Connect(0);
    ASSERT_TRUE(connection.IsConnectedTo(&second));

    now += 2 / MinsPerDay;
    arrive(instrument);
    EXPECT_TRUE(connection.IsConnectedTo(&second));
    EXPECT_FALSE(connection.ResumeDue());
    EXPECT_EQ(connection.Devices(), (std::vector<HidDevice*>{&second, &instrument}));
    connection.ConnectTimerFired();
    EXPECT_TRUE(connection.IsConnectedTo(&second));
    EXPECT_EQ(resumed.size(), 0);
    EXPECT_EQ(reporter.lines.filter(QStringLiteral("Connect to ")),
              QStringList({"Connect to VRX00123", "Connect to VRX00200"}));
}

INSTANTIATE_TEST_SUITE_P(Cases, ForeignRemoval,
                         ::testing::Values(ForeignCase{"AnotherVendor", "Other", "Vrx"},
                                           ForeignCase{"AnotherProduct", "Norvad", "Lab-Scale"}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
