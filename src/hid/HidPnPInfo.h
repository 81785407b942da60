#pragma once
// What the platform library tells of one HID node without opening it: where it is, who made it, and
// the sizes of its reports. A device object is made from it and keeps it.

#include "platform/hidplatform.h"

#include <QString>

#include <cstdint>

// The Windows attributes record: the device's USB ids and release number.
struct HIDD_ATTRIBUTES {
    uint32_t Size = 12;
    uint16_t VendorID = 0;
    uint16_t ProductID = 0;
    uint16_t VersionNumber = 0;
};

struct THidPnPInfo {
    QString DeviceID;   // the node's key: the same for one attachment, new after a re-plug
    QString DevicePath; // what the platform library opens
    uint32_t BusType = 0;
    HIDD_ATTRIBUTES Attributes;
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
    uint16_t InputReportByteLength = 0; // report identifier byte included
    uint16_t OutputReportByteLength = 0;
    uint16_t FeatureReportByteLength = 0;
    bool NumberedReports = false;

    static THidPnPInfo FromPlatform(const vrxhid_device_info& info);
};
