// The device's report parser operations over the simulated bus: the capabilities of the descriptor the
// device carries, the parameters the operations take, and HIDP_STATUS_NULL while the device cannot be
// reached.

#include "HidStackTest.h"

#include "hid/HidBinding.h"
#include "support/EventLoop.h"

namespace d = hiddescriptors;

using DeviceParserTest = DescribedDeviceTest;

// Each expected value is what the parser derives from the descriptor in d::keyboard, read back
// through the device object.
TEST_F(DeviceParserTest, CapsComeFromTheDescriptorTheDeviceCarries)
{
    // Connect plugs a device that carries this descriptor, waits until the controller has checked
    // it out, and keeps it in dev.
    Connect(d::keyboard);
    const HIDP_CAPS caps = dev->Caps();
    EXPECT_EQ(caps.UsagePage, 0x01);
    EXPECT_EQ(caps.Usage, 0x06);
    // The report lengths in HIDP_CAPS include the report ID byte, so 9 is byte 0 for ID 0 plus
    // eight data bytes, as the report traced in the next test shows.
    EXPECT_EQ(caps.InputReportByteLength, 9);
    EXPECT_EQ(caps.OutputReportByteLength, 2);
    EXPECT_EQ(caps.NumberLinkCollectionNodes, 1);
    EXPECT_EQ(caps.NumberInputButtonCaps, 2);
    EXPECT_EQ(caps.NumberInputDataIndices, 110);
    EXPECT_EQ(caps.NumberOutputDataIndices, 5);
    EXPECT_NE(dev->PreparsedData(), nullptr);
}

TEST_F(DeviceParserTest, OperationsUseTheDevicesParametersAndListLengthsFollowThem)
{
    Connect(d::keyboard);
    // The length depends on the report type parameter, and with none written yet the device
    // computes nothing and answers 0.
    EXPECT_EQ(dev->MaxDataListLength(), 0u) << "nothing computed before a parameter is written";
    dev->SetReportTypeParam(HidP_Input);
    // With the input type set, the length equals NumberInputDataIndices from the caps above.
    EXPECT_EQ(dev->MaxDataListLength(), 110u);
    dev->SetUsagePageParam(0x07);
    EXPECT_EQ(dev->MaxUsageListLength(), 14u);
    EXPECT_EQ(dev->MaxButtonListLength(), 14u);

    // The 0xFF fill shows that InitializeReportForID clears every byte, including byte 0, which
    // gets report ID 0.
    std::vector<uint8_t> report(9, 0xFF);
    ASSERT_EQ(dev->InitializeReportForID(HidP_Input, 0, report.data(), 9), HIDP_STATUS_SUCCESS);
    const USAGE keys[] = {0xE0, 0x1E};
    uint32_t count = 2;
    // count is in and out: it gives how many usages to set and comes back with the number handled.
    ASSERT_EQ(dev->SetButtons(keys, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    // Traced from the expected bytes: usage 0xE0 sets bit 0 of byte 1 and usage 0x1E lands in byte
    // 3, while byte 0 stays the report ID.
    EXPECT_EQ(report, (std::vector<uint8_t>{0, 0x01, 0, 0x1E, 0, 0, 0, 0, 0}));
    USAGE got[4] = {};
    count = 4;
    // GetButtons finds two pressed usages in a four-slot list, so count comes back as 2, in the
    // order 0xE0 then 0x1E.
    ASSERT_EQ(dev->GetButtons(got, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(got[0], 0xE0);
    EXPECT_EQ(got[1], 0x1E);
    USAGE_AND_PAGE pairs[4] = {};
    count = 4;
    // The Ex form pairs each usage with its page, and the page comes back as 0x07.
    ASSERT_EQ(dev->GetUsagesEx(pairs, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(pairs[1].UsagePage, 0x07);
    // With count 1 only keys[0] (0xE0) is unset, which clears bit 0 of byte 1.
    count = 1;
    ASSERT_EQ(dev->UnsetUsages(keys, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[1], 0);

    // The output kind with the LED page: the LED report.
    dev->SetReportTypeParam(HidP_Output);
    dev->SetUsagePageParam(0x08);
    // Five LED usages, the same number as NumberOutputDataIndices in the caps.
    EXPECT_EQ(dev->MaxUsageListLength(), 5u);
    HIDP_BUTTON_CAPS leds{};
    uint16_t capsCount = 1;
    // capsCount gives one slot, and the LED buttons fit in it as one range capability.
    ASSERT_EQ(dev->GetButtonCaps(&leds, capsCount), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(leds.UsagePage, 0x08);
    EXPECT_EQ(leds.u.Range.UsageMax, 5);
}

TEST_F(DeviceParserTest, ButtonsTurnedOffAndListedWithTheirPages)
{
    Connect(d::keyboard);
    dev->SetReportTypeParam(HidP_Input);
    dev->SetUsagePageParam(0x07);
    std::vector<uint8_t> report(9, 0);
    // Two of these usages end up as bits in byte 1 and two as entries in the key array.
    const USAGE down[] = {0xE0, 0xE1, 0x04, 0x05};
    uint32_t count = 4;
    ASSERT_EQ(dev->SetButtons(down, count, report.data(), 9), HIDP_STATUS_SUCCESS);

    const USAGE up[] = {0xE1, 0x04};
    count = 2;
    // 0xE1 and 0x04 come up, so of the modifier bits only bit 0 (0xE0) is left in byte 1.
    ASSERT_EQ(dev->UnsetButtons(up, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[1], 0x01) << "left Control stays down";
    USAGE_AND_PAGE held[8] = {};
    count = 8;
    // Only 0xE0 and 0x05 are still listed, each with page 0x07.
    ASSERT_EQ(dev->GetButtonsEx(held, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(held[0].Usage, 0xE0);
    EXPECT_EQ(held[0].UsagePage, 0x07);
    EXPECT_EQ(held[1].Usage, 0x05);
    EXPECT_EQ(held[1].UsagePage, 0x07);

    // A key that is not down cannot come up; on the LED page the keys are not found at all.
    count = 1;
    // count 1 passes only 0xE1, which was unset above.
    EXPECT_EQ(dev->UnsetButtons(up, count, report.data(), 9), HIDP_STATUS_BUTTON_NOT_PRESSED);
    dev->SetUsagePageParam(0x08);
    count = 1;
    // On page 0x08 the first usage, 0xE0, matches no capability, so the status is not-found rather
    // than not-pressed.
    EXPECT_EQ(dev->UnsetButtons(down, count, report.data(), 9), HIDP_STATUS_USAGE_NOT_FOUND);
    // Listing all pages needs no page: the LED page set makes no difference.
    count = 8;
    ASSERT_EQ(dev->GetButtonsEx(held, count, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(count, 2u);
}

// The joystick's buttons: 1 and 2 in its physical collection (1), 3 and 4 outside it.
struct ButtonCapsCase {
    // The name also becomes the generated test name.
    const char* name;
    HIDP_REPORT_TYPE type;
    // In these cases 0 for page, link or usage restricts nothing: AnyButton, with all three 0,
    // gets both capabilities.
    uint16_t page;
    uint16_t link;
    uint16_t usage;
    // Expected return status of GetSpecificButtonCaps.
    uint32_t status;
    std::vector<USAGE> firstUsages; // UsageMin of each capability given
};

class ButtonCapsTest : public DeviceParserTest, public ::testing::WithParamInterface<ButtonCapsCase> {};

// The four parameters written before the call together choose which button capabilities
// GetSpecificButtonCaps returns.
TEST_P(ButtonCapsTest, TheDevicesParametersChooseTheCapabilities)
{
    const ButtonCapsCase& c = GetParam();
    Connect(d::joystick);
    dev->SetReportTypeParam(c.type);
    dev->SetUsagePageParam(c.page);
    dev->SetLinkCollectionParam(c.link);
    dev->SetUsageParam(c.usage);
    HIDP_BUTTON_CAPS caps[4] = {};
    // count is in and out: four slots go in, and count comes back as the number filled, which is 0
    // whenever the expected list is empty.
    uint16_t count = 4;
    EXPECT_EQ(dev->GetSpecificButtonCaps(caps, count), c.status);
    std::vector<USAGE> firstUsages;
    for (uint16_t i = 0; i < count; ++i)
        firstUsages.push_back(caps[i].u.Range.UsageMin);
    EXPECT_EQ(firstUsages, c.firstUsages);
}

// UsageWithinARange: usage 4 falls in the capability starting at 3. UsageOutsideItsCollection:
// usage 3 is in that same capability, which is not in collection 1, so link 1 with usage 3 finds
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Parameters, ButtonCapsTest,
    ::testing::Values(ButtonCapsCase{"AnyButton", HidP_Input, 0, 0, 0, HIDP_STATUS_SUCCESS, {1, 3}},
                      ButtonCapsCase{"ButtonPage", HidP_Input, 0x09, 0, 0, HIDP_STATUS_SUCCESS, {1, 3}},
                      ButtonCapsCase{"PhysicalCollection", HidP_Input, 0, 1, 0, HIDP_STATUS_SUCCESS, {1}},
                      ButtonCapsCase{"UsageWithinARange", HidP_Input, 0, 0, 4, HIDP_STATUS_SUCCESS, {3}},
                      ButtonCapsCase{
                          "UsageOutsideItsCollection", HidP_Input, 0x09, 1, 3, HIDP_STATUS_USAGE_NOT_FOUND, {}},
                      ButtonCapsCase{"PageWithoutButtons", HidP_Input, 0x01, 0, 0, HIDP_STATUS_USAGE_NOT_FOUND, {}},
                      ButtonCapsCase{"KindWithoutButtons", HidP_Output, 0, 0, 0, HIDP_STATUS_USAGE_NOT_FOUND, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceParserTest, ValuesByTheUsageParameter)
{
    // The scaled descriptor carries values on page 0xFF00, chosen here by usage.
    Connect(d::scaled);
    dev->SetReportTypeParam(HidP_Input);
    dev->SetUsagePageParam(0xFF00);
    dev->SetUsageParam(1);
    std::vector<uint8_t> report(9, 0);
    // Physical -25 is stored as raw -250, a factor of 10 between the descriptor's physical and
    // logical ranges. GetScaledUsageValue reverses it below.
    ASSERT_EQ(dev->SetScaledUsageValue(-25, report.data(), 9), HIDP_STATUS_SUCCESS);
    uint32_t raw = 0;
    ASSERT_EQ(dev->GetUsageValue(raw, report.data(), 9), HIDP_STATUS_SUCCESS);
    // The raw value comes back unsigned, and the cast reads its low 16 bits as signed to compare
    // with -250.
    EXPECT_EQ(static_cast<int16_t>(raw), -250);
    int32_t physical = 0;
    ASSERT_EQ(dev->GetScaledUsageValue(physical, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(physical, -25);
    HIDP_VALUE_CAPS caps{};
    uint16_t count = 1;
    ASSERT_EQ(dev->GetSpecificValueCaps(&caps, count), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(caps.UnitsExp, 0x0Fu);

    // Usage 3 is a value array, so it is written and read as packed bytes rather than as one
    // value.
    dev->SetUsageParam(3);
    const uint8_t packed[5] = {0x01, 0x20, 0x00, 0x04, 0x00};
    ASSERT_EQ(dev->SetUsageValueArray(packed, 5, report.data(), 9), HIDP_STATUS_SUCCESS);
    uint8_t back[5] = {};
    ASSERT_EQ(dev->GetUsageValueArray(back, 5, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_TRUE(std::equal(packed, packed + 5, back));
    // The single-value call refuses an array usage.
    EXPECT_EQ(dev->SetUsageValue(1, report.data(), 9), HIDP_STATUS_IS_VALUE_ARRAY);

    HIDP_DATA data[4] = {};
    uint32_t length = 4;
    // GetData lists one entry per single value; the array from usage 3 gives none.
    ASSERT_EQ(dev->GetData(data, length, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(length, 2u) << "usage 1 and usage 2; the array has no single value";
    // data[1] is usage 2, and its new raw value shows up in report byte 3.
    data[1].RawValue = 7;
    length = 2;
    ASSERT_EQ(dev->SetData(data, length, report.data(), 9), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(report[3], 7);
}

TEST_F(DeviceParserTest, ADeviceThatCannotBeReachedGivesTheNullStatusButItsDescriptorStillAnswers)
{
    Connect(d::numbered);
    // Checking the device back in puts it out of reach, which the parser calls below report as
    // HIDP_STATUS_NULL.
    controller->CheckIn(checkedOut);
    ASSERT_FALSE(dev->IsCheckedOut());
    std::vector<uint8_t> report(3, 0);
    USAGE list[8];
    uint32_t count = 8;
    EXPECT_EQ(dev->GetUsages(list, count, report.data(), 3), HIDP_STATUS_NULL);
    HIDP_VALUE_CAPS caps{};
    uint16_t capsCount = 1;
    EXPECT_EQ(dev->GetValueCaps(&caps, capsCount), HIDP_STATUS_NULL);
    uint32_t raw = 0;
    EXPECT_EQ(dev->GetUsageValue(raw, report.data(), 3), HIDP_STATUS_NULL);
    dev->SetReportTypeParam(HidP_Feature);
    // Even with a report type written, the length stays 0 for a device out of reach.
    EXPECT_EQ(dev->MaxDataListLength(), 0u) << "not computed for a device out of reach";

    // These two read the descriptor only.
    ASSERT_EQ(dev->InitializeReportForID(HidP_Input, 2, report.data(), 3), HIDP_STATUS_SUCCESS);
    // The numbered descriptor puts the requested report ID in byte 0.
    EXPECT_EQ(report[0], 2);
    // The extended attributes have variable length, so the struct is read from a larger aligned
    // byte buffer.
    alignas(8) uint8_t buffer[64] = {};
    // length is in and out: it passes the buffer size to GetExtendedAttributes.
    uint32_t length = sizeof buffer;
    auto* attributes = reinterpret_cast<HIDP_EXTENDED_ATTRIBUTES*>(buffer);
    ASSERT_EQ(dev->GetExtendedAttributes(HidP_Feature, 0, attributes, length), HIDP_STATUS_SUCCESS);
    EXPECT_EQ(attributes->NumGlobalUnknowns, 1);

    // Unplugged, it stays out of reach even while a removal handler has it in hand.
    controller->SetOnRemoval([&](HidDevice* gone) {
        // The handler runs later, during removal, so it resets count itself before reusing the
        // captured list.
        count = 8;
        EXPECT_EQ(AsDevice(gone)->GetUsages(list, count, report.data(), 3), HIDP_STATUS_NULL);
    });
    hidsim_unplug(device);
    // Spinning the event loop delivers the removal, and with it the handler's check.
    ASSERT_TRUE(SpinEventLoopUntil([&] { return controller->NumCheckedInDevices() == 0; }));
}
