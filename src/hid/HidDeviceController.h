#pragma once
// THidDeviceController: keeps the list of HID devices present, one THidDevice each, current by
// re-enumerating whenever the platform library signals a change; reports every device that arrives and
// every device that disappears, and lends devices out (check-out) until their user gives them back
// (check-in).
//
// The first enumeration runs once the event loop runs, so every device present at start arrives after
// all windows exist. A node that cannot be opened or identified is skipped; a change signalled while
// another is handled (a handler running a nested event loop) runs after it. Without the platform
// library the controller lists nothing and says nothing.
//
// A checked-out device that disappears stays listed, unplugged, until it is checked in. Destroying the
// controller destroys every device, also those still lent out.

#include "hid/BaseComponent.h"
#include "hid/HidDeviceObject.h"
#include "hid/HidPnPInfo.h"

#include <QObject>
#include <QString>
#include <QUuid>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QSocketNotifier;

class THidDeviceController : public TBaseComponent {
    Q_OBJECT
    Q_CLASSINFO("DelphiClass", "THidDeviceController")
    Q_PROPERTY(QString Version READ Version WRITE SetVersion)

public:
    // The handler's answer false stops Enumerate.
    using THidEnumerateEvent = std::function<bool(HidDevice* HidDev, int Idx)>;
    using THidCheckCallback = std::function<bool(HidDevice* HidDev)>;
    using TNotifyEvent = std::function<void(THidDeviceController* Sender)>;
    // A device object could not be made. Handled and RetryCreate true: try again; otherwise the node
    // is skipped.
    using THidDeviceCreateError = std::function<void(THidDeviceController* Controller, const THidPnPInfo& PnPInfo,
                                                     bool& Handled, bool& RetryCreate)>;

    explicit THidDeviceController(QObject* owner = nullptr);
    // The same as constructing and then setting OnDeviceChange and OnDeviceCreateError.
    THidDeviceController(QObject* owner, THidDeviceCreateError onDeviceCreateError, TNotifyEvent onDeviceChange);
    ~THidDeviceController() override;

    // The HID device-interface class. The platform library lists HID nodes alone, so it is the same
    // whether the library is bound or not.
    QUuid HidGuid() const { return {0x4D1E55B2, 0xF16F, 0x11CF, 0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30}; }

    // The component's version text; writes are ignored.
    QString Version() const { return QStringLiteral("1.0.35"); }
    void SetVersion(const QString&) {}

    // The release of the layer that serves HID devices, as the platform library gives it: on Linux the
    // running kernel's, whose hidraw and usbhid drivers do. Empty when it cannot be read or the library
    // cannot be bound. On the GUI thread.
    static QString HidVersion();

    // Re-enumerates: departures from the last listed device to the first, then arrivals in enumeration
    // order, then OnDeviceChange when anything changed (or always, for the first enumeration).
    void DeviceChange();

    // Check-out: the first listed device that is not checked out and matches; HidDev is null when none
    // does. Names compare exactly (letter case included); an empty name matches nothing.
    bool CheckOutByProductName(HidDevice*& HidDev, const QString& ProductName);
    bool CheckOutByVendorName(HidDevice*& HidDev, const QString& VendorName);
    bool CheckOutByClass(HidDevice*& HidDev, const QString& ClassName); // the device description's ClassDescr
    bool CheckOutByID(HidDevice*& HidDev, int32_t Vid, int32_t Pid);    // Pid -1: any product
    bool CheckOutByIndex(HidDevice*& HidDev, int Idx);
    bool CheckOut(HidDevice*& HidDev);
    bool CheckOutByCallback(HidDevice*& HidDev, const THidCheckCallback& Check);
    // Stops the device's reader and closes its descriptor; a plugged-in device becomes available again,
    // an unplugged one is destroyed. HidDev becomes null.
    void CheckIn(HidDevice*& HidDev);

    // Plugged-in devices that match.
    int CountByProductName(const QString& ProductName);
    int CountByVendorName(const QString& VendorName);
    int CountByClass(const QString& ClassName);
    int CountByID(int32_t Vid, int32_t Pid);
    int CountByCallback(const THidCheckCallback& Check);
    // Offers every plugged-in device to OnEnumerate until it answers false; returns how many it saw.
    int Enumerate();

    int NumCheckedInDevices() const { return FNumCheckedInDevices; }
    int NumCheckedOutDevices() const { return FNumCheckedOutDevices; } // still plugged in
    int NumUnpluggedDevices() const { return FNumUnpluggedDevices; }

    // Defaults of new devices. A listed device that still has the old default takes the new one: its time
    // equals the old default, or its handler is the old default's copy, or it has none (cleared, or an
    // OnUnplug that fired) while the old default is none.
    int32_t DevPollingDelayTime() const { return FDevPollingDelayTime; }
    void SetDevPollingDelayTime(int32_t ms);
    int32_t DevThreadSleepTime() const { return FDevThreadSleepTime; }
    void SetDevThreadSleepTime(int32_t ms);
    const THidDataEvent& OnDeviceData() const { return FOnDeviceData; }
    void SetOnDeviceData(THidDataEvent handler);
    const THidDataErrorEvent& OnDeviceDataError() const { return FOnDeviceDataError; }
    void SetOnDeviceDataError(THidDataErrorEvent handler);
    const THidPlugEvent& OnDeviceUnplug() const { return FOnDeviceUnplug; }
    void SetOnDeviceUnplug(THidPlugEvent handler);

    void SetOnArrival(THidPlugEvent handler) { FOnArrival = std::move(handler); }
    void SetOnRemoval(THidPlugEvent handler) { FOnRemoval = std::move(handler); }
    void SetOnEnumerate(THidEnumerateEvent handler) { FOnEnumerate = std::move(handler); }
    void SetOnDeviceCreateError(THidDeviceCreateError handler) { FOnDeviceCreateError = std::move(handler); }
    // A handler set once the first enumeration has run runs a device change at once.
    void SetOnDeviceChange(TNotifyEvent handler);

private:
    friend class THidDevice;

    void MonitorActivated();
    void RunDeviceChange();
    std::vector<THidPnPInfo> PresentNodes() const;
    std::unique_ptr<THidDevice> MakeDevice(const THidPnPInfo& info);
    bool IsListed(const THidDevice* device) const;
    bool IsListedAndPlugged(const QString& deviceId) const;
    bool CheckOutFirst(HidDevice*& HidDev, const std::function<bool(THidDevice*)>& test);
    void CloseUnlessCheckedOut(THidDevice* device);
    // Takes the device off the list, detaches it and destroys it.
    void Destroy(THidDevice* device);
    // A user is destroying a listed device: a fresh device of the same node takes its place while the node
    // is plugged in, otherwise its entry goes.
    void ReplaceDestroyed(THidDevice& destroyed);
    void Recount();

    std::vector<std::unique_ptr<THidDevice>> FList; // in order of arrival
    THidPlugEvent FOnArrival;
    THidPlugEvent FOnRemoval;
    TNotifyEvent FOnDeviceChange;
    THidEnumerateEvent FOnEnumerate;
    THidDeviceCreateError FOnDeviceCreateError;
    THidDataEvent FOnDeviceData;
    THidDataErrorEvent FOnDeviceDataError;
    THidPlugEvent FOnDeviceUnplug;
    int32_t FDevPollingDelayTime = 0;
    int32_t FDevThreadSleepTime = 100;
    int FNumCheckedInDevices = 0;
    int FNumCheckedOutDevices = 0;
    int FNumUnpluggedDevices = 0;
    bool FInDeviceChange = false;
    bool FChangePending = false;
    // Set for the first enumeration, which fires OnDeviceChange even when nothing is present, and kept
    // until the platform library signals a change.
    bool FForceChangeEvent = false;
    // Until the first enumeration the controller counts as being loaded: setting OnDeviceChange then
    // enumerates nothing ahead of the event loop.
    bool FLoading = true;
    QSocketNotifier* FNotifier = nullptr;
};
