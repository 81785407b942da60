// The device description, the controller's class look-ups, the node's own device-control requests and
// the reader thread's name.

#include "HidStackTest.h"

#include "hid/HidBinding.h"
#include "support/EventLoop.h"
#include "support/HidDescriptors.h"

#include <QDir>
#include <QFile>

#include <cstring>
#include <linux/hidraw.h>
#include <linux/input.h>

namespace {

// A node as the platform library lists it, with every fact of the description set.
vrxhid_device_info ListedNode()
{
    vrxhid_device_info info{};
    std::strcpy(info.key, "/sys/devices/pci0000:00/usb1/1-2/1-2:1.0/0003:04D8:F708.0001/hidraw/hidraw3");
    std::strcpy(info.node, "/dev/hidraw3");
    info.bus = BUS_USB;
    info.vendor_id = 0x04D8;
    info.product_id = 0xF708;
    info.version = 0x0102;
    std::strcpy(info.manufacturer, "Norvad");
    std::strcpy(info.product, "Vrx 8");
    std::strcpy(info.serial, "A1B2");
    // The size is set before the copy, so memcpy moves exactly the instrument descriptor's bytes;
    // a later test overrides it to check that reading stays within the descriptor field.
    info.descriptor_size = static_cast<uint32_t>(hiddescriptors::instrument.size());
    std::memcpy(info.descriptor, hiddescriptors::instrument.data(), info.descriptor_size);
    std::strcpy(info.name, "Norvad Vrx 8");
    std::strcpy(info.phys, "usb-0000:00:14.0-2/input0");
    std::strcpy(info.modalias, "hid:b0003g0001v000004D8p0000F708");
    std::strcpy(info.device_name, "0003:04D8:F708.0001");
    std::strcpy(info.driver, "hid-generic");
    std::strcpy(info.transport_driver, "usbhid");
    std::strcpy(info.port_path, "2");
    info.bus_number = 1;
    // With a non-empty serial, removable = 1 gives the 0x4 | 0x10 that the first test expects; the
    // fallback test clears both and expects 0.
    info.removable = 1;
    return info;
}

} // namespace

TEST_F(HidStackTest, DescriptionPropertiesComeFromTheirCounterparts)
{
    ASSERT_TRUE(BindHid());
    const THidPnPInfo p = THidPnPInfo::FromPlatform(ListedNode());
    // The checks run after UnbindHid, so every value in p must stand on its own once the binding
    // is gone.
    UnbindHid();
    EXPECT_EQ(p.DeviceDescr, "Vrx 8");
    EXPECT_EQ(p.FriendlyName, "Norvad Vrx 8");
    EXPECT_EQ(p.Mfg, "Norvad");
    // Hardware ids run from most to least specific. With version 0x0102, the first is VID, PID and
    // REV_0102, the second is VID and PID, and the listing's modalias comes last, as it is.
    EXPECT_EQ(p.HardwareID, (QStringList{"HID\\VID_04D8&PID_F708&REV_0102", "HID\\VID_04D8&PID_F708",
                                         "hid:b0003g0001v000004D8p0000F708"}));
    // The first compatible id names the usage page and usage of the descriptor's top-level
    // collection. With descriptor_size 0 only HID_DEVICE remains, as the next test shows.
    EXPECT_EQ(p.CompatibleIDs, (QStringList{"HID_DEVICE_UP:FF00_U:0001", "HID_DEVICE"}));
    // CountByClass and CheckOutByClass later match against this exact text.
    EXPECT_EQ(p.ClassDescr, "hidraw");
    EXPECT_EQ(p.Driver, "hid-generic");
    EXPECT_EQ(p.Service, "usbhid");
    EXPECT_EQ(p.LocationInfo, "usb-0000:00:14.0-2/input0");
    EXPECT_EQ(p.PhysDevObjName, "0003:04D8:F708.0001");
    EXPECT_EQ(p.Address, "2");
    EXPECT_EQ(p.BusNumber, 1u);
    EXPECT_EQ(p.LegacyBusType, static_cast<uint32_t>(BUS_USB));
    // The enumerator is the bus name in upper case; BusNameTest checks the other buses.
    EXPECT_EQ(p.EnumeratorName, "USB");
    EXPECT_EQ(p.Capabilities, 0x4u | 0x10u) << "removable, with a unique id";
    EXPECT_EQ(p.BusType, "{00000000-0000-0000-0000-000000000000}");
    // Linux has nothing for these.
    EXPECT_TRUE(p.ClassGUID.isEmpty());
    EXPECT_TRUE(p.UpperFilters.isEmpty() && p.LowerFilters.isEmpty());
    EXPECT_TRUE(p.SecuritySDS.isEmpty() && p.Characteristics.isEmpty() && p.UINumberFormat.isEmpty());
    // Summing the four unsigned fields checks in one expectation that each is zero.
    EXPECT_EQ(p.ConfigFlags + p.DevType + p.Exclusive + p.UINumber, 0u);
}

TEST_F(HidStackTest, ADescriptionWithoutProductOrSerialFallsBackAndClaimsNoUniqueId)
{
    // Clearing the first byte of product, serial and modalias leaves them empty. DeviceDescr then
    // falls back to the name, the missing serial and removable = 0 leave Capabilities at 0, and
    // the empty modalias drops the third hardware id, leaving 2.
    vrxhid_device_info info = ListedNode();
    info.product[0] = 0;
    info.serial[0] = 0;
    info.modalias[0] = 0;
    info.removable = 0;
    info.bus = BUS_BLUETOOTH;
    info.descriptor_size = 0;
    const THidPnPInfo p = THidPnPInfo::FromPlatform(info);
    EXPECT_EQ(p.DeviceDescr, "Norvad Vrx 8");
    EXPECT_EQ(p.Capabilities, 0u);
    EXPECT_EQ(p.HardwareID.size(), 2);
    EXPECT_EQ(p.CompatibleIDs, QStringList{"HID_DEVICE"}) << "no collection to name";
    EXPECT_EQ(p.EnumeratorName, "BLUETOOTH");
}

// The name is also the test's suffix, through the lambda at instantiation.
struct BusCase {
    const char* name;
    uint32_t bus;
    const char* enumerator;
};

class BusNameTest : public ::testing::TestWithParam<BusCase> {};

TEST_P(BusNameTest, TheEnumeratorIsNamedAfterTheBus)
{
    vrxhid_device_info info = ListedNode();
    info.bus = GetParam().bus;
    EXPECT_EQ(THidPnPInfo::FromPlatform(info).EnumeratorName, GetParam().enumerator);
}

// BUS_ISA has no name in the mapping, so its enumerator is expected to be empty.
INSTANTIATE_TEST_SUITE_P(Buses, BusNameTest,
                         ::testing::Values(BusCase{"Pci", BUS_PCI, "PCI"}, BusCase{"Virtual", BUS_VIRTUAL, "VIRTUAL"},
                                           BusCase{"I2c", BUS_I2C, "I2C"}, BusCase{"Spi", BUS_SPI, "SPI"},
                                           BusCase{"Unknown", BUS_ISA, ""}),
                         [](const auto& info) { return std::string(info.param.name); });

// A listing whose texts fill their fields without an end, or whose descriptor length claims more than its
// field holds, is read within its fields.
TEST_F(HidStackTest, ADescriptionIsReadWithinTheFieldsOfTheListing)
{
    vrxhid_device_info info = ListedNode();
    // Filling every byte leaves manufacturer with no terminating zero. The expected text therefore
    // has exactly sizeof manufacturer characters, and product, the next field checked, is still
    // read as "Vrx 8".
    std::memset(info.manufacturer, 'M', sizeof info.manufacturer);
    info.descriptor_size = UINT32_MAX;
    const THidPnPInfo p = THidPnPInfo::FromPlatform(info);
    EXPECT_EQ(p.Manufacturer, QString(static_cast<int>(sizeof info.manufacturer), QLatin1Char('M')));
    EXPECT_EQ(p.Product, "Vrx 8");
    // UINT32_MAX is cut down to the size of the descriptor field, not copied past it.
    EXPECT_EQ(p.ReportDescriptor.size(), static_cast<qsizetype>(sizeof info.descriptor));
}

TEST_F(HidStackTest, ClassLookUpsMatchTheDescriptionsClass)
{
    Plug(InstrumentIdentity("S1"));
    Plug(InstrumentIdentity("S2"));
    StartController(QString());
    WaitForArrivals(2);
    EXPECT_EQ(controller->CountByClass(QStringLiteral("hidraw")), 2);
    // Class matching is case-sensitive: "HIDRAW" finds neither device.
    EXPECT_EQ(controller->CountByClass(QStringLiteral("HIDRAW")), 0);
    HidDevice* first = nullptr;
    // Successive check-outs by class lend the devices in plug order, S1 and then S2. A third finds
    // none left, an empty class matches nothing, and a failed call leaves the pointer null.
    ASSERT_TRUE(controller->CheckOutByClass(first, QStringLiteral("hidraw")));
    EXPECT_EQ(first->SerialNumber(), "S1");
    HidDevice* second = nullptr;
    ASSERT_TRUE(controller->CheckOutByClass(second, QStringLiteral("hidraw")));
    EXPECT_EQ(second->SerialNumber(), "S2");
    HidDevice* none = nullptr;
    EXPECT_FALSE(controller->CheckOutByClass(none, QStringLiteral("hidraw")));
    EXPECT_FALSE(controller->CheckOutByClass(none, QString()));
    EXPECT_EQ(none, nullptr);
    EXPECT_EQ(controller->CountByClass(QStringLiteral("hidraw")), 2) << "counting includes lent devices";
}

TEST_F(HidStackTest, SimulatedDevicesCarryADescription)
{
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    const THidPnPInfo& p = AsDevice(checkedOut)->PnPInfo();
    EXPECT_EQ(p.FriendlyName, "norvad vrx");
    // The simulated identity is vendor 0x1234, product 0x5678 and revision 0x0100, which makes up
    // the first hardware id.
    EXPECT_EQ(p.HardwareID.first(), "HID\\VID_1234&PID_5678&REV_0100");
    EXPECT_EQ(p.CompatibleIDs.first(), "HID_DEVICE_UP:FF00_U:0001");
    EXPECT_EQ(p.Driver, "hid-generic");
}

class DeviceControlTest : public HidStackTest {
protected:
    void SetUp() override
    {
        HidStackTest::SetUp();
        Plug(InstrumentIdentity());
        StartController();
        WaitForArrivals(1);
        // An ASSERT in SetUp ends the test before its body, so dev is never null inside the tests
        // below.
        ASSERT_NE(checkedOut, nullptr);
        dev = AsDevice(checkedOut);
    }

    THidDevice* dev = nullptr;
};

TEST_F(DeviceControlTest, DescriptorNameAndIdsComeThroughTheNodesOwnRequests)
{
    uint32_t returned = 0;
    int size = 0;
    // HIDIOCGRDESCSIZE writes an int, so the output buffer is just size.
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGRDESCSIZE, nullptr, 0, &size, sizeof size, returned));
    EXPECT_EQ(size, dev->PnPInfo().ReportDescriptor.size());

    hidraw_report_descriptor descriptor{};
    descriptor.size = static_cast<uint32_t>(size);
    // hidraw_report_descriptor carries its length as input. Only the size member goes in, while
    // the whole struct, with its value array, comes back.
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGRDESC, &descriptor, sizeof descriptor.size, &descriptor, sizeof descriptor,
                                     returned));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(descriptor.value), size), dev->PnPInfo().ReportDescriptor);

    char name[64] = {};
    // HIDIOCGRAWNAME encodes the buffer length in the request code. returned counts the
    // terminating zero: 10 characters + 1 = 11.
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGRAWNAME(sizeof name), nullptr, 0, name, sizeof name, returned));
    EXPECT_STREQ(name, "norvad vrx");
    EXPECT_EQ(returned, std::strlen("norvad vrx") + 1);

    hidraw_devinfo ids{};
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGRAWINFO, nullptr, 0, &ids, sizeof ids, returned));
    EXPECT_EQ(ids.bustype, static_cast<uint32_t>(BUS_USB));
    // hidraw_devinfo keeps vendor and product as signed 16-bit values, so they are cast back to
    // uint16_t before being compared with the ids.
    EXPECT_EQ(static_cast<uint16_t>(ids.vendor), 0x1234);
    EXPECT_EQ(static_cast<uint16_t>(ids.product), 0x5678);

    char phys[64] = {};
    ASSERT_TRUE(dev->DeviceIoControl(HIDIOCGRAWPHYS(sizeof phys), nullptr, 0, phys, sizeof phys, returned));
    EXPECT_EQ(QString(phys), dev->PnPInfo().LocationInfo);
}

struct RefusedCase {
    const char* name;
    unsigned long code;
    // The length of the output buffer passed to the request, which may be smaller than the request
    // itself needs.
    uint32_t outSize;
};

class RefusedControlTest : public DeviceControlTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedControlTest, FailsWithoutTouchingTheBuffer)
{
    uint8_t out[64];
    // Filling the buffer with 0xEE and presetting returned to 7 shows that a refusal writes
    // nothing and resets returned to 0.
    std::memset(out, 0xEE, sizeof out);
    uint32_t returned = 7;
    EXPECT_FALSE(dev->DeviceIoControl(GetParam().code, nullptr, 0, out, GetParam().outSize, returned));
    EXPECT_EQ(returned, 0u);
    EXPECT_EQ(out[0], 0xEE);
}

INSTANTIATE_TEST_SUITE_P(Codes, RefusedControlTest,
                         ::testing::Values(
                             // Reports the device does not hold: their requests stall.
                             RefusedCase{"FeatureReportStalls", HIDIOCGFEATURE(9), 64},
                             RefusedCase{"InputReportStalls", HIDIOCGINPUT(9), 64},
                             // Not one of the node's requests, or one that would write more than the buffer holds.
                             RefusedCase{"RequestOfAnotherDevice", _IOR('J', 0x04, int), 64},
                             RefusedCase{"SetInputIsNotOffered", HIDIOCSINPUT(9), 64},
                             RefusedCase{"NameLongerThanTheBuffer", HIDIOCGRAWNAME(64), 32},
                             RefusedCase{"InfoIntoTooSmallABuffer", HIDIOCGRAWINFO, 4}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HidStackTest, TheReaderThreadCarriesItsClassNameAsTheKernelKeepsIt)
{
    Plug(InstrumentIdentity());
    StartController();
    WaitForArrivals(1);
    // The no-op data handler is what gives the device a reader thread to look for.
    checkedOut->SetOnData([](HidDevice*, uint8_t, const uint8_t*, uint16_t) {});
    const auto readerNamed = [] {
        for (const QString& task :
             QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            QFile comm(QStringLiteral("/proc/self/task/%1/comm").arg(task));
            // The kernel keeps at most 15 characters of a thread's name, so the expected comm is
            // the class name cut to that length.
            if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "THidDeviceReadT")
                return true;
        }
        return false;
    };
    // The thread starts asynchronously, so the event loop is spun until a matching task appears.
    // The handler is cleared before the test ends.
    EXPECT_TRUE(SpinEventLoopUntil(readerNamed));
    checkedOut->SetOnData(nullptr);
}
