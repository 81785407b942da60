/*
 * Finds the hidraw nodes listed under <sysfs>/class/hidraw, orders them by node number and
 * resolves each link to its device path. For each node, identify reads the HID device two levels
 * up: its uevent supplies bus, vendor, product and names, and its report_descriptor is copied and
 * measured by parseReportDescriptor. For USB devices, the device with idVendor further up the tree
 * supplies version, strings, port path, bus number and removability. Sysfs is only read, never
 * written, and a node whose identity or descriptor cannot be read is left out.
 */
#include "platform/linux/SysfsEnumeration.h"

#include "platform/linux/SysfsFiles.h"
#include "platform/parser/ReportDescriptor.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <linux/input.h>
#include <optional>
#include <string>
#include <string_view>

namespace vrx::platform {
namespace {

namespace fs = std::filesystem;

struct HidId {
    uint32_t bus = 0;
    uint16_t vendor = 0;
    uint16_t product = 0;
};

// The whole text must be hex digits, with no 0x prefix, sign or spaces; empty text, overflow or a
// value above max gives nothing.
std::optional<uint32_t> parseHex(std::string_view text, uint32_t max)
{
    uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 16);
    if (error != std::errc() || end != text.data() + text.size() || value > max)
        return std::nullopt;
    return value;
}

// HID_ID reads "BBBB:VVVVVVVV:PPPPPPPP" in hexadecimal.
std::optional<HidId> parseHidId(std::string_view text)
{
    // Splits at the first two colons: "0003:00001234:00005678" gives bus 3, vendor 0x1234, product
    // 0x5678. A third colon ends up in the product part and fails its parse.
    const size_t first = text.find(':');
    const size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto bus = parseHex(text.substr(0, first), UINT32_MAX);
    const auto vendor = parseHex(text.substr(first + 1, second - first - 1), UINT16_MAX);
    const auto product = parseHex(text.substr(second + 1), UINT16_MAX);
    if (!bus || !vendor || !product)
        return std::nullopt;
    return HidId{*bus, static_cast<uint16_t>(*vendor), static_cast<uint16_t>(*product)};
}

// Copies text into a fixed field, cut at a character boundary when it does not fit.
template <size_t N> void copyText(char (&field)[N], std::string_view text)
{
    // Cuts to N - 1 bytes and then backs off over UTF-8 continuation bytes: with N = 4 and "ab€"
    // (E2 82 AC), text[3] is 0x82, so the cut moves to 2 and the field holds "ab".
    size_t length = std::min(text.size(), N - 1);
    if (length < text.size())
        while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
            --length;
    std::memcpy(field, text.data(), length);
    field[length] = '\0';
}

bool isBelow(const fs::path& dir, const fs::path& root)
{
    // lexically_relative gives an empty path when no relative form exists, "." for root itself and
    // a leading ".." outside it, so only paths strictly below root pass; both paths must already
    // be canonical, as nothing is resolved here.
    const fs::path relative = dir.lexically_relative(root);
    return !relative.empty() && relative != "." && *relative.begin() != "..";
}

// The USB device (the one with idVendor) above a HID device, not looking above the devices folder.
std::optional<fs::path> usbDeviceAbove(const fs::path& hidDevice, const fs::path& devicesRoot)
{
    // Starts at the HID device's parent and climbs until devicesRoot itself, so a device with no
    // USB ancestor gives nothing; an error from exists counts as absent.
    for (fs::path dir = hidDevice.parent_path(); isBelow(dir, devicesRoot); dir = dir.parent_path()) {
        std::error_code error;
        if (fs::exists(dir / "idVendor", error))
            return dir;
    }
    return std::nullopt;
}

// hidraw<N> gives N; other names give nothing.
std::optional<uint32_t> hidrawNumber(std::string_view name)
{
    constexpr std::string_view prefix = "hidraw";
    // Plain "hidraw" and names with anything after the digits, such as "hidraw1a", give nothing.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return std::nullopt;
    uint32_t number = 0;
    const auto [end, error] = std::from_chars(name.data() + prefix.size(), name.data() + name.size(), number);
    if (error != std::errc() || end != name.data() + name.size())
        return std::nullopt;
    return number;
}

// What sysfs says of the node beyond its identity: names, place, drivers.
void describe(vrxhid_device_info& info, const fs::path& hidDevice, const std::string& uevent,
              const std::optional<fs::path>& usb)
{
    copyText(info.name, ueventValue(uevent, "HID_NAME").value_or(std::string()));
    copyText(info.phys, ueventValue(uevent, "HID_PHYS").value_or(std::string()));
    copyText(info.modalias, ueventValue(uevent, "MODALIAS").value_or(std::string()));
    copyText(info.device_name, hidDevice.filename().native());
    copyText(info.driver, ueventValue(uevent, "DRIVER").value_or(std::string()));
    const std::string transport = readAttribute(hidDevice.parent_path() / "uevent");
    copyText(info.transport_driver, ueventValue(transport, "DRIVER").value_or(std::string()));
    // -1 stays for non-USB devices and for a removable attribute other than "removable" or
    // "fixed".
    info.removable = -1;
    if (!usb)
        return;
    copyText(info.port_path, readAttribute(*usb / "devpath"));
    uint32_t busNumber = 0;
    const std::string bus = readAttribute(*usb / "busnum");
    // A busnum that does not parse leaves bus_number at the zero identify started from.
    if (std::from_chars(bus.data(), bus.data() + bus.size(), busNumber).ec == std::errc())
        info.bus_number = busNumber;
    const std::string removable = readAttribute(*usb / "removable");
    if (removable == "removable")
        info.removable = 1;
    else if (removable == "fixed")
        info.removable = 0;
}

std::optional<vrxhid_device_info> identify(const fs::path& syspath, std::string_view name, const fs::path& devicesRoot)
{
    const std::string node = "/dev/" + std::string(name);
    // Paths that would not fit whole are dropped rather than cut, so key and node never hold a
    // truncated path.
    if (syspath.native().size() >= VRXHID_KEY_MAX || node.size() >= VRXHID_NODE_MAX)
        return std::nullopt;

    // The hidraw node sits in <hid device>/hidraw/hidrawN.
    const fs::path hidDevice = syspath.parent_path().parent_path();
    const std::string uevent = readAttribute(hidDevice / "uevent");
    const auto id = parseHidId(ueventValue(uevent, "HID_ID").value_or(std::string()));
    if (!id)
        return std::nullopt;
    // readSmallFile returns nothing above VRXHID_DESCRIPTOR_MAX bytes, which bounds the memcpy
    // into info.descriptor below.
    const auto descriptor = readSmallFile(hidDevice / "report_descriptor", VRXHID_DESCRIPTOR_MAX);
    if (!descriptor || descriptor->empty())
        return std::nullopt;

    vrxhid_device_info info{};
    copyText(info.key, syspath.native());
    copyText(info.node, node);
    info.bus = id->bus;
    info.vendor_id = id->vendor;
    info.product_id = id->product;

    // The strings of a USB device are its own string descriptors, as Windows shows them. Other buses
    // (Bluetooth, I2C) only have the HID layer's name and unique id; their parents may still be USB
    // devices (a Bluetooth adapter), whose strings are not this device's.
    const auto usb = id->bus == BUS_USB ? usbDeviceAbove(hidDevice, devicesRoot) : std::nullopt;
    std::string serial;
    if (usb) {
        info.version = static_cast<uint16_t>(parseHex(readAttribute(*usb / "bcdDevice"), UINT16_MAX).value_or(0));
        copyText(info.manufacturer, readAttribute(*usb / "manufacturer"));
        copyText(info.product, readAttribute(*usb / "product"));
        serial = readAttribute(*usb / "serial");
    } else {
        copyText(info.product, ueventValue(uevent, "HID_NAME").value_or(std::string()));
    }
    // A USB device without a serial attribute, and any other bus, falls back to the HID layer's
    // unique id.
    if (serial.empty())
        serial = ueventValue(uevent, "HID_UNIQ").value_or(std::string());
    copyText(info.serial, serial);
    describe(info, hidDevice, uevent, usb);

    const auto bytes = reinterpret_cast<const uint8_t*>(descriptor->data());
    // Only the lengths and the numbered flag are kept from the walk; the raw bytes are copied as
    // read.
    const ReportLengths lengths = parseReportDescriptor({bytes, descriptor->size()});
    info.input_report_length = lengths.input;
    info.output_report_length = lengths.output;
    info.feature_report_length = lengths.feature;
    info.numbered_reports = lengths.numbered ? 1 : 0;
    info.descriptor_size = static_cast<uint32_t>(descriptor->size());
    std::memcpy(info.descriptor, descriptor->data(), descriptor->size());
    return info;
}

} // namespace

int enumerateHidraw(const fs::path& sysfsRoot, std::vector<vrxhid_device_info>& devices)
{
    devices.clear();
    std::error_code error;
    // Resolving the root up front lets isBelow compare the resolved node paths with devicesRoot
    // lexically; a missing sysfs root gives an empty list and 0.
    const fs::path root = fs::canonical(sysfsRoot, error);
    if (error)
        return error == std::errc::no_such_file_or_directory ? 0 : -error.value();

    struct Entry {
        uint32_t number;
        std::string name;
    };
    std::vector<Entry> entries;
    // A missing class/hidraw folder means no hidraw nodes, not an error.
    fs::directory_iterator dir(root / "class" / "hidraw", error);
    if (error)
        return error == std::errc::no_such_file_or_directory ? 0 : -error.value();
    for (const fs::directory_iterator end; dir != end; dir.increment(error)) {
        const std::string name = dir->path().filename().native();
        if (const auto number = hidrawNumber(name))
            entries.push_back({*number, name});
    }
    // An error while stepping through the folder returns its negated code, leaving devices empty.
    if (error)
        return -error.value();
    // Numeric order puts hidraw2 before hidraw10, which name order would reverse.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.number < b.number; });

    const fs::path devicesRoot = root / "devices";
    for (const Entry& entry : entries) {
        // Resolves the class link to the device's real place under devices; a node that vanished
        // since the listing is skipped.
        const fs::path syspath = fs::canonical(root / "class" / "hidraw" / entry.name, error);
        if (error)
            continue;
        if (auto info = identify(syspath, entry.name, devicesRoot))
            devices.push_back(*info);
    }
    return 0;
}

} // namespace vrx::platform
