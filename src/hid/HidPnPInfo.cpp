#include "hid/HidPnPInfo.h"

#include <cstring>

namespace {

// The library promises zero-terminated texts; a text that fills its field is taken up to the field's end.
template <size_t N> QString Text(const char (&field)[N])
{
    return QString::fromUtf8(field, static_cast<qsizetype>(strnlen(field, N)));
}

} // namespace

THidPnPInfo THidPnPInfo::FromPlatform(const vrxhid_device_info& info)
{
    THidPnPInfo p;
    p.DeviceID = Text(info.key);
    p.DevicePath = Text(info.node);
    p.BusType = info.bus;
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
    return p;
}
