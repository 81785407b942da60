// The device object over the simulated bus: how input reports reach the handler, writing, flushing.

#include "HidStackTest.h"

#include "platform/hidplatform.h"
#include "support/EventLoop.h"

#include <cerrno>
#include <cstring>

namespace {

struct Received {
    uint8_t reportId;
    std::vector<uint8_t> data;
};

// A blocking read that must fail at once, reading nothing and leaving the buffer as it was.
void ExpectReadRefused(THidDevice* d, uint32_t toRead)
{
    std::vector<uint8_t> report(65, 0xEE);
    uint32_t read = 7;
    EXPECT_FALSE(d->ReadFile(report.data(), toRead, read));
    EXPECT_EQ(read, 0u);
    EXPECT_EQ(report[0], 0xEE);
}

} // namespace

class DeviceTest : public HidStackTest {
protected:
    // Plugs the device, lets it arrive and be checked out, and keeps the far end of its node.
    void Connect(const hidsim_identity& identity)
    {
        device = Plug(identity);
        far = std::make_unique<HidSimFarEnd>(device);
        ASSERT_TRUE(far->Valid());
        StartController();
        WaitForArrivals(1);
        ASSERT_NE(checkedOut, nullptr);
    }

    void Record()
    {
        checkedOut->SetOnData([this](HidDevice*, uint8_t id, const uint8_t* data, uint16_t size) {
            received.push_back({id, std::vector<uint8_t>(data, data + size)});
        });
    }

    int device = 0;
    std::unique_ptr<HidSimFarEnd> far;
    std::vector<Received> received;
};

struct LayoutCase {
    const char* name;
    uint16_t inputLength;
    bool numbered;
    std::vector<uint8_t> wire; // as the node delivers it
    uint8_t reportId;
    std::vector<uint8_t> data; // as the handler sees it
};

class ReportLayoutTest : public DeviceTest, public ::testing::WithParamInterface<LayoutCase> {
protected:
    // The instrument with the case's input report length and numbering, checked out.
    const LayoutCase& ConnectLayout()
    {
        const LayoutCase& c = GetParam();
        hidsim_identity identity = InstrumentIdentity();
        identity.input_report_length = c.inputLength;
        identity.numbered_reports = c.numbered;
        Connect(identity);
        return c;
    }
};

TEST_P(ReportLayoutTest, InputReportsAreShownAsWindowsShowsThem)
{
    const LayoutCase& c = ConnectLayout();
    Record();
    ASSERT_TRUE(far->Send(c.wire));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].reportId, c.reportId);
    EXPECT_EQ(received[0].data, c.data);
}

// A synchronous read on a device without a reader gives the report alike, whole.
TEST_P(ReportLayoutTest, ReadFileShowsThemAlike)
{
    const LayoutCase& c = ConnectLayout();
    // Open before the report comes: a node's first opening starts with an empty queue.
    ASSERT_TRUE(AsDevice(checkedOut)->OpenFile());
    ASSERT_TRUE(far->Send(c.wire));
    std::vector<uint8_t> report(c.inputLength, 0xEE);
    uint32_t read = 0;
    ASSERT_TRUE(AsDevice(checkedOut)->ReadFile(report.data(), c.inputLength, read));
    EXPECT_EQ(read, c.inputLength);
    EXPECT_EQ(report[0], c.reportId);
    EXPECT_EQ(std::vector<uint8_t>(report.begin() + 1, report.end()), c.data);
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, ReportLayoutTest,
    ::testing::Values(
        LayoutCase{
            "UnnumberedGetsIdZeroAndZeroPadding", 9, false, {'o', 'k', '\r'}, 0, {'o', 'k', '\r', 0, 0, 0, 0, 0}},
        LayoutCase{"UnnumberedFullLength", 3, false, {'a', 'b'}, 0, {'a', 'b'}},
        LayoutCase{"NumberedKeepsItsId", 5, true, {7, 'x', 'y'}, 7, {'x', 'y', 0, 0}},
        LayoutCase{"LongerThanTheDeviceSaysIsCut", 4, false, {1, 2, 3, 4, 5, 6}, 0, {1, 2, 3}},
        LayoutCase{"OneByteReportsCarryNoData", 1, false, {'q'}, 0, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceTest, CapsAndIdentityComeFromTheBusAndStayFixed)
{
    hidsim_identity identity = InstrumentIdentity();
    identity.input_report_length = 33;
    identity.output_report_length = 17;
    Connect(identity);
    THidDevice* d = AsDevice(checkedOut);
    EXPECT_EQ(d->Caps().InputReportByteLength, 33);
    EXPECT_EQ(d->Caps().OutputReportByteLength, 17);
    EXPECT_EQ(d->Attributes().VendorID, 0x1234);
    EXPECT_EQ(d->Attributes().ProductID, 0x5678);
    EXPECT_EQ(d->Attributes().VersionNumber, 0x0100);
    EXPECT_EQ(d->SerialNumber(), "VRX00123");
    hidsim_unplug(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !d->IsPluggedIn(); }));
    EXPECT_EQ(d->Caps().OutputReportByteLength, 17);
    EXPECT_EQ(d->ProductName(), "vrx");
}

TEST_F(DeviceTest, WritesReachTheFarEndWholeAndFailedWritesSaySo)
{
    Connect(InstrumentIdentity());
    std::vector<uint8_t> report(65, 0);
    std::memcpy(report.data() + 1, "*idn?\n", 6);
    uint32_t written = 0;
    ASSERT_TRUE(checkedOut->WriteFile(report.data(), 65, written));
    EXPECT_EQ(written, 65u);
    EXPECT_EQ(far->Receive(5000), report);

    hidsim_fail_writes(device, 1);
    EXPECT_FALSE(checkedOut->WriteFile(report.data(), 65, written));
    EXPECT_TRUE(checkedOut->WriteFile(report.data(), 65, written));
    EXPECT_EQ(far->Receive(5000), report);
    EXPECT_TRUE(far->Receive(0).empty()) << "the failed write sent nothing";
}

// A device that stops taking reports: a write fails after the bus's time-out, as a USB write does,
// instead of waiting for ever; once the far end reads again, writes go through.
TEST_F(DeviceTest, AWriteToADeviceThatStopsReadingFailsAfterATimeOut)
{
    Connect(InstrumentIdentity());
    hidsim_set_write_timeout(20);
    std::vector<uint8_t> report(65, 'x');
    report[0] = 0;
    uint32_t written = 0;
    int writes = 0;
    while (writes < 100000 && checkedOut->WriteFile(report.data(), 65, written))
        ++writes;
    EXPECT_GT(writes, 0);
    EXPECT_LT(writes, 100000);
    EXPECT_EQ(vrxhid_write(AsDevice(checkedOut)->HidFileHandle(), report.data(), report.size()), -ETIMEDOUT);

    while (!far->Receive(0).empty()) {}
    EXPECT_TRUE(checkedOut->WriteFile(report.data(), 65, written));
}

// A report of no bytes (which hidraw never delivers) is not the device going away: it is passed over
// without a read failure, and the reports after it arrive.
TEST_F(DeviceTest, AnEmptyReportIsNoUnplug)
{
    Connect(InstrumentIdentity());
    std::vector<uint32_t> errors;
    AsDevice(checkedOut)->SetOnDataError([&](HidDevice*, uint32_t error) { errors.push_back(error); });
    Record();
    ASSERT_TRUE(far->Send({}));
    ASSERT_TRUE(far->Send(Bytes("next")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].data[0], 'n');
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(AsDevice(checkedOut)->HasReader());
}

TEST_F(DeviceTest, ReadFileRefusesABufferShorterThanAReportAndFailsOnceTheDeviceIsGone)
{
    Connect(InstrumentIdentity());
    THidDevice* d = AsDevice(checkedOut);
    ASSERT_TRUE(d->OpenFile());
    ASSERT_TRUE(far->Send(Bytes("kept")));
    ASSERT_TRUE(far->Send(Bytes("next")));
    ExpectReadRefused(d, 64);
    // The refused read took nothing from the queue.
    std::vector<uint8_t> report(65, 0xEE);
    uint32_t read = 7;
    ASSERT_TRUE(d->ReadFile(report.data(), 65, read));
    EXPECT_EQ(report[1], 'k');

    hidsim_unplug(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !d->IsPluggedIn(); }));
    EXPECT_FALSE(d->ReadFile(report.data(), 65, read));
    EXPECT_EQ(read, 0u);
}

// A device without input reports has none to read: the read fails at once, neither blocking nor handing
// out bytes as a report.
TEST_F(DeviceTest, ReadFileOfADeviceWithoutInputReportsFailsAtOnce)
{
    hidsim_identity outputOnly = InstrumentIdentity();
    outputOnly.input_report_length = 0;
    Connect(outputOnly);
    THidDevice* d = AsDevice(checkedOut);
    ASSERT_EQ(d->Caps().InputReportByteLength, 0);
    ASSERT_TRUE(d->OpenFile());
    // Whatever the far end sends is no input report of the device's.
    ASSERT_TRUE(far->Send(Bytes("x")));
    ExpectReadRefused(d, 65);
}

// Lent out by the device itself rather than by the controller: once at a time, counted by the controller,
// with the controller's default handler starting the reader at once.
TEST_F(DeviceTest, CheckOutLendsTheDeviceDirectly)
{
    device = Plug(InstrumentIdentity());
    far = std::make_unique<HidSimFarEnd>(device);
    controller = std::make_unique<THidDeviceController>();
    controller->SetOnDeviceData([&](HidDevice*, uint8_t id, const uint8_t* data, uint16_t size) {
        received.push_back({id, std::vector<uint8_t>(data, data + size)});
    });
    THidDevice* arrived = nullptr;
    controller->SetOnArrival([&](HidDevice* d) { arrived = AsDevice(d); });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return arrived != nullptr; }));
    EXPECT_FALSE(arrived->HasReader());

    ASSERT_TRUE(arrived->CheckOut());
    EXPECT_TRUE(arrived->IsCheckedOut());
    EXPECT_TRUE(arrived->HasReader());
    EXPECT_EQ(controller->NumCheckedOutDevices(), 1);
    EXPECT_EQ(controller->NumCheckedInDevices(), 0);
    ASSERT_TRUE(far->Send(Bytes("r")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return received.size() == 1; }));

    EXPECT_FALSE(arrived->CheckOut());
    EXPECT_EQ(controller->NumCheckedOutDevices(), 1);
    HidDevice* given = arrived;
    controller->CheckIn(given);
    EXPECT_FALSE(arrived->HasReader());
    EXPECT_EQ(controller->NumCheckedInDevices(), 1);
    EXPECT_TRUE(arrived->CheckOut());
}

TEST_F(DeviceTest, FlushQueueDrainsTheQueueTheReaderReads)
{
    Connect(InstrumentIdentity());
    bool flushed = false;
    checkedOut->SetOnData([&](HidDevice* d, uint8_t, const uint8_t* data, uint16_t) {
        received.push_back({0, {data[0]}});
        if (data[0] == '1') {
            // The reader waits for this hand-over: what arrives now queues on its descriptor.
            ASSERT_TRUE(far->Send(Bytes("2")));
            ASSERT_TRUE(far->Send(Bytes("3")));
            flushed = d->FlushQueue();
            ASSERT_TRUE(far->Send(Bytes("4")));
        }
    });
    ASSERT_TRUE(far->Send(Bytes("1")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return received.size() == 2; }));
    EXPECT_TRUE(flushed);
    EXPECT_EQ(received[1].data, std::vector<uint8_t>{'4'});
}

TEST_F(DeviceTest, ANodeOpenedWithoutAnyoneListeningStartsEmpty)
{
    Connect(InstrumentIdentity());
    // The device is lent out without a handler: nothing holds the node open yet.
    ASSERT_TRUE(far->Send(Bytes("stale")));
    Record();
    ASSERT_TRUE(far->Send(Bytes("fresh")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !received.empty(); }));
    EXPECT_EQ(received[0].data[0], 'f');
}

TEST_F(DeviceTest, DevicesFollowTheControllersDefaultHandlerUntilTheyGetTheirOwn)
{
    device = Plug(InstrumentIdentity());
    far = std::make_unique<HidSimFarEnd>(device);
    controller = std::make_unique<THidDeviceController>();
    std::vector<char> byDefault;
    controller->SetOnDeviceData(
        [&](HidDevice*, uint8_t, const uint8_t* data, uint16_t) { byDefault.push_back(static_cast<char>(data[0])); });
    controller->SetOnArrival([&](HidDevice*) { controller->CheckOut(checkedOut); });
    ASSERT_TRUE(SpinEventLoopUntil([&] { return checkedOut != nullptr; }));
    ASSERT_TRUE(far->Send(Bytes("d")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return byDefault.size() == 1; }));

    Record();
    controller->SetOnDeviceData(nullptr); // the device has its own handler now: it keeps it
    ASSERT_TRUE(far->Send(Bytes("o")));
    ASSERT_TRUE(SpinEventLoopUntil([&] { return received.size() == 1; }));
    EXPECT_EQ(received[0].data[0], 'o');
    EXPECT_EQ(byDefault.size(), 1u);
}
