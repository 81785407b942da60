// The controller's look-ups by the device class of the device description.

#include "hid/HidDeviceController.h"

#include <algorithm>
#include <memory>

bool THidDeviceController::CheckOutByClass(HidDevice*& HidDev, const QString& ClassName)
{
    // The empty-name test keeps a device with an empty ClassDescr from being lent out by an empty
    // ClassName; comparison is exact, letter case included.
    return CheckOutFirst(HidDev,
                         [&](THidDevice* d) { return !ClassName.isEmpty() && d->PnPInfo().ClassDescr == ClassName; });
}

int THidDeviceController::CountByClass(const QString& ClassName)
{
    // An empty ClassName is not excluded here, so it counts plugged-in devices whose ClassDescr is
    // empty; listed but unplugged devices are skipped.
    return static_cast<int>(std::count_if(FList.begin(), FList.end(), [&](const std::unique_ptr<THidDevice>& d) {
        return d->IsPluggedIn() && d->PnPInfo().ClassDescr == ClassName;
    }));
}
