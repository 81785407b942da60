// The input queues the system keeps for the device's descriptors, and the driver's configuration.

#include "hid/HidBinding.h"
#include "hid/HidDeviceObject.h"

int32_t THidDevice::QueueLength(int fd, int32_t kept)
{
    const int length = HidApi().input_queue_length(fd);
    return length >= 0 ? length : kept;
}

// Opening a descriptor reads back the count the system keeps for it (OpenFile, OpenFileEx); one open
// already holds that count, which no request changes.
void THidDevice::SetNumInputBuffers(int32_t count)
{
    if (count != FNumInputBuffers)
        OpenFile();
}

void THidDevice::SetNumOverlappedBuffers(int32_t count)
{
    if (count != FNumOverlappedBuffers)
        OpenFileEx(omhRead);
}

HIDD_CONFIGURATION THidDevice::Configuration()
{
    HIDD_CONFIGURATION configuration;
    if (OpenFile())
        configuration.RingBufferSize = static_cast<uint32_t>(QueueLength(FHidFileHandle, 0));
    return configuration;
}
