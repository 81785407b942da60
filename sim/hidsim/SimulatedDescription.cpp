/*
 * Fills in a device's listing and answers its device-control requests. DescribeReports takes the
 * report lengths either by parsing the identity's descriptor or straight from the identity, with a
 * generated descriptor. DescribeNode then makes sysfs-style names from the id, vendor, product and
 * names already in the listing. AnswerDeviceControl passes the request code to the platform's
 * decoder, which calls back with a request kind. The callback answers from the listing or forwards
 * report requests to the device's ControlPipe. Running out of memory turns into false or -ENOMEM.
 */
#include "hidsim/SimulatedDescription.h"

#include "hidsim/SyntheticDescriptor.h"
#include "platform/linux/DeviceControl.h"
#include "platform/parser/ReportDescriptor.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>

#include <linux/hidraw.h>

namespace hidsim {
namespace {

constexpr uint32_t BusUsb = 0x03;

// Copies a text as hidraw does: with its terminating zero when there is room, cut short otherwise.
ssize_t CopyName(const char* text, void* buffer, size_t size)
{
    // For "ab", a size of 10 copies 3 bytes including the zero, while a size of 2 copies "ab"
    // without it and returns 2.
    const size_t length = std::min(std::strlen(text) + 1, size);
    std::memcpy(buffer, text, length);
    return static_cast<ssize_t>(length);
}

} // namespace

bool DescribeReports(const hidsim_identity& identity, vrxhid_device_info& info)
{
    try {
        // Only this path sets feature_report_length. The generated-descriptor path below leaves it
        // as it is.
        if (identity.descriptor != nullptr && identity.descriptor_size > 0) {
            info.descriptor_size = identity.descriptor_size;
            // Plug has already checked descriptor_size against VRXHID_DESCRIPTOR_MAX, so this fits
            // info.descriptor.
            std::memcpy(info.descriptor, identity.descriptor, identity.descriptor_size);
            const auto lengths = vrx::platform::parseReportDescriptor({identity.descriptor, identity.descriptor_size});
            info.input_report_length = lengths.input;
            info.output_report_length = lengths.output;
            info.feature_report_length = lengths.feature;
            info.numbered_reports = lengths.numbered ? 1 : 0;
            return true;
        }
        const bool numbered = identity.numbered_reports != 0;
        const std::vector<uint8_t> made =
            SyntheticDescriptor(identity.input_report_length, identity.output_report_length, numbered);
        // The generated descriptor is cut to fit the listing's fixed array.
        info.descriptor_size = static_cast<uint32_t>(std::min<size_t>(made.size(), VRXHID_DESCRIPTOR_MAX));
        std::memcpy(info.descriptor, made.data(), info.descriptor_size);
        // Tests also plug devices with lengths no descriptor gives (a report of the identifier byte alone).
        info.input_report_length = identity.input_report_length;
        info.output_report_length = identity.output_report_length;
        info.numbered_reports = numbered ? 1 : 0;
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void DescribeNode(int id, vrxhid_device_info& info)
{
    // Manufacturer "A" and product "B" give "A B". An empty manufacturer and product "B" give "B"
    // with no leading space.
    std::string name = info.manufacturer;
    if (info.product[0] != 0)
        name += (name.empty() ? "" : " ") + std::string(info.product);
    std::snprintf(info.name, sizeof info.name, "%s", name.c_str());
    std::snprintf(info.phys, sizeof info.phys, "usb-simulated-%d/input0", id);
    // Vendor 0x1234 and product 0x5678, for example, give "hid:b0003g0001v00001234p00005678".
    std::snprintf(info.modalias, sizeof info.modalias, "hid:b%04Xg0001v%08Xp%08X", BusUsb, info.vendor_id,
                  info.product_id);
    std::snprintf(info.device_name, sizeof info.device_name, "%04X:%04X:%04X.%04X", BusUsb, info.vendor_id,
                  info.product_id, static_cast<unsigned>(id) & 0xFFFF);
    std::snprintf(info.driver, sizeof info.driver, "hid-generic");
    std::snprintf(info.transport_driver, sizeof info.transport_driver, "usbhid");
    std::snprintf(info.port_path, sizeof info.port_path, "%d", id);
    info.bus_number = 1;
    info.removable = 1;
}

ssize_t AnswerDeviceControl(const vrxhid_device_info& info, ControlPipe& controlPipe, unsigned long code,
                            const void* in, size_t inSize, void* out, size_t outSize)
{
    using vrx::platform::ControlRequest;
    try {
        return vrx::platform::runDeviceControl(
            code, in, inSize, out, outSize, [&](ControlRequest request, void* buffer, size_t size) -> ssize_t {
                switch (request) {
                case ControlRequest::DescriptorSize: {
                    // The size goes out as an int, which the decoder's buffer for this request
                    // receives.
                    const int descriptorSize = static_cast<int>(info.descriptor_size);
                    std::memcpy(buffer, &descriptorSize, sizeof descriptorSize);
                    return 0;
                }
                case ControlRequest::Descriptor: {
                    auto* descriptor = static_cast<hidraw_report_descriptor*>(buffer);
                    // A requested size above HID_MAX_DESCRIPTOR_SIZE is refused. A smaller one
                    // gets a copy cut to that size.
                    if (descriptor->size > HID_MAX_DESCRIPTOR_SIZE)
                        return -EINVAL;
                    std::memcpy(descriptor->value, info.descriptor, std::min(descriptor->size, info.descriptor_size));
                    return 0;
                }
                case ControlRequest::RawInfo: {
                    hidraw_devinfo raw{};
                    raw.bustype = info.bus;
                    // hidraw_devinfo holds vendor and product as signed 16-bit fields, so ids
                    // above 0x7FFF come out negative and the reader must reinterpret them.
                    raw.vendor = static_cast<int16_t>(info.vendor_id);
                    raw.product = static_cast<int16_t>(info.product_id);
                    std::memcpy(buffer, &raw, sizeof raw);
                    return 0;
                }
                case ControlRequest::RawName:
                    return CopyName(info.name, buffer, size);
                case ControlRequest::RawPhysicalAddress:
                    return CopyName(info.phys, buffer, size);
                case ControlRequest::RawUniqueId:
                    return CopyName(info.serial, buffer, size);
                // These use the same ControlPipe as the exported get and set functions, so both
                // paths see the same held reports.
                case ControlRequest::GetFeature:
                    return controlPipe.Request(VRXHID_REPORT_FEATURE, buffer, size);
                case ControlRequest::GetInputReport:
                    return controlPipe.Request(VRXHID_REPORT_INPUT, buffer, size);
                case ControlRequest::SetFeature:
                    return controlPipe.Hold(VRXHID_REPORT_FEATURE, buffer, size);
                case ControlRequest::SetOutputReport:
                    return controlPipe.Hold(VRXHID_REPORT_OUTPUT, buffer, size);
                }
                // Reached for any request kind that the switch does not handle.
                return -ENOTTY;
            });
    } catch (const std::bad_alloc&) {
        return -ENOMEM;
    }
}

} // namespace hidsim
