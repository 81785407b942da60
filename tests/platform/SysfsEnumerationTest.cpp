/*
 * Runs enumerateHidraw over a sysfs tree built under sysfs.root() and checks each
 * vrxhid_device_info it fills in. Each test adds USB devices with their attribute files, hidraw
 * nodes with a HID uevent and a report descriptor, and sometimes plain files, then reads the list
 * back through enumerate(), which also expects a zero return. The cases show where each field
 * comes from (the HID uevent, the USB interface, the USB device), when USB facts apply at all,
 * which nodes are left out, the order of the list and how long strings are cut.
 */
#include "FakeSysfs.h"

#include "platform/linux/SysfsEnumeration.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using vrx::platform::enumerateHidraw;

namespace {

// Has no report numbers; from it the tests expect 65-byte input and output lengths and no feature
// report.
const std::vector<uint8_t> vendorDefined64 = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95,
                                              0x40, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};
// Report 1: 8 bytes in; report 2: 2 bytes feature.
const std::vector<uint8_t> numbered = {0x85, 0x01, 0x75, 0x08, 0x95, 0x08, 0x81,
                                       0x02, 0x85, 0x02, 0x95, 0x02, 0xB1, 0x02};

// Relative to devices/; usbHidDevice is a HID device under the interface 1-2:1.0 of this USB
// device, so walking up from the HID device reaches the interface first and then the USB device.
const std::string usbDevice = "pci0000:00/0000:00:14.0/usb1/1-2";
const std::string usbHidDevice = usbDevice + "/1-2:1.0/0003:04D8:F708.0001";

// HID_ID holds bus, vendor and product as three hex fields: "0003:000004D8:0000F708" gives bus 3,
// vendor 0x04D8 and product 0xF708. HID_PHYS is always "phys", which the Bluetooth test reads
// back.
std::string hidUevent(const std::string& hidId, const std::string& name, const std::string& uniq)
{
    return "DRIVER=hid-generic\nHID_ID=" + hidId + "\nHID_NAME=" + name + "\nHID_PHYS=phys\nHID_UNIQ=" + uniq +
           "\nMODALIAS=hid:b0003\n";
}

class SysfsEnumerationTest : public testing::Test {
protected:
    // Uses EXPECT rather than ASSERT on the return, so a nonzero result is reported and the filled
    // list is still checked.
    std::vector<vrxhid_device_info> enumerate()
    {
        std::vector<vrxhid_device_info> devices;
        EXPECT_EQ(enumerateHidraw(sysfs.root(), devices), 0);
        return devices;
    }

    // The USB attributes are hex text, as in sysfs: bcdDevice "0102" becomes version 0x0102.
    void addInstrument(int number = 3)
    {
        sysfs.addUsbDevice(usbDevice, {{"idVendor", "04d8"},
                                       {"idProduct", "f708"},
                                       {"bcdDevice", "0102"},
                                       {"manufacturer", "Norvad"},
                                       {"product", "Vrx 8"},
                                       {"serial", "A1B2"}});
        sysfs.addHidraw(number, usbHidDevice, hidUevent("0003:000004D8:0000F708", "Norvad Vrx 8", "A1B2"),
                        vendorDefined64);
    }

    FakeSysfs sysfs;
};

TEST_F(SysfsEnumerationTest, IdentifiesAUsbInstrumentFromSysfsAlone)
{
    addInstrument();
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    const vrxhid_device_info& device = devices[0];
    // The key is the sysfs path of the hidraw entry under its HID device, while node is the /dev
    // path.
    EXPECT_EQ(std::string(device.key), (sysfs.root() / "devices" / usbHidDevice / "hidraw/hidraw3").string());
    EXPECT_STREQ(device.node, "/dev/hidraw3");
    EXPECT_EQ(device.bus, 3u);
    EXPECT_EQ(device.vendor_id, 0x04D8);
    EXPECT_EQ(device.product_id, 0xF708);
    EXPECT_EQ(device.version, 0x0102);
    EXPECT_STREQ(device.manufacturer, "Norvad");
    EXPECT_STREQ(device.product, "Vrx 8");
    EXPECT_STREQ(device.serial, "A1B2");
    // Report lengths count one byte for the report number even when the descriptor has none; the
    // numbered descriptor's 8-byte input report gives 9.
    EXPECT_EQ(device.input_report_length, 65);
    EXPECT_EQ(device.output_report_length, 65);
    EXPECT_EQ(device.feature_report_length, 0);
    EXPECT_EQ(device.numbered_reports, 0);
    ASSERT_EQ(device.descriptor_size, vendorDefined64.size());
    EXPECT_TRUE(std::equal(vendorDefined64.begin(), vendorDefined64.end(), device.descriptor));
}

TEST_F(SysfsEnumerationTest, DescribesTheNodeFromTheHidDeviceItsInterfaceAndItsUsbDevice)
{
    // devpath becomes port_path, busnum becomes bus_number and removable "removable" becomes 1.
    sysfs.addUsbDevice(usbDevice,
                       {{"idVendor", "04d8"}, {"devpath", "1.4"}, {"busnum", "3"}, {"removable", "removable"}});
    // The interface's uevent DRIVER supplies transport_driver, while the HID device's own DRIVER
    // supplies driver.
    sysfs.write("devices/" + usbDevice + "/1-2:1.0/uevent", "DEVTYPE=usb_interface\nDRIVER=usbhid\n");
    sysfs.addHidraw(3, usbHidDevice,
                    "DRIVER=hid-generic\nHID_ID=0003:000004D8:0000F708\nHID_NAME=Norvad Vrx 8\n"
                    "HID_PHYS=usb-0000:00:14.0-1.4/input0\nHID_UNIQ=\nMODALIAS=hid:b0003g0001v000004D8p0000F708\n",
                    vendorDefined64);
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    const vrxhid_device_info& d = devices[0];
    EXPECT_STREQ(d.name, "Norvad Vrx 8");
    EXPECT_STREQ(d.phys, "usb-0000:00:14.0-1.4/input0");
    EXPECT_STREQ(d.modalias, "hid:b0003g0001v000004D8p0000F708");
    // device_name is the last component of the HID device's path.
    EXPECT_STREQ(d.device_name, "0003:04D8:F708.0001");
    EXPECT_STREQ(d.driver, "hid-generic");
    EXPECT_STREQ(d.transport_driver, "usbhid");
    EXPECT_STREQ(d.port_path, "1.4");
    EXPECT_EQ(d.bus_number, 3u);
    EXPECT_EQ(d.removable, 1);
}

// attribute nullopt means no removable file is written at all.
struct RemovableCase {
    std::string name;
    std::optional<std::string> attribute;
    int32_t removable;
};

class RemovableTest : public SysfsEnumerationTest, public testing::WithParamInterface<RemovableCase> {};

// "removable" maps to 1 and "fixed" to 0; any other text, or no file, gives -1.
TEST_P(RemovableTest, ComesFromTheUsbDeviceWhenItSays)
{
    std::vector<std::pair<std::string, std::string>> attributes = {{"idVendor", "04d8"}};
    if (GetParam().attribute)
        attributes.emplace_back("removable", *GetParam().attribute);
    sysfs.addUsbDevice(usbDevice, attributes);
    sysfs.addHidraw(0, usbHidDevice, hidUevent("0003:000004D8:0000F708", "Vrx 8", ""), vendorDefined64);
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(devices[0].removable, GetParam().removable);
    // No interface uevent is written in this test, so the transport driver stays empty.
    EXPECT_STREQ(devices[0].transport_driver, "") << "an interface without a driver says nothing";
}

INSTANTIATE_TEST_SUITE_P(Attributes, RemovableTest,
                         testing::Values(RemovableCase{"Removable", "removable", 1}, RemovableCase{"Fixed", "fixed", 0},
                                         RemovableCase{"Unknown", "unknown", -1},
                                         RemovableCase{"Absent", std::nullopt, -1}),
                         [](const auto& info) { return info.param.name; });

// usbSerial nullopt means the USB device has no serial file.
struct SerialCase {
    std::string name;
    std::optional<std::string> usbSerial;
    std::string hidUniq;
    std::string expected;
};

class UsbSerialTest : public SysfsEnumerationTest, public testing::WithParamInterface<SerialCase> {};

// The USB serial attribute is taken when present, otherwise HID_UNIQ, otherwise an empty string.
TEST_P(UsbSerialTest, ComesFromTheUsbDeviceOrElseTheHidUniqueId)
{
    std::vector<std::pair<std::string, std::string>> attributes = {{"idVendor", "04d8"}, {"product", "Vrx 8"}};
    if (GetParam().usbSerial)
        attributes.emplace_back("serial", *GetParam().usbSerial);
    sysfs.addUsbDevice(usbDevice, attributes);
    sysfs.addHidraw(0, usbHidDevice, hidUevent("0003:000004D8:0000F708", "Vrx 8", GetParam().hidUniq), vendorDefined64);
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_EQ(std::string(devices[0].serial), GetParam().expected);
    // The manufacturer is empty when the USB device has no manufacturer file; it is not filled
    // from HID_NAME.
    EXPECT_STREQ(devices[0].manufacturer, "");
}

INSTANTIATE_TEST_SUITE_P(Serials, UsbSerialTest,
                         testing::Values(SerialCase{"UsbSerialWins", "A1B2", "OTHER", "A1B2"},
                                         SerialCase{"NoUsbSerial", std::nullopt, "UNIQ7", "UNIQ7"},
                                         SerialCase{"NoSerialAnywhere", std::nullopt, "", ""}),
                         [](const auto& info) { return info.param.name; });

// A Bluetooth keyboard sits below the USB adapter that carries its radio: the adapter's strings are not the
// keyboard's.
TEST_F(SysfsEnumerationTest, NonUsbDevicesTakeTheirStringsFromTheHidLayer)
{
    const std::string adapter = "pci0000:00/0000:00:14.0/usb1/1-5";
    sysfs.addUsbDevice(adapter, {{"idVendor", "8087"},
                                 {"bcdDevice", "0001"},
                                 {"manufacturer", "Radio maker"},
                                 {"product", "Radio"},
                                 {"serial", "RADIO1"},
                                 {"busnum", "1"},
                                 {"devpath", "5"},
                                 {"removable", "removable"}});
    // This HID device sits under the adapter's interface, but HID_ID gives bus 5, not 3, so
    // nothing is read from the USB device above it.
    sysfs.addHidraw(1, adapter + "/1-5:1.0/bluetooth/hci0/hci0:256/0005:046D:B342.0003",
                    hidUevent("0005:0000046D:0000B342", "Keyboard K", "aa:bb:cc:dd:ee:ff"), numbered);
    // An I2C HID device with no USB device above it; bus 0x18 comes from its HID_ID.
    sysfs.addHidraw(2, "pci0000:00/0000:00:15.1/i2c_designware.1/i2c-2/i2c-ELAN0001:00/0018:04F3:3043.0004",
                    hidUevent("0018:000004F3:00003043", "ELAN0001:00 04F3:3043", ""), vendorDefined64);

    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 2u);
    // The list follows node numbers, so hidraw1 comes before hidraw2.
    EXPECT_EQ(devices[0].bus, 5u);
    EXPECT_EQ(devices[0].vendor_id, 0x046D);
    EXPECT_EQ(devices[0].product_id, 0xB342);
    // With no USB device to read bcdDevice from, version stays 0.
    EXPECT_EQ(devices[0].version, 0);
    EXPECT_STREQ(devices[0].manufacturer, "");
    EXPECT_STREQ(devices[0].product, "Keyboard K");
    EXPECT_STREQ(devices[0].serial, "aa:bb:cc:dd:ee:ff");
    // The numbered descriptor sets numbered_reports, and its 8-byte input and 2-byte feature
    // reports become 9 and 3 with the report number byte.
    EXPECT_EQ(devices[0].numbered_reports, 1);
    EXPECT_EQ(devices[0].input_report_length, 9);
    EXPECT_EQ(devices[0].feature_report_length, 3);

    EXPECT_EQ(devices[0].removable, -1) << "the adapter's USB facts are not the keyboard's";
    EXPECT_EQ(devices[0].bus_number, 0u);
    EXPECT_STREQ(devices[0].port_path, "");
    // phys still comes from HID_PHYS on any bus.
    EXPECT_STREQ(devices[0].phys, "phys");

    EXPECT_EQ(devices[1].bus, 0x18u);
    EXPECT_STREQ(devices[1].manufacturer, "");
    EXPECT_STREQ(devices[1].product, "ELAN0001:00 04F3:3043");
    EXPECT_STREQ(devices[1].serial, "");
}

struct SkipCase {
    std::string name;
    std::string hidDevicePath;
    std::string uevent;
    std::vector<uint8_t> descriptor;
};

class UnidentifiableNodeTest : public SysfsEnumerationTest, public testing::WithParamInterface<SkipCase> {};

// Node 0 cannot be identified and the instrument sits at node 1; only hidraw1 comes back and
// enumerate still sees a zero return, so one bad node neither fails the call nor stops it.
TEST_P(UnidentifiableNodeTest, IsLeftOutAndTheOthersListed)
{
    sysfs.addHidraw(0, GetParam().hidDevicePath, GetParam().uevent, GetParam().descriptor);
    addInstrument(1);
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    EXPECT_STREQ(devices[0].node, "/dev/hidraw1");
}

const std::string otherDevice = "virtual/misc/uhid/0003:1234:5678.0009";

// A node is dropped when HID_ID is missing, empty, does not have exactly three hex fields, or has
// a vendor above 16 bits (0x00011234 > 0xFFFF); when its descriptor is empty or longer than
// VRXHID_DESCRIPTOR_MAX; or when its key path is too long for the key field.
INSTANTIATE_TEST_SUITE_P(
    Nodes, UnidentifiableNodeTest,
    testing::Values(
        SkipCase{"NoHidId", otherDevice, "DRIVER=hid-generic\nHID_NAME=x\n", vendorDefined64},
        SkipCase{"EmptyHidId", otherDevice, hidUevent("", "x", ""), vendorDefined64},
        SkipCase{"TwoFields", otherDevice, hidUevent("0003:00001234", "x", ""), vendorDefined64},
        SkipCase{"FourFields", otherDevice, hidUevent("0003:00001234:00005678:0", "x", ""), vendorDefined64},
        SkipCase{"NotHex", otherDevice, hidUevent("0003:0000G234:00005678", "x", ""), vendorDefined64},
        SkipCase{"VendorAbove16Bits", otherDevice, hidUevent("0003:00011234:00005678", "x", ""), vendorDefined64},
        SkipCase{"NoDescriptor", otherDevice, hidUevent("0003:00001234:00005678", "x", ""), {}},
        SkipCase{"DescriptorLongerThanTheKernelAllows", otherDevice, hidUevent("0003:00001234:00005678", "x", ""),
                 std::vector<uint8_t>(VRXHID_DESCRIPTOR_MAX + 1, 0)},
        SkipCase{"KeyLongerThanItsField",
                 "virtual/" + std::string(250, 'a') + "/" + std::string(250, 'b') + "/0003:1234:5678.0009",
                 hidUevent("0003:00001234:00005678", "x", ""), vendorDefined64}),
    [](const auto& info) { return info.param.name; });

TEST_F(SysfsEnumerationTest, ListsNodesInNumberOrder)
{
    // Added out of order; the list is sorted by number, so hidraw10 comes after hidraw2 even
    // though "10" sorts first as text.
    for (const int number : {10, 2, 1})
        sysfs.addHidraw(number, "virtual/misc/uhid/0003:1234:5678.00" + std::to_string(number),
                        hidUevent("0003:00001234:00005678", "x", ""), vendorDefined64);
    // An entry in class/hidraw whose name is not hidraw followed by a number is ignored.
    sysfs.write("class/hidraw/stray", "");
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 3u);
    EXPECT_STREQ(devices[0].node, "/dev/hidraw1");
    EXPECT_STREQ(devices[1].node, "/dev/hidraw2");
    EXPECT_STREQ(devices[2].node, "/dev/hidraw10");
}

TEST_F(SysfsEnumerationTest, NoHidrawClassMeansNoDevices)
{
    // The list starts with one entry, so the test shows enumerateHidraw clears it; a root with no
    // hidraw class, and a root that does not exist, both return 0 and an empty list.
    std::vector<vrxhid_device_info> devices(1);
    EXPECT_EQ(enumerateHidraw(sysfs.root(), devices), 0);
    EXPECT_TRUE(devices.empty());
    EXPECT_EQ(enumerateHidraw(sysfs.root() / "absent", devices), 0);
    EXPECT_TRUE(devices.empty());
}

// Strings are cut to VRXHID_STRING_MAX - 1 bytes so the NUL still fits, and a UTF-8 character that
// would cross that limit is left out whole.
TEST_F(SysfsEnumerationTest, LongStringsAreCutAtACharacterBoundary)
{
    std::string product;
    for (int i = 0; i < 200; ++i)
        product += "\xC3\xA9"; // é, two bytes
    sysfs.addUsbDevice(usbDevice,
                       {{"idVendor", "04d8"}, {"manufacturer", std::string(300, 'n')}, {"product", product}});
    sysfs.addHidraw(0, usbHidDevice, hidUevent("0003:000004D8:0000F708", "x", ""), vendorDefined64);
    const auto devices = enumerate();
    ASSERT_EQ(devices.size(), 1u);
    // ASCII is one byte per character, so the full VRXHID_STRING_MAX - 1 bytes are kept.
    EXPECT_EQ(std::string(devices[0].manufacturer), std::string(VRXHID_STRING_MAX - 1, 'n'));
    // The test expects one byte fewer than the limit here, so that no two-byte é is split in half.
    EXPECT_EQ(std::string(devices[0].product), product.substr(0, VRXHID_STRING_MAX - 2));
}

} // namespace
