// What a user's destruction of a listed device leaves in the controller's list.

#include "hid/HidDeviceController.h"

#include <algorithm>
#include <memory>

void THidDeviceController::ReplaceDestroyed(THidDevice& destroyed)
{
    const auto it = std::find_if(FList.begin(), FList.end(), [&](const auto& d) { return d.get() == &destroyed; });
    if (it == FList.end())
        return;
    // The object is being destroyed already: the list lets go of it without deleting it again.
    (void)it->release();
    std::unique_ptr<THidDevice> fresh;
    if (destroyed.IsPluggedIn()) {
        try {
            fresh = THidDevice::CreateForController(destroyed.PnPInfo(), this);
        } catch (...) {
            // The node went or cannot be identified any more: its entry goes. Nothing may leave a destructor.
        }
    }
    if (fresh) {
        // A handler that follows the controller's default is the fresh device's already.
        if (!destroyed.FOnDataIsDefault)
            fresh->SetOnData(destroyed.FOnData);
        if (!destroyed.FOnUnplugIsDefault)
            fresh->SetOnUnplug(destroyed.FOnUnplug);
        fresh->SetPollingDelayTime(destroyed.FPollingDelayTime);
        fresh->SetThreadSleepTime(destroyed.FThreadSleepTime);
        *it = std::move(fresh);
    } else {
        FList.erase(it);
    }
    // The fresh device is checked in; an entry that went counts nowhere any more.
    Recount();
}
