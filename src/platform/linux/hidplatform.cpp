// The exported C interface of libvrxhid.so over the machine's hidraw nodes. Only these functions leave
// the library; no exception crosses it.

#pragma GCC visibility push(default)
#include "platform/hidplatform.h"
#pragma GCC visibility pop

#include "platform/linux/HidrawIo.h"
#include "platform/linux/KernelRelease.h"
#include "platform/linux/SysfsEnumeration.h"
#include "platform/linux/UdevMonitor.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

using namespace vrx::platform;

namespace {

UdevMonitor* sharedMonitor()
{
    // Created once, on the first call from either monitor function, and kept until the process
    // ends; if creation fails or throws bad_alloc, the null result is kept too, and creation is
    // not tried again.
    static const std::unique_ptr<UdevMonitor> monitor = [] {
        try {
            return UdevMonitor::create();
        } catch (const std::bad_alloc&) {
            return std::unique_ptr<UdevMonitor>();
        }
    }();
    return monitor.get();
}

} // namespace

int vrxhid_api_version(void)
{
    return VRXHID_API_VERSION;
}

int vrxhid_enumerate(vrxhid_device_info** list, size_t* count)
{
    if (list == nullptr || count == nullptr)
        return -EINVAL;
    *list = nullptr;
    *count = 0;
    // Both outputs are already null and zero, so every failure below, including a bad_alloc from
    // the vector or strings, leaves them that way.
    try {
        std::vector<vrxhid_device_info> devices;
        if (const int error = enumerateHidraw("/sys", devices); error < 0)
            return error;
        // No nodes is success with a null list and a zero count.
        if (devices.empty())
            return 0;
        // The list goes into a malloc block so that the caller can release it with
        // vrxhid_free_list, which calls free.
        auto* copy = static_cast<vrxhid_device_info*>(std::malloc(devices.size() * sizeof(vrxhid_device_info)));
        if (copy == nullptr)
            return -ENOMEM;
        std::memcpy(copy, devices.data(), devices.size() * sizeof(vrxhid_device_info));
        *list = copy;
        *count = devices.size();
        return 0;
    } catch (const std::bad_alloc&) {
        return -ENOMEM;
    }
}

void vrxhid_free_list(vrxhid_device_info* list)
{
    std::free(list);
}

int vrxhid_monitor_fd(void)
{
    UdevMonitor* monitor = sharedMonitor();
    // -1 tells the caller there is no monitor to wait on.
    return monitor != nullptr ? monitor->fd() : -1;
}

int vrxhid_monitor_drain(void)
{
    UdevMonitor* monitor = sharedMonitor();
    // Without a monitor there are never events, so drain reports 0.
    return monitor != nullptr ? monitor->drain() : 0;
}

int vrxhid_open(const char* node)
{
    return openNode(node);
}

void vrxhid_close(int fd)
{
    closeNode(fd);
}

ssize_t vrxhid_read(int fd, void* buffer, size_t size)
{
    return readReport(fd, buffer, size);
}

ssize_t vrxhid_write(int fd, const void* report, size_t size)
{
    return writeReport(fd, report, size);
}

ssize_t vrxhid_get_feature(int fd, void* buffer, size_t size)
{
    return requestReport(fd, ReportRequest::GetFeature, buffer, size);
}

ssize_t vrxhid_set_feature(int fd, const void* report, size_t size)
{
    // The kernel only reads the buffer of a set request.
    return requestReport(fd, ReportRequest::SetFeature, const_cast<void*>(report), size);
}

ssize_t vrxhid_get_input_report(int fd, void* buffer, size_t size)
{
    return requestReport(fd, ReportRequest::GetInput, buffer, size);
}

ssize_t vrxhid_set_output_report(int fd, const void* report, size_t size)
{
    // The cast only lets the caller's read-only report through requestReport's non-const
    // parameter, as in vrxhid_set_feature.
    return requestReport(fd, ReportRequest::SetOutput, const_cast<void*>(report), size);
}

ssize_t vrxhid_device_control(int fd, unsigned long code, const void* in, size_t in_size, void* out, size_t out_size)
{
    try {
        // Allocation failure becomes -ENOMEM; it is the only exception caught here.
        return deviceControl(fd, code, in, in_size, out, out_size);
    } catch (const std::bad_alloc&) {
        return -ENOMEM;
    }
}

int vrxhid_input_queue_length(int fd)
{
    return inputQueueLength(fd);
}

int vrxhid_driver_version(char* buffer, size_t size)
{
    // The kernel release serves as the driver version string, with kernelRelease's return codes.
    return kernelRelease(buffer, size);
}
