#include "platform/linux/HidrawIo.h"

#include "platform/linux/DeviceControl.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/hidraw.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace vrx::platform {
namespace {

// The kernel's own queue length for each open hidraw file (HIDRAW_BUFFER_SIZE); it is not exported to
// user space, nor can a request change it.
constexpr int HidrawQueueLength = 64;

template <typename Call> ssize_t retryInterrupted(Call call)
{
    for (;;) {
        const ssize_t result = call();
        if (result >= 0)
            return result;
        if (errno != EINTR)
            return -errno;
    }
}

unsigned long requestCode(ReportRequest request, size_t size)
{
    switch (request) {
    case ReportRequest::GetFeature:
        return HIDIOCGFEATURE(size);
    case ReportRequest::SetFeature:
        return HIDIOCSFEATURE(size);
    case ReportRequest::GetInput:
        return HIDIOCGINPUT(size);
    case ReportRequest::SetOutput:
        return HIDIOCSOUTPUT(size);
    }
    return 0;
}

} // namespace

int openNode(const char* node)
{
    if (node == nullptr)
        return -EINVAL;
    return static_cast<int>(retryInterrupted([node] { return ::open(node, O_RDWR | O_NONBLOCK | O_CLOEXEC); }));
}

void closeNode(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

ssize_t readReport(int fd, void* buffer, size_t size)
{
    const ssize_t result = retryInterrupted([=] { return ::read(fd, buffer, size); });
    // hidraw answers a read on an unplugged node with EIO once its queue is empty.
    return result == -EIO || result == -ENODEV ? 0 : result;
}

ssize_t writeReport(int fd, const void* report, size_t size)
{
    return retryInterrupted([=] { return ::write(fd, report, size); });
}

ssize_t requestReport(int fd, ReportRequest request, void* buffer, size_t size)
{
    // The request code carries the length in a field of _IOC_SIZEBITS bits; a longer one would corrupt it.
    if (size > _IOC_SIZEMASK)
        return -EINVAL;
    const unsigned long code = requestCode(request, size);
    return retryInterrupted([=] { return ::ioctl(fd, code, buffer); });
}

ssize_t deviceControl(int fd, unsigned long code, const void* in, size_t inSize, void* out, size_t outSize)
{
    return runDeviceControl(code, in, inSize, out, outSize, [fd, code](ControlRequest, void* buffer, size_t) {
        return retryInterrupted([=] { return ::ioctl(fd, code, buffer); });
    });
}

int inputQueueLength(int fd)
{
    // Asking the node for its descriptor's size tells a hidraw node from any other descriptor.
    int descriptorSize = 0;
    const ssize_t result = retryInterrupted([&] { return ::ioctl(fd, HIDIOCGRDESCSIZE, &descriptorSize); });
    return result < 0 ? static_cast<int>(result) : HidrawQueueLength;
}

} // namespace vrx::platform
