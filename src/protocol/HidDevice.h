#pragma once
// The boundary between the program's logic and one HID device: what the protocol engine and the main
// window use of a device that the HID controller lent them. The real device object and the in-memory
// test device both implement it.

#include <QString>

#include <cstdint>
#include <functional>

// The Windows capabilities record of a HID device. The program reads only the two report lengths; each
// counts the leading report identifier byte.
struct HIDP_CAPS {
    uint16_t Usage = 0;
    uint16_t UsagePage = 0;
    uint16_t InputReportByteLength = 0;
    uint16_t OutputReportByteLength = 0;
    uint16_t FeatureReportByteLength = 0;
    uint16_t Reserved[17] = {};
    uint16_t NumberLinkCollectionNodes = 0;
    uint16_t NumberInputButtonCaps = 0;
    uint16_t NumberInputValueCaps = 0;
    uint16_t NumberInputDataIndices = 0;
    uint16_t NumberOutputButtonCaps = 0;
    uint16_t NumberOutputValueCaps = 0;
    uint16_t NumberOutputDataIndices = 0;
    uint16_t NumberFeatureButtonCaps = 0;
    uint16_t NumberFeatureValueCaps = 0;
    uint16_t NumberFeatureDataIndices = 0;
};

class HidDevice;

// One input report: its first byte as the report identifier, then the bytes after it.
using THidDataEvent = std::function<void(HidDevice* HidDev, uint8_t ReportID, const uint8_t* Data, uint16_t Size)>;
using THidPlugEvent = std::function<void(HidDevice* HidDev)>;

class HidDevice {
public:
    virtual ~HidDevice() = default;

    // Identity strings. Vendor and product stay readable from a cache after the device is unplugged;
    // an empty serial number is asked of the device again on every read.
    virtual QString VendorName() = 0;
    virtual QString ProductName() = 0;
    virtual QString SerialNumber() = 0;

    // Zero-filled, then filled from the device, on every read.
    virtual HIDP_CAPS Caps() = 0;

    // How many unread input reports the system keeps for the device.
    virtual void SetNumInputBuffers(int32_t count) = 0;
    virtual void SetNumOverlappedBuffers(int32_t count) = 0;

    // Writes one whole output report synchronously; size is the report length.
    virtual bool WriteFile(const void* report, uint32_t size, uint32_t& bytesWritten) = 0;

    // Discards the input reports buffered for the device.
    virtual bool FlushQueue() = 0;

    // A handler receives every input report on the GUI thread, one call per report, in arrival order.
    // Setting none stops the delivery and returns only when the reader has ended.
    virtual void SetOnData(THidDataEvent handler) = 0;

    // 0 while input reports can reach the data handler, or no handler is set. Otherwise the errno of the
    // last failed attempt to open the device for reading (EACCES when nothing gave the user access to
    // it); the device keeps trying at every write and every change of the machine's devices.
    virtual int InputError() const = 0;
};
