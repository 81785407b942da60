// The device's own device-control requests, passed to the node through the platform library.

#include "hid/HidBinding.h"
#include "hid/HidDeviceObject.h"

bool THidDevice::DeviceIoControl(unsigned long IoControlCode, const void* InBuffer, uint32_t InSize, void* OutBuffer,
                                 uint32_t OutSize, uint32_t& BytesReturned)
{
    BytesReturned = 0;
    if (!OpenFile())
        return false;
    const ssize_t n = HidApi().device_control(FHidFileHandle, IoControlCode, InBuffer, InSize, OutBuffer, OutSize);
    if (n < 0)
        return false;
    BytesReturned = static_cast<uint32_t>(n);
    return true;
}
