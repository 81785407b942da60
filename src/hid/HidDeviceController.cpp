/*
 * Keeps the controller's owned list of HID device objects (FList) in step with the nodes the
 * platform library enumerates. DeviceChange reconciles the two on each monitor signal and fires
 * the arrival, removal and change handlers. Check-out only flags a listed device as lent and
 * starts its reader; check-in closes it and either returns it to the pool or destroys it if
 * unplugged. FInDeviceChange and FChangePending fold nested change requests into extra passes.
 * FIsEnumerated marks a device while a user handler holds it. Recount rederives the three counters
 * after every list change.
 */
#include "hid/HidDeviceController.h"

#include "hid/ControllerError.h"
#include "hid/HidBinding.h"

#include <QMetaObject>
#include <QSocketNotifier>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <exception>
#include <memory>

THidDeviceController::THidDeviceController(QObject* owner) : TBaseComponent(owner)
{
    // BindHid is called whatever its result, so the UnbindHid in the destructor always balances
    // it.
    BindHid();
    if (!HidBound())
        return;
    // A negative descriptor leaves no notifier, so the list changes only through the first
    // enumeration and through DeviceChange calls made from SetOnDeviceChange.
    const int monitor = HidApi().monitor_fd();
    if (monitor >= 0) {
        FNotifier = new QSocketNotifier(monitor, QSocketNotifier::Read, this);
        connect(FNotifier, &QSocketNotifier::activated, this, &THidDeviceController::MonitorActivated);
    }
    // The first enumeration waits for the event loop, so that every window exists when devices arrive.
    QMetaObject::invokeMethod(
        this,
        [this] {
            FLoading = false;
            // A forced pass calls FOnDeviceChange even when no device was found.
            FForceChangeEvent = true;
            RunDeviceChange();
        },
        Qt::QueuedConnection);
}

THidDeviceController::THidDeviceController(QObject* owner, THidDeviceCreateError onDeviceCreateError,
                                           TNotifyEvent onDeviceChange)
    : THidDeviceController(owner)
{
    // These run before the queued first enumeration, so that enumeration already reaches both
    // handlers.
    SetOnDeviceChange(std::move(onDeviceChange));
    SetOnDeviceCreateError(std::move(onDeviceCreateError));
}

THidDeviceController::~THidDeviceController()
{
    FOnDeviceChange = nullptr;
    // Going through the setter also drops the unplug handler that devices hold as a copy of the
    // controller's default, before HandleUnplug runs below.
    SetOnDeviceUnplug(nullptr);
    FOnEnumerate = nullptr;
    delete FNotifier;
    FNotifier = nullptr;
    // Devices still lent out go too; their users' pointers become invalid.
    std::vector<std::unique_ptr<THidDevice>> devices;
    // With FList empty, IsListed is false for every device, so code that runs while the devices go
    // down sees none of them as listed.
    devices.swap(FList);
    for (std::unique_ptr<THidDevice>& device : devices) {
        // The detached device no longer refers back to a controller that is being destroyed.
        device->FMyController = nullptr;
        if (device->IsCheckedOut())
            device->HandleUnplug();
        device.reset();
    }
    // The library is released last, after every device has closed through it.
    UnbindHid();
}

QString THidDeviceController::HidVersion()
{
    // The library is bound for the question alone when no controller holds it.
    QString version;
    if (BindHid()) {
        // The buffer is zero-filled. A positive length is taken as the byte count of the text, and
        // zero or a failure gives an empty string.
        std::array<char, 256> release{};
        const int length = HidApi().driver_version(release.data(), release.size());
        if (length > 0)
            version = QString::fromUtf8(release.data(), length);
    }
    UnbindHid();
    return version;
}

void THidDeviceController::MonitorActivated()
{
    // Draining the pending monitor events keeps the notifier from firing again for the same
    // change.
    HidApi().monitor_drain();
    // From here on, FOnDeviceChange fires only when a device actually arrived or left.
    FForceChangeEvent = false;
    RunDeviceChange();
}

void THidDeviceController::RunDeviceChange()
{
    // Nothing calls this but the event loop: an error of a handler can only be logged here.
    try {
        DeviceChange();
    } catch (const std::exception& e) {
        qWarning("HID device change failed: %s", e.what());
    } catch (...) {
        qWarning("HID device change failed with an unknown exception");
    }
}

void THidDeviceController::DeviceChange()
{
    // A call made from inside a handler only marks another pass; the outer do-while loop runs it.
    if (FInDeviceChange) {
        FChangePending = true;
        return;
    }
    FInDeviceChange = true;
    // Device objects for the nodes not listed yet, in enumeration order.
    std::vector<std::unique_ptr<THidDevice>> arrivals;
    try {
        do {
            FChangePending = false;
            // changed starts from FForceChangeEvent, so a forced pass reports even when nothing
            // moved.
            bool changed = FForceChangeEvent;
            const std::vector<THidPnPInfo> present = PresentNodes();

            arrivals.clear();
            for (const THidPnPInfo& info : present) {
                // Only a plugged listed device counts as known. A node whose old object is
                // unplugged but still lent out gets a fresh object.
                if (IsListedAndPlugged(info.DeviceID))
                    continue;
                if (std::unique_ptr<THidDevice> device = MakeDevice(info))
                    arrivals.push_back(std::move(device));
            }

            // Departures, from the last listed device to the first. An unplugged device still lent out
            // never counts as present: it is reported again at every change until it is checked in.
            for (int i = static_cast<int>(FList.size()) - 1; i >= 0; --i) {
                // Handlers called below may remove several devices at once, so i can be past the
                // end; such positions are skipped.
                if (i >= static_cast<int>(FList.size()))
                    continue;
                THidDevice* device = FList[static_cast<size_t>(i)].get();
                const QString& id = device->PnPInfo().DeviceID;
                const bool stillPresent =
                    device->IsPluggedIn() &&
                    std::any_of(present.begin(), present.end(), [&](const THidPnPInfo& p) { return p.DeviceID == id; });
                if (stillPresent)
                    continue;
                changed = true;
                device->HandleUnplug();
                // HandleUnplug may already have led to a check-in and destruction, so the pointer
                // is only used again while it is still listed.
                if (FOnRemoval && IsListed(device)) {
                    device->FIsEnumerated = true;
                    FOnRemoval(device);
                    // A handler may have destroyed the device, so the flag is cleared only on a
                    // device that is still listed.
                    if (IsListed(device))
                        device->FIsEnumerated = false;
                }
                // The handler may have checked it in, which destroyed it already.
                if (IsListed(device) && !device->IsCheckedOut())
                    Destroy(device);
            }

            for (std::unique_ptr<THidDevice>& arrival : arrivals) {
                THidDevice* device = arrival.get();
                // The device is listed and counted before FOnArrival runs, so the handler can
                // check it out.
                FList.push_back(std::move(arrival));
                Recount();
                changed = true;
                if (FOnArrival) {
                    device->FIsEnumerated = true;
                    FOnArrival(device);
                    if (IsListed(device))
                        device->FIsEnumerated = false;
                }
            }

            // A node that refused to open when it was listed may be readable now: the change may be the
            // one its access rule made. A device lent out with a data handler but no reader tries again.
            for (size_t i = 0; i < FList.size(); ++i)
                FList[i]->StartReadThread();

            // Handlers may have checked devices in or out, so the counts are taken again.
            Recount();
            if (changed && FOnDeviceChange)
                FOnDeviceChange(this);
        } while (FChangePending);
    } catch (...) {
        // Those a handler's error kept from the list go unannounced.
        for (std::unique_ptr<THidDevice>& device : arrivals)
            if (device)
                device->FMyController = nullptr;
        arrivals.clear();
        FInDeviceChange = false;
        // A change signalled meanwhile still gets its turn.
        if (FChangePending)
            QMetaObject::invokeMethod(this, &THidDeviceController::RunDeviceChange, Qt::QueuedConnection);
        // The error propagates to RunDeviceChange, which logs it.
        throw;
    }
    FInDeviceChange = false;
}

std::vector<THidPnPInfo> THidDeviceController::PresentNodes() const
{
    std::vector<THidPnPInfo> present;
    if (!HidBound())
        return present;
    vrxhid_device_info* list = nullptr;
    size_t count = 0;
    // A non-zero status, or a null list, is treated as no nodes at all.
    if (HidApi().enumerate(&list, &count) != 0)
        return present;
    if (list != nullptr) {
        present.reserve(count);
        for (size_t i = 0; i < count; ++i)
            present.push_back(THidPnPInfo::FromPlatform(list[i]));
        HidApi().free_list(list);
    }
    return present;
}

std::unique_ptr<THidDevice> THidDeviceController::MakeDevice(const THidPnPInfo& info)
{
    // retry is created once and passed by reference, so it keeps the handler's last answer.
    // handled starts false on each failure, so each retry needs both set again.
    bool retry = false;
    for (;;) {
        try {
            return THidDevice::CreateForController(info, this);
        } catch (const EControllerError&) {
            // A node that vanished or cannot be identified is skipped; the rest of the change goes on.
            if (!FOnDeviceCreateError)
                return nullptr;
            bool handled = false;
            FOnDeviceCreateError(this, info, handled, retry);
            if (!handled || !retry)
                return nullptr;
        }
    }
}

bool THidDeviceController::IsListed(const THidDevice* device) const
{
    // Compares addresses only and never dereferences, so it is usable on a pointer whose device
    // may already be gone.
    return std::any_of(FList.begin(), FList.end(), [&](const auto& d) { return d.get() == device; });
}

bool THidDeviceController::IsListedAndPlugged(const QString& deviceId) const
{
    return std::any_of(FList.begin(), FList.end(),
                       [&](const auto& d) { return d->IsPluggedIn() && d->PnPInfo().DeviceID == deviceId; });
}

void THidDeviceController::Destroy(THidDevice* device)
{
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& d) { return d.get() == device; });
    if (it == FList.end())
        return;
    // Off the list first: a handler that runs while the reader stops finds the device gone.
    std::unique_ptr<THidDevice> owned = std::move(*it);
    FList.erase(it);
    Recount();
    // The device's destructor runs with no controller to report back to.
    owned->FMyController = nullptr;
    owned.reset();
}

// Example: five listed, two lent, one of those unplugged gives checked in 5 − 2 = 3, unplugged 1,
// checked out 2 − 1 = 1. The last formula counts every unplugged device as a lent one.
void THidDeviceController::Recount()
{
    int checkedOut = 0;
    int unplugged = 0;
    for (const auto& d : FList) {
        checkedOut += d->IsCheckedOut() ? 1 : 0;
        unplugged += d->IsPluggedIn() ? 0 : 1;
    }
    FNumCheckedInDevices = static_cast<int>(FList.size()) - checkedOut;
    FNumUnpluggedDevices = unplugged;
    FNumCheckedOutDevices = checkedOut - unplugged;
}

bool THidDeviceController::CheckOutFirst(HidDevice*& HidDev, const std::function<bool(THidDevice*)>& test)
{
    HidDev = nullptr;
    // The test may run user code that changes the list: walk it by position.
    for (size_t i = 0; i < FList.size(); ++i) {
        THidDevice* device = FList[i].get();
        if (device->IsCheckedOut() || !device->IsPluggedIn() || !test(device))
            continue;
        // The test may have checked this device out or removed it. In that case the search ends
        // with false instead of going on.
        if (!IsListed(device) || device->IsCheckedOut())
            return false;
        HidDev = device;
        device->FIsCheckedOut = true;
        Recount();
        // The device is marked lent before its reader starts.
        device->StartReadThread();
        return true;
    }
    return false;
}

bool THidDeviceController::CheckOutByProductName(HidDevice*& HidDev, const QString& ProductName)
{
    // An empty name matches nothing here, whereas CountByProductName compares it literally.
    return CheckOutFirst(HidDev,
                         [&](THidDevice* d) { return !ProductName.isEmpty() && d->ProductName() == ProductName; });
}

bool THidDeviceController::CheckOutByVendorName(HidDevice*& HidDev, const QString& VendorName)
{
    return CheckOutFirst(HidDev, [&](THidDevice* d) { return !VendorName.isEmpty() && d->VendorName() == VendorName; });
}

namespace {

bool MatchesId(const THidDevice* d, int32_t Vid, int32_t Pid)
{
    // Only the low 16 bits are compared: Vid 0x11234 matches vendor 0x1234. Pid −1 matches any
    // product.
    const uint32_t vid = static_cast<uint16_t>(Vid);
    const uint32_t pid = static_cast<uint16_t>(Pid);
    return d->Attributes().VendorID == vid && (Pid == -1 || d->Attributes().ProductID == pid);
}

} // namespace

bool THidDeviceController::CheckOutByID(HidDevice*& HidDev, int32_t Vid, int32_t Pid)
{
    return CheckOutFirst(HidDev, [&](THidDevice* d) { return MatchesId(d, Vid, Pid); });
}

bool THidDeviceController::CheckOutByIndex(HidDevice*& HidDev, int Idx)
{
    // Idx is a position in FList, including unplugged and lent devices. Such a device at Idx makes
    // the check-out fail.
    if (Idx < 0 || Idx >= static_cast<int>(FList.size())) {
        HidDev = nullptr;
        return false;
    }
    THidDevice* wanted = FList[static_cast<size_t>(Idx)].get();
    return CheckOutFirst(HidDev, [&](THidDevice* d) { return d == wanted; });
}

bool THidDeviceController::CheckOut(HidDevice*& HidDev)
{
    return CheckOutFirst(HidDev, [](THidDevice*) { return true; });
}

bool THidDeviceController::CheckOutByCallback(HidDevice*& HidDev, const THidCheckCallback& Check)
{
    // A null Check matches nothing, so every device not lent out gets closed and the result is
    // false.
    return CheckOutFirst(HidDev, [&](THidDevice* d) {
        d->FIsEnumerated = true;
        const bool match = Check && Check(d);
        if (IsListed(d)) {
            d->FIsEnumerated = false;
            // Handles the callback may have opened on a rejected device are closed again, unless
            // the device is lent.
            if (!match)
                CloseUnlessCheckedOut(d);
        }
        return match;
    });
}

void THidDeviceController::CloseUnlessCheckedOut(THidDevice* device)
{
    if (!device->IsCheckedOut()) {
        device->CloseFile();
        device->CloseFileEx(omhRead);
        device->CloseFileEx(omhWrite);
    }
}

void THidDeviceController::CheckIn(HidDevice*& HidDev)
{
    HidDevice* given = HidDev;
    // The caller's pointer is cleared on every path, including a null or unknown device.
    HidDev = nullptr;
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& d) { return d.get() == given; });
    if (given == nullptr || it == FList.end())
        return;
    THidDevice* device = it->get();
    // The reader stops before its handles close.
    device->StopReadThread();
    device->CloseFile();
    device->CloseFileEx(omhRead);
    device->CloseFileEx(omhWrite);
    if (device->IsPluggedIn()) {
        device->FIsCheckedOut = false;
        Recount();
    } else {
        // An unplugged device has no node to return to, so it is destroyed here.
        Destroy(device);
    }
}

int THidDeviceController::CountByProductName(const QString& ProductName)
{
    // Only plugged devices are counted, whether lent or not.
    return static_cast<int>(std::count_if(FList.begin(), FList.end(), [&](const auto& d) {
        return d->IsPluggedIn() && d->ProductName() == ProductName;
    }));
}

int THidDeviceController::CountByVendorName(const QString& VendorName)
{
    return static_cast<int>(std::count_if(
        FList.begin(), FList.end(), [&](const auto& d) { return d->IsPluggedIn() && d->VendorName() == VendorName; }));
}

int THidDeviceController::CountByID(int32_t Vid, int32_t Pid)
{
    return static_cast<int>(std::count_if(
        FList.begin(), FList.end(), [&](const auto& d) { return d->IsPluggedIn() && MatchesId(d.get(), Vid, Pid); }));
}

// Lent devices are asked too, but only those not lent are closed afterwards.
int THidDeviceController::CountByCallback(const THidCheckCallback& Check)
{
    int count = 0;
    for (size_t i = 0; i < FList.size(); ++i) {
        THidDevice* device = FList[i].get();
        if (!device->IsPluggedIn())
            continue;
        device->FIsEnumerated = true;
        if (Check && Check(device))
            ++count;
        if (IsListed(device)) {
            device->FIsEnumerated = false;
            CloseUnlessCheckedOut(device);
        }
    }
    return count;
}

int THidDeviceController::Enumerate()
{
    // visited counts the plugged devices offered to the handler, including the one that stopped
    // the walk. The index passed is the position in FList, which includes unplugged entries.
    int visited = 0;
    for (size_t i = 0; i < FList.size(); ++i) {
        THidDevice* device = FList[i].get();
        if (!device->IsPluggedIn())
            continue;
        ++visited;
        bool goOn = false;
        if (FOnEnumerate) {
            device->FIsEnumerated = true;
            goOn = FOnEnumerate(device, static_cast<int>(i));
            if (IsListed(device)) {
                device->FIsEnumerated = false;
                CloseUnlessCheckedOut(device);
            }
        }
        // With no FOnEnumerate, the walk stops after the first plugged device, so the result is at
        // most 1.
        if (!goOn)
            break;
    }
    return visited;
}

void THidDeviceController::SetDevPollingDelayTime(int32_t ms)
{
    if (ms == FDevPollingDelayTime)
        return;
    // Only devices still at the old default follow. Example: with default 100, a device at 100
    // moves to 200 and one set to 50 stays at 50.
    for (const auto& d : FList)
        if (d->PollingDelayTime() == FDevPollingDelayTime)
            d->SetPollingDelayTime(ms);
    FDevPollingDelayTime = ms;
}

void THidDeviceController::SetDevThreadSleepTime(int32_t ms)
{
    if (ms == FDevThreadSleepTime)
        return;
    for (const auto& d : FList)
        if (d->ThreadSleepTime() == FDevThreadSleepTime)
            d->SetThreadSleepTime(ms);
    FDevThreadSleepTime = ms;
}

namespace {

// A device's handler equals the controller's old default when it is the copy it was handed, or when
// neither is set (a device whose handler fired or was cleared has none).
template <class Handler> bool HasDefault(bool holdsCopy, const Handler& own, const Handler& oldDefault)
{
    // When neither handler is set, an unset device handler also counts as following the default,
    // so it gets the new one.
    return holdsCopy || (!own && !oldDefault);
}

} // namespace

void THidDeviceController::SetOnDeviceData(THidDataEvent handler)
{
    for (const auto& d : FList)
        if (HasDefault(d->FOnDataIsDefault, d->FOnData, FOnDeviceData))
            d->SetDefaultOnData(handler);
    // The new default is stored after the devices' checks, which compare against the old one.
    FOnDeviceData = std::move(handler);
}

void THidDeviceController::SetOnDeviceDataError(THidDataErrorEvent handler)
{
    for (const auto& d : FList)
        if (HasDefault(d->FOnDataErrorIsDefault, d->FOnDataError, FOnDeviceDataError))
            d->SetDefaultOnDataError(handler);
    FOnDeviceDataError = std::move(handler);
}

void THidDeviceController::SetOnDeviceUnplug(THidPlugEvent handler)
{
    for (const auto& d : FList)
        if (HasDefault(d->FOnUnplugIsDefault, d->FOnUnplug, FOnDeviceUnplug))
            d->SetDefaultOnUnplug(handler);
    FOnDeviceUnplug = std::move(handler);
}

void THidDeviceController::SetOnDeviceChange(TNotifyEvent handler)
{
    // Two handlers cannot be compared: only none after none is no change of handler.
    const bool changed = handler || FOnDeviceChange;
    FOnDeviceChange = std::move(handler);
    // Once loading is over, a new handler is run through a pass at once, so it hears the current
    // device list.
    if (changed && !FLoading)
        DeviceChange();
}
