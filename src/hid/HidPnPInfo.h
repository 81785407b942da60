#pragma once
// What the platform library tells of one HID node without opening it: where it is, who made it, the
// sizes of its reports, its report descriptor, and the device description. A device object is made from
// it and keeps it.

#include "platform/hidplatform.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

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
    HIDD_ATTRIBUTES Attributes;
    QString Manufacturer;
    QString Product;
    QString SerialNumber;
    uint16_t InputReportByteLength = 0; // report identifier byte included
    uint16_t OutputReportByteLength = 0;
    uint16_t FeatureReportByteLength = 0;
    bool NumberedReports = false;
    QByteArray ReportDescriptor;

    // The device description, each property from its counterpart in sysfs. Linux has none for ClassGUID,
    // ConfigFlags, UpperFilters, LowerFilters, UINumber, UINumberFormat, SecuritySDS, DevType, Exclusive
    // and Characteristics, which stay empty or 0, nor a GUID for the bus type (BusType is the all-zero
    // GUID; LegacyBusType holds the kernel's number of the bus).
    uint32_t Capabilities = 0; // removable (4), unique id (0x10)
    QString ClassDescr;        // the node's device class: "hidraw"
    QString ClassGUID;
    QStringList CompatibleIDs; // "HID_DEVICE_UP:pppp_U:uuuu" of the first top-level collection, "HID_DEVICE"
    uint32_t ConfigFlags = 0;
    QString DeviceDescr;    // the device's product string, else the HID layer's name
    QString Driver;         // the driver bound to the HID device
    QString FriendlyName;   // the HID layer's name ("Maker Product")
    QStringList HardwareID; // "HID\VID_vvvv&PID_pppp&REV_rrrr", "HID\VID_vvvv&PID_pppp", the kernel's modalias
    QStringList LowerFilters;
    QString Mfg; // the manufacturer string
    QStringList UpperFilters;
    QString Service; // the driver of the interface beneath the HID device (the transport)
    QString Address; // USB: the ports from the root hub down
    uint32_t BusNumber = 0;
    QString BusType;
    QString Characteristics;
    uint32_t DevType = 0;
    QString EnumeratorName; // the bus: "USB", "BLUETOOTH", "I2C", ...
    uint32_t Exclusive = 0;
    uint32_t LegacyBusType = 0; // the kernel's bus number: 3 USB, 5 Bluetooth, 0x18 I2C, ...
    QString LocationInfo;       // the HID layer's physical address ("usb-0000:00:14.0-2/input0")
    QString PhysDevObjName;     // the HID device's kernel name ("0003:04D8:F708.0001")
    QString SecuritySDS;
    uint32_t UINumber = 0;
    QString UINumberFormat;

    static THidPnPInfo FromPlatform(const vrxhid_device_info& info);
};
