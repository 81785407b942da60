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

#include "hid/HidOverlapped.h"
#include "hid/HidParserTypes.h"
#include "hid/HidPnPInfo.h"
#include "protocol/HidDevice.h"

#include <cstdint>
#include <functional>
#include <memory>

class THidDeviceController;
class THidDeviceReadThread;

// A read failed: the errno of the failure (ENODEV once the device is gone).
using THidDataErrorEvent = std::function<void(HidDevice* HidDev, uint32_t Error)>;

// The HID driver's configuration of a descriptor on a device: RingBufferSize is how many unread input
// reports it keeps. The first two fields are the driver's own and stay zero.
struct HIDD_CONFIGURATION {
    void* cookie = nullptr;
    uint32_t size = 0;
    uint32_t RingBufferSize = 0;
};

class THidDevice final : public HidDevice {
public:
    // Only the controller makes devices. Fails with EControllerError "Device cannot be opened" when
    // the node is gone or refuses for any reason but missing permission, and "Device cannot be
    // identified" when the bus gave no key or node.
    static std::unique_ptr<THidDevice> CreateForController(const THidPnPInfo& info, THidDeviceController* controller);
    // Stops the reader and closes the descriptor. A device its controller still lists leaves a fresh,
    // checked-in device of the same node in its place, with its data and unplug handlers and its reader's
    // timings, while the node is plugged in; an unplugged one just leaves the list.
    ~THidDevice() override;

    THidDevice(const THidDevice&) = delete;
    THidDevice& operator=(const THidDevice&) = delete;

    // HidDevice
    QString VendorName() override { return FVendorName; }
    QString ProductName() override { return FProductName; }
    QString SerialNumber() override { return FSerialNumber; }
    HIDP_CAPS Caps() override { return FCaps; }
    // hidraw keeps a queue of fixed length for each open descriptor, which no request changes: a count
    // other than the one held opens the descriptor, when the device is accessible, and reads back the
    // count the system keeps; the count already held changes nothing.
    void SetNumInputBuffers(int32_t count) override;
    void SetNumOverlappedBuffers(int32_t count) override;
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

    // How many unread input reports the system keeps for the plain descriptor and for the overlapped read
    // handle: the count read back when it was opened, 0 while it is closed.
    int32_t NumInputBuffers() const { return FNumInputBuffers; }
    int32_t NumOverlappedBuffers() const { return FNumOverlappedBuffers; }
    // The driver's configuration of the plain descriptor, which is opened for it; all zeros when it cannot
    // be opened. It cannot be written: the length of hidraw's queue is fixed.
    HIDD_CONFIGURATION Configuration();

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

    // Waits for one input report on the descriptor and reads it as every input report is shown: identifier
    // first, InputReportByteLength bytes (bytesRead). False for a buffer shorter than that.
    bool ReadFile(void* report, uint32_t toRead, uint32_t& bytesRead);
    // Report requests over the control pipe; byte 0 of the buffer is the report identifier.
    bool GetFeature(void* report, uint32_t size);
    bool SetFeature(const void* report, uint32_t size);
    bool GetInputReport(void* report, uint32_t size);
    bool SetOutputReport(const void* report, uint32_t size);

    // One of the node's own device-control requests by its hidraw request code (report descriptor, raw
    // ids, name, physical address and unique id, feature, input and output reports), on the descriptor;
    // any other code fails.
    bool DeviceIoControl(unsigned long IoControlCode, const void* InBuffer, uint32_t InSize, void* OutBuffer,
                         uint32_t OutSize, uint32_t& BytesReturned);

    // The overlapped handles (see HidOverlapped.h): descriptors of their own, opened while the device is
    // accessible; requests complete on the requesting thread's event loop.
    bool OpenFileEx(THidOpenExMode Mode);
    void CloseFileEx(THidOpenExMode Mode);
    int HidOverlappedRead() const { return FHidOverlappedRead.Fd(); }
    int HidOverlappedWrite() const { return FHidOverlappedWrite.Fd(); }
    // Reads one input report as the reader hands them over (identifier first, InputReportByteLength bytes).
    bool ReadFileEx(void* Report, uint32_t ToRead, THidOverlappedCompletion CallBack);
    bool WriteFileEx(const void* Report, uint32_t ToWrite, THidOverlappedCompletion CallBack);
    // Cancels the calling thread's pending request on one handle; false when that handle is closed.
    bool CancelIO(THidOpenExMode Mode);
    uint32_t HidOverlappedReadResult() const { return FHidOverlappedRead.Result(); }
    uint32_t HidOverlappedWriteResult() const { return FHidOverlappedWrite.Result(); }

    // The report parser on the device's report descriptor, with the report kind, usage page, collection and
    // usage of the parameters below. HIDP_STATUS_NULL when the device is not accessible.
    PHIDP_PREPARSED_DATA PreparsedData() const { return FPreparsedData.get(); }
    uint32_t GetButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count);
    uint32_t GetValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count);
    uint32_t GetSpecificButtonCaps(HIDP_BUTTON_CAPS* ButtonCaps, uint16_t& Count);
    uint32_t GetSpecificValueCaps(HIDP_VALUE_CAPS* ValueCaps, uint16_t& Count);
    uint32_t GetData(HIDP_DATA* DataList, uint32_t& DataLength, const void* Report, uint32_t ReportLength);
    uint32_t SetData(const HIDP_DATA* DataList, uint32_t& DataLength, void* Report, uint32_t ReportLength);
    uint32_t GetUsages(USAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength);
    uint32_t GetButtons(USAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength);
    uint32_t SetUsages(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength);
    uint32_t SetButtons(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength);
    uint32_t UnsetUsages(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength);
    uint32_t UnsetButtons(const USAGE* UsageList, uint32_t& UsageLength, void* Report, uint32_t ReportLength);
    uint32_t GetUsagesEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength);
    uint32_t GetButtonsEx(USAGE_AND_PAGE* UsageList, uint32_t& UsageLength, const void* Report, uint32_t ReportLength);
    uint32_t GetUsageValue(uint32_t& UsageValue, const void* Report, uint32_t ReportLength);
    uint32_t GetScaledUsageValue(int32_t& UsageValue, const void* Report, uint32_t ReportLength);
    uint32_t SetUsageValue(uint32_t UsageValue, void* Report, uint32_t ReportLength);
    uint32_t SetScaledUsageValue(int32_t UsageValue, void* Report, uint32_t ReportLength);
    uint32_t GetUsageValueArray(uint8_t* UsageValue, uint16_t UsageValueByteLength, const void* Report,
                                uint32_t ReportLength);
    uint32_t SetUsageValueArray(const uint8_t* UsageValue, uint16_t UsageValueByteLength, void* Report,
                                uint32_t ReportLength);
    // These two need no access to the device.
    uint32_t GetExtendedAttributes(HIDP_REPORT_TYPE ReportType, uint16_t DataIndex,
                                   HIDP_EXTENDED_ATTRIBUTES* Attributes, uint32_t& LengthAttributes);
    uint32_t InitializeReportForID(HIDP_REPORT_TYPE ReportType, uint8_t ReportID, void* Report, uint32_t ReportLength);

    // Writing the report kind or usage page recomputes the list lengths (while the device is accessible).
    HIDP_REPORT_TYPE ReportTypeParam() const { return FReportTypeParam; }
    void SetReportTypeParam(HIDP_REPORT_TYPE ReportType);
    uint16_t UsagePageParam() const { return FUsagePageParam; }
    void SetUsagePageParam(uint16_t UsagePage);
    uint16_t LinkCollectionParam() const { return FLinkCollectionParam; }
    void SetLinkCollectionParam(uint16_t LinkCollection) { FLinkCollectionParam = LinkCollection; }
    uint16_t UsageParam() const { return FUsageParam; }
    void SetUsageParam(uint16_t Usage) { FUsageParam = Usage; }
    uint32_t MaxDataListLength() const { return FMaxDataListLength; }
    uint32_t MaxUsageListLength() const { return FMaxUsageListLength; }
    uint32_t MaxButtonListLength() const { return FMaxButtonListLength; }

private:
    friend class THidDeviceController;

    THidDevice(const THidPnPInfo& info, THidDeviceController* controller);

    bool CanAccess() const { return FIsPluggedIn && (FIsCheckedOut || FIsEnumerated); }
    int OpenNode();
    // The input queue's length the system keeps for an open descriptor; `kept` when it does not tell.
    static int32_t QueueLength(int fd, int32_t kept);
    void CloseOverlapped(THidOpenExMode Mode, uint32_t error);
    // Starts the reader when the device is lent out with a data handler and has none. A node that refused
    // to open before is tried again: its access rule may have been applied since.
    void StartReadThread();
    void ReportNoReader(int error);
    void StopReadThread();
    void HandleUnplug();
    // The controller's defaults: the device holds a copy of the default until it is given a handler of
    // its own, or its handler is cleared.
    void SetDefaultOnData(THidDataEvent handler);
    void SetDefaultOnDataError(THidDataErrorEvent handler);
    void SetDefaultOnUnplug(THidPlugEvent handler);
    // A null handler stops the reader first; a handler starts one when the device is lent out.
    void AssignOnData(THidDataEvent handler);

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
    // Whether the handler is the copy of the controller's default it was handed. Handlers cannot be
    // compared: the controller tells from these marks which devices have its default.
    bool FOnDataIsDefault = true;
    bool FOnDataErrorIsDefault = true;
    bool FOnUnplugIsDefault = true;
    std::shared_ptr<THidDeviceReadThread> FDataThread;

    // The further operations of the device's interface.
    void UpdateListLengths();
    HidOverlappedHandle& OverlappedHandle(THidOpenExMode Mode);
    HidPreparsedData FPreparsedData;
    HIDP_REPORT_TYPE FReportTypeParam = HidP_Input;
    uint16_t FUsagePageParam = 0;
    uint16_t FLinkCollectionParam = 0;
    uint16_t FUsageParam = 0;
    uint32_t FMaxDataListLength = 0;
    uint32_t FMaxUsageListLength = 0;
    uint32_t FMaxButtonListLength = 0;
    HidOverlappedHandle FHidOverlappedRead{this};
    HidOverlappedHandle FHidOverlappedWrite{this};
};
