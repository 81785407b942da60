#pragma once
// THidDevice: one HID node present on the machine, as the controller lists it and lends it out. It
// holds one descriptor on the node (opened when an operation needs it), its identity and capabilities
// from the bus (fixed for its life, so they stay readable after unplug), and the reader thread that
// hands input reports to the OnData handler on the GUI thread.
//
// Input reports reach the handler as Windows shows them: the report identifier first (0 for a device
// without numbered reports), then the payload, zero-padded to InputReportByteLength - 1 bytes.
//
// Everything runs on the GUI thread; only the reader runs beside it, on its own copy of the descriptor.

#include "hid/HidPnPInfo.h"
#include "protocol/HidDevice.h"

#include <cstdint>
#include <functional>
#include <memory>

class THidDeviceController;
class THidDeviceReadThread;

// A read failed: the errno of the failure (ENODEV once the device is gone).
using THidDataErrorEvent = std::function<void(HidDevice* HidDev, uint32_t Error)>;

class THidDevice final : public HidDevice {
public:
    // Only the controller makes devices. Fails with EControllerError "Device cannot be opened" when
    // the node is gone or refuses for any reason but missing permission, and "Device cannot be
    // identified" when the bus gave no key or node.
    static std::unique_ptr<THidDevice> CreateForController(const THidPnPInfo& info, THidDeviceController* controller);
    // Stops the reader and closes the descriptor. Only the controller destroys devices, once it has taken
    // them off its list.
    ~THidDevice() override;

    THidDevice(const THidDevice&) = delete;
    THidDevice& operator=(const THidDevice&) = delete;

    // HidDevice
    QString VendorName() override { return FVendorName; }
    QString ProductName() override { return FProductName; }
    QString SerialNumber() override { return FSerialNumber; }
    HIDP_CAPS Caps() override { return FCaps; }
    void SetNumInputBuffers(int32_t count) override { FNumInputBuffers = count; }
    void SetNumOverlappedBuffers(int32_t count) override { FNumOverlappedBuffers = count; }
    bool WriteFile(const void* report, uint32_t size, uint32_t& bytesWritten) override;
    bool FlushQueue() override;
    void SetOnData(THidDataEvent handler) override;
    int InputError() const override { return FDataThread ? 0 : FInputError; }

    const THidDataEvent& OnData() const { return FOnData; }
    const THidDataErrorEvent& OnDataError() const { return FOnDataError; }
    void SetOnDataError(THidDataErrorEvent handler);
    const THidPlugEvent& OnUnplug() const { return FOnUnplug; }
    void SetOnUnplug(THidPlugEvent handler);

    bool IsPluggedIn() const { return FIsPluggedIn; }
    bool IsCheckedOut() const { return FIsCheckedOut; }
    // Whether the last opening of the node gave read and write access; without it no reader runs.
    bool HasReadWriteAccess() const { return FHasReadWriteAccess; }
    const HIDD_ATTRIBUTES& Attributes() const { return FPnPInfo.Attributes; }
    const THidPnPInfo& PnPInfo() const { return FPnPInfo; }
    int HidFileHandle() const { return FHidFileHandle; }
    bool HasReader() const { return FDataThread != nullptr; }

    // hidraw keeps a queue of fixed length per open descriptor: the counts are remembered, no more.
    int32_t NumInputBuffers() const { return FNumInputBuffers; }
    int32_t NumOverlappedBuffers() const { return FNumOverlappedBuffers; }

    // The reader's pause after each delivered report, 0 to 10000 ms, and its wait before it tries a
    // failed read again, 10 to 10000 ms. Other values are ignored.
    int32_t PollingDelayTime() const { return FPollingDelayTime; }
    void SetPollingDelayTime(int32_t ms);
    int32_t ThreadSleepTime() const { return FThreadSleepTime; }
    void SetThreadSleepTime(int32_t ms);

    int32_t Tag() const { return FTag; }
    void SetTag(int32_t tag) { FTag = tag; }

    // Opens the descriptor when the device is accessible and it is closed; true when it is open.
    bool OpenFile();
    void CloseFile();
    // Checks the device out directly (the controller's check-out operations are the usual way).
    bool CheckOut();

    // Waits for one input report on the descriptor and reads it as the node delivers it.
    bool ReadFile(void* report, uint32_t toRead, uint32_t& bytesRead);
    // Report requests over the control pipe; byte 0 of the buffer is the report identifier.
    bool GetFeature(void* report, uint32_t size);
    bool SetFeature(const void* report, uint32_t size);
    bool GetInputReport(void* report, uint32_t size);
    bool SetOutputReport(const void* report, uint32_t size);

private:
    friend class THidDeviceController;

    THidDevice(const THidPnPInfo& info, THidDeviceController* controller);

    bool CanAccess() const { return FIsPluggedIn && (FIsCheckedOut || FIsEnumerated); }
    int OpenNode();
    // Starts the reader when the device is lent out with a data handler and has none. A node that refused
    // to open before is tried again: its access rule may have been applied since.
    void StartReadThread();
    void ReportNoReader(int error);
    void StopReadThread();
    void HandleUnplug();
    // The controller's defaults, which the device follows until its own handler is set.
    void SetDefaultOnData(THidDataEvent handler);
    void SetDefaultOnDataError(THidDataErrorEvent handler);
    void SetDefaultOnUnplug(THidPlugEvent handler);

    THidDeviceController* FMyController;
    THidPnPInfo FPnPInfo;
    QString FVendorName;
    QString FProductName;
    QString FSerialNumber;
    HIDP_CAPS FCaps;
    bool FIsPluggedIn = true;
    bool FIsCheckedOut = false;
    bool FIsEnumerated = false;
    bool FHasReadWriteAccess = false;
    int FHidFileHandle = -1;
    int FOpenError = 0;  // errno of the last failed opening
    int FInputError = 0; // errno that kept the reader from starting, 0 when none did
    int32_t FNumInputBuffers = 0;
    int32_t FNumOverlappedBuffers = 0;
    int32_t FPollingDelayTime = 0;
    int32_t FThreadSleepTime = 100;
    int32_t FTag = 0;
    THidDataEvent FOnData;
    THidDataErrorEvent FOnDataError;
    THidPlugEvent FOnUnplug;
    bool FOnDataIsDefault = true;
    bool FOnDataErrorIsDefault = true;
    bool FOnUnplugIsDefault = true;
    std::shared_ptr<THidDeviceReadThread> FDataThread;
};
