/*
 * Turns the platform library's record of one HID node into THidPnPInfo. FromPlatform copies the
 * identity, the report sizes and the report descriptor. Describe then derives the Windows-style
 * description from those copied fields. Describe must run last, because it parses ReportDescriptor
 * and reads Product and SerialNumber, which FromPlatform sets first.
 */
#include "hid/HidPnPInfo.h"

#include "hid/HidParserTypes.h"

#include <algorithm>
#include <cstring>

#include <linux/input.h>

namespace {

// The library promises zero-terminated texts; a text that fills its field is taken up to the field's end.
template <size_t N> QString Text(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, N)));
}

QString Hex4(uint32_t value)
{
    // Pads to at least four upper-case hex digits without cutting: 0x4d8 gives "04D8", and 0x12345
    // keeps all five digits.
    return QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

QString BusName(uint32_t bus)
{
    switch (bus) {
    case BUS_PCI:
        return QStringLiteral("PCI");
    case BUS_USB:
        return QStringLiteral("USB");
    case BUS_BLUETOOTH:
        return QStringLiteral("BLUETOOTH");
    case BUS_VIRTUAL:
        return QStringLiteral("VIRTUAL");
    case BUS_I2C:
        return QStringLiteral("I2C");
    case BUS_SPI:
        return QStringLiteral("SPI");
    default:
        // A bus not listed here leaves EnumeratorName empty.
        return QString();
    }
}

void Describe(THidPnPInfo& p, const vrxhid_device_info& info)
{
    // With vendor 0x04D8 and product 0xF708 this gives "HID\VID_04D8&PID_F708".
    const QString vidPid = QStringLiteral("HID\\VID_%1&PID_%2").arg(Hex4(info.vendor_id), Hex4(info.product_id));
    // The most specific id comes first: the one with the revision, then the one without it, then
    // the kernel's modalias when it is not empty.
    p.HardwareID = {vidPid + QStringLiteral("&REV_") + Hex4(info.version), vidPid};
    if (info.modalias[0] != 0)
        p.HardwareID.append(Text(info.modalias));
    // The parsed descriptor is a temporary that is freed at the end of this statement, after
    // CapsOf has copied its record.
    const HIDP_CAPS caps = CapsOf(
        ParseReportDescriptor(p.ReportDescriptor.constData(), static_cast<size_t>(p.ReportDescriptor.size())).get());
    // Only a descriptor with at least one link collection adds the usage-page entry; "HID_DEVICE"
    // is always the last compatible id.
    if (caps.NumberLinkCollectionNodes > 0)
        p.CompatibleIDs.append(QStringLiteral("HID_DEVICE_UP:%1_U:%2").arg(Hex4(caps.UsagePage), Hex4(caps.Usage)));
    p.CompatibleIDs.append(QStringLiteral("HID_DEVICE"));

    p.FriendlyName = Text(info.name);
    p.DeviceDescr = p.Product.isEmpty() ? p.FriendlyName : p.Product;
    p.Mfg = p.Manufacturer;
    p.ClassDescr = QStringLiteral("hidraw");
    p.Driver = Text(info.driver);
    p.Service = Text(info.transport_driver);
    p.LocationInfo = Text(info.phys);
    p.PhysDevObjName = Text(info.device_name);
    p.Address = Text(info.port_path);
    p.BusNumber = info.bus_number;
    p.LegacyBusType = info.bus;
    p.EnumeratorName = BusName(info.bus);
    p.BusType = QStringLiteral("{00000000-0000-0000-0000-000000000000}");
    // Removable counts only when the field is exactly 1. A removable device with a serial number
    // gets 0x4 | 0x10 = 0x14.
    p.Capabilities = (info.removable == 1 ? 0x4u : 0u) | (p.SerialNumber.isEmpty() ? 0u : 0x10u);
}

} // namespace

THidPnPInfo THidPnPInfo::FromPlatform(const vrxhid_device_info& info)
{
    THidPnPInfo p;
    p.DeviceID = Text(info.key);
    p.DevicePath = Text(info.node);
    p.Attributes.VendorID = info.vendor_id;
    p.Attributes.ProductID = info.product_id;
    p.Attributes.VersionNumber = info.version;
    p.Manufacturer = Text(info.manufacturer);
    p.Product = Text(info.product);
    p.SerialNumber = Text(info.serial);
    p.InputReportByteLength = info.input_report_length;
    p.OutputReportByteLength = info.output_report_length;
    p.FeatureReportByteLength = info.feature_report_length;
    p.NumberedReports = info.numbered_reports != 0;
    // A descriptor_size larger than the descriptor field is cut to the field's size, so the copy
    // never reads past the record.
    p.ReportDescriptor =
        QByteArray(reinterpret_cast<const char*>(info.descriptor),
                   static_cast<qsizetype>(std::min<uint32_t>(info.descriptor_size, sizeof info.descriptor)));
    Describe(p, info);
    return p;
}
