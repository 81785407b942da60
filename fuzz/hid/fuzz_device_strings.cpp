// The strings a device supplies, as sysfs holds them, through to the device match: its USB device's
// manufacturer, product and serial attributes and its HID device's uevent (the HID layer's name and
// unique id, and whatever else a kernel puts there), read by the Linux platform library's enumeration,
// taken by the HID layer into the device's names, and matched against the instruments' names and the
// product name of the settings file.
//
// What must hold: the node is listed with the identity its uevent gives; each name reaches the device
// as the attribute file held it (without the one line end sysfs adds, up to a NUL), or, when longer
// than its field, cut there at a character boundary; the HID layer's texts are those names read as
// UTF-8; a device whose names are the accepted ones in any letter case is accepted, and one that is
// accepted has one of them, letter case aside.
//
// The input: the first byte chooses the bus (bit 0: Bluetooth, whose names come from the uevent
// alone) and which ASCII letters of the names the case test flips (the other bits); the rest holds, cut
// at the byte 0x1E, the manufacturer, product and serial attributes, more uevent lines, and the
// product name of the settings file.

#include "FakeSysfs.h"
#include "base/IniFile.h"
#include "hid/HidPnPInfo.h"
#include "platform/hidplatform.h"
#include "platform/linux/SysfsEnumeration.h"
#include "session/DeviceMatch.h"
#include "session/ProgramSettings.h"

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// Report 1 of 64 bytes in and out, as the instrument's.
const std::vector<uint8_t> Descriptor = {0x06, 0x00, 0xFF, 0x09, 0x01, 0xA1, 0x01, 0x75, 0x08, 0x95,
                                         0x40, 0x09, 0x01, 0x81, 0x02, 0x09, 0x01, 0x91, 0x02, 0xC0};

const std::string UsbDevice = "pci0000:00/0000:00:14.0/usb1/1-2";
const std::string UsbHidDevice = UsbDevice + "/1-2:1.0/0003:04D8:F708.0001";
const std::string BluetoothHidDevice = "platform/bt/hci0/hci0:256/0005:04D8:F708.0002";

// The value a uevent gives for a key: the first line "KEY=value".
std::string UeventValue(std::string_view uevent, std::string_view key)
{
    for (size_t start = 0; start <= uevent.size();) {
        const size_t end = std::min(uevent.find('\n', start), uevent.size());
        const std::string_view line = uevent.substr(start, end - start);
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=')
            return std::string(line.substr(key.size() + 1));
        start = end + 1;
    }
    return {};
}

// A name as a field of the platform library holds it: up to a NUL, and when longer than the field, a
// prefix of it that ends before a character (never inside one).
template <size_t N> void CheckField(const char (&field)[N], std::string name)
{
    name = name.substr(0, name.find('\0'));
    const size_t length = ::strnlen(field, N);
    Check(length < N);
    Check(std::string_view(field, length) == std::string_view(name).substr(0, length));
    if (name.size() < N)
        Check(length == name.size());
    else
        Check((static_cast<unsigned char>(name[length]) & 0xC0) != 0x80);
}

// Sysfs serves an attribute as one page at most.
constexpr size_t PageBytes = 4096;

// The attribute file's text as the enumeration reads it: without the line end sysfs adds; none from a
// file longer than a page, which sysfs never serves.
std::string AttributeText(std::string file)
{
    if (file.size() > PageBytes)
        return {};
    if (!file.empty() && file.back() == '\n')
        file.pop_back();
    return file;
}

// The ASCII letters chosen by the bits flipped to the other case.
QString FlipCase(QString name, unsigned bits)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) && (bits >> (i % 7)) & 1)
            name[i] = QChar(char16_t(c ^ 0x20));
    }
    return name;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const bool bluetooth = data[0] & 1;
    const unsigned flips = data[0] >> 1;
    const QList<QByteArray> parts =
        QByteArray(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1)).split('\x1E');
    const auto part = [&](qsizetype i) { return parts.value(i).toStdString(); };

    const FakeSysfs sysfs;
    // The kernel ends each attribute with a line end; the names themselves may hold any byte.
    const std::string manufacturer = part(0) + "\n";
    const std::string product = part(1) + "\n";
    const std::string serial = part(2) + "\n";
    // The uevent within a page too, so that its identity is read.
    const std::string id = std::string("HID_ID=") + (bluetooth ? "0005" : "0003") + ":000004D8:0000F708\n";
    const std::string uevent = id + part(3).substr(0, PageBytes - id.size());
    if (!bluetooth)
        sysfs.addUsbDevice(UsbDevice, {{"idVendor", "04d8"}, {"idProduct", "f708"}, {"bcdDevice", "0102"}});
    for (const auto& [name, content] :
         {std::pair{"manufacturer", manufacturer}, {"product", product}, {"serial", serial}})
        if (!bluetooth)
            sysfs.write("devices/" + UsbDevice + "/" + name, content);
    sysfs.addHidraw(0, bluetooth ? BluetoothHidDevice : UsbHidDevice, uevent, Descriptor);

    std::vector<vrxhid_device_info> devices;
    Check(vrx::platform::enumerateHidraw(sysfs.root(), devices) == 0);
    Check(devices.size() == 1);
    const vrxhid_device_info& info = devices.front();
    Check(info.bus == (bluetooth ? 5u : 3u) && info.vendor_id == 0x04D8 && info.product_id == 0xF708);

    const std::string uniq = UeventValue(uevent, "HID_UNIQ");
    if (bluetooth) {
        CheckField(info.manufacturer, "");
        CheckField(info.product, UeventValue(uevent, "HID_NAME"));
        CheckField(info.serial, uniq);
    } else {
        CheckField(info.manufacturer, AttributeText(manufacturer));
        CheckField(info.product, AttributeText(product));
        CheckField(info.serial, AttributeText(serial).empty() ? uniq : AttributeText(serial));
    }
    CheckField(info.name, UeventValue(uevent, "HID_NAME"));

    const THidPnPInfo pnp = THidPnPInfo::FromPlatform(info);
    Check(pnp.Manufacturer == QString::fromUtf8(info.manufacturer));
    Check(pnp.Product == QString::fromUtf8(info.product));
    Check(pnp.SerialNumber == QString::fromUtf8(info.serial));

    // The product name as the settings file gives it.
    const QString iniPath = QString::fromStdString((sysfs.root() / "vrx.ini").string());
    {
        QFile ini(iniPath);
        Check(ini.open(QIODevice::WriteOnly));
        ini.write("[USB]\nProductName=" + parts.value(4) + "\n");
    }
    const QString extra = ReadAppSettings(TMemIniFile(iniPath)).ProductName;

    const bool accepted = IsInstrument(pnp.Manufacturer, pnp.Product, extra);
    Check(IsInstrument(FlipCase(pnp.Manufacturer, flips), FlipCase(pnp.Product, flips >> 3), extra) == accepted);
    const auto same = [](const QString& a, const QString& b) { return a.toLower() == b.toLower(); };
    if (accepted)
        Check(same(pnp.Manufacturer, QStringLiteral("norvad")) &&
              (same(pnp.Product, QStringLiteral("vrx")) || same(pnp.Product, QStringLiteral("norvad-mk")) ||
               (!extra.isEmpty() && same(pnp.Product, extra))));
    return 0;
}
