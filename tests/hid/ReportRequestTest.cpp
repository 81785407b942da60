// The device's report requests over the simulated device's control pipe: feature and input reports read,
// feature and output reports sent, by report identifier, and what a device out of reach answers.

#include "HidStackTest.h"

#include "platform/hidplatform.h"
#include "support/EventLoop.h"
#include "support/HidDescriptors.h"

#include <linux/hidraw.h>

namespace {

using Report = std::vector<uint8_t>;

enum class Request { GetFeature, GetInputReport, SetFeature, SetOutputReport };

struct HeldReport {
    uint32_t kind;
    Report report;
};

struct RequestCase {
    const char* name;
    std::vector<HeldReport> given; // what the device holds before the request
    Request request;
    Report buffer; // handed to the request: identifier in byte 0
    bool ok;
    Report after;      // the buffer after the request
    uint32_t heldKind; // what the device holds afterwards under the buffer's identifier,
    Report heldReport; // empty for none
};

constexpr uint32_t Input = VRXHID_REPORT_INPUT;
constexpr uint32_t Output = VRXHID_REPORT_OUTPUT;
constexpr uint32_t Feature = VRXHID_REPORT_FEATURE;

bool Perform(THidDevice* device, Request request, Report& buffer)
{
    const auto size = static_cast<uint32_t>(buffer.size());
    switch (request) {
    case Request::GetFeature:
        return device->GetFeature(buffer.data(), size);
    case Request::GetInputReport:
        return device->GetInputReport(buffer.data(), size);
    case Request::SetFeature:
        return device->SetFeature(buffer.data(), size);
    case Request::SetOutputReport:
        return device->SetOutputReport(buffer.data(), size);
    }
    return false;
}

Report Held(int device, uint32_t kind, uint8_t id)
{
    Report report(64);
    const int n = hidsim_get_report(device, kind, id, report.data(), report.size());
    report.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return report;
}

} // namespace

class ReportRequestTest : public DescribedDeviceTest {
protected:
    // The numbered descriptor's device, checked out: input reports 1 and 2, output 3, feature 4.
    void Connect() { DescribedDeviceTest::Connect(hiddescriptors::numbered); }
};

class ReportRequestCaseTest : public ReportRequestTest, public ::testing::WithParamInterface<RequestCase> {};

TEST_P(ReportRequestCaseTest, ReportsGoByKindAndIdentifier)
{
    const RequestCase& c = GetParam();
    Connect();
    for (const HeldReport& held : c.given)
        ASSERT_EQ(hidsim_set_report(device, held.kind, held.report.data(), held.report.size()), 0);
    Report buffer = c.buffer;
    EXPECT_EQ(Perform(dev, c.request, buffer), c.ok);
    EXPECT_EQ(buffer, c.after);
    EXPECT_EQ(Held(device, c.heldKind, c.buffer[0]), c.heldReport);
}

INSTANTIATE_TEST_SUITE_P(
    Requests, ReportRequestCaseTest,
    ::testing::Values(
        RequestCase{"FeatureReportRead",
                    {{Feature, {4, 0x5A}}},
                    Request::GetFeature,
                    {4, 0},
                    true,
                    {4, 0x5A},
                    Feature,
                    {4, 0x5A}},
        RequestCase{"InputReportReadByItsIdentifier",
                    {{Input, {1, 0x81}}, {Input, {2, 0x34, 0x12}}},
                    Request::GetInputReport,
                    {2, 0, 0},
                    true,
                    {2, 0x34, 0x12},
                    Input,
                    {2, 0x34, 0x12}},
        // A device stalls a request for a report it does not have: the buffer stays as it was.
        RequestCase{"FeatureOfAnotherIdentifierStalls",
                    {{Feature, {4, 0x5A}}},
                    Request::GetFeature,
                    {5, 0xEE},
                    false,
                    {5, 0xEE},
                    Feature,
                    {}},
        RequestCase{"AnInputReportIsNoFeature",
                    {{Input, {1, 0x81}}},
                    Request::GetFeature,
                    {1, 0xEE},
                    false,
                    {1, 0xEE},
                    Feature,
                    {}},
        RequestCase{"FeatureReportSent",
                    {{Feature, {4, 0x5A}}},
                    Request::SetFeature,
                    {4, 0x07},
                    true,
                    {4, 0x07},
                    Feature,
                    {4, 0x07}},
        RequestCase{"OutputReportSent", {}, Request::SetOutputReport, {3, 0x02}, true, {3, 0x02}, Output, {3, 0x02}},
        // Sent over the control pipe, an output report is not an input report the device answers with.
        RequestCase{"AnOutputReportIsNoInput", {}, Request::SetOutputReport, {3, 0x01}, true, {3, 0x01}, Input, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReportRequestTest, AFeatureSentIsReadBackAlsoThroughTheNodesOwnRequest)
{
    Connect();
    Report sent = {4, 0x33};
    ASSERT_TRUE(dev->SetFeature(sent.data(), 2));
    Report read = {4, 0};
    ASSERT_TRUE(dev->GetFeature(read.data(), 2));
    EXPECT_EQ(read, sent);

    Report viaControl = {4, 0};
    uint32_t returned = 0;
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGFEATURE(2), viaControl.data(), 2, viaControl.data(), 2, returned));
    EXPECT_EQ(viaControl, sent);
    EXPECT_EQ(returned, 2u);
}

TEST_F(ReportRequestTest, ADeviceOutOfReachAnswersNoRequest)
{
    Connect();
    const Report feature = {4, 0x5A};
    const Report input = {1, 0x81};
    ASSERT_EQ(hidsim_set_report(device, Feature, feature.data(), feature.size()), 0);
    ASSERT_EQ(hidsim_set_report(device, Input, input.data(), input.size()), 0);

    // Checked in and not being enumerated: no descriptor opens for it.
    controller->CheckIn(checkedOut);
    Report buffer = {4, 0xEE};
    EXPECT_FALSE(dev->GetFeature(buffer.data(), 2));
    EXPECT_EQ(buffer, (Report{4, 0xEE}));
    EXPECT_FALSE(dev->SetFeature(buffer.data(), 2));
    EXPECT_EQ(Held(device, Feature, 4), feature);

    // Lent out again, then unplugged: still listed, but gone.
    HidDevice* again = nullptr;
    ASSERT_TRUE(controller->CheckOut(again));
    buffer = {1, 0xEE};
    ASSERT_TRUE(dev->GetInputReport(buffer.data(), 2));
    EXPECT_EQ(buffer, input);
    hidsim_unplug(device);
    ASSERT_TRUE(SpinEventLoopUntil([&] { return !dev->IsPluggedIn(); }));
    buffer = {1, 0xEE};
    EXPECT_FALSE(dev->GetInputReport(buffer.data(), 2));
    EXPECT_FALSE(dev->SetOutputReport(buffer.data(), 2));
    EXPECT_EQ(buffer, (Report{1, 0xEE}));
    controller->CheckIn(again);
}
