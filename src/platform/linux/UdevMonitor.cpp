#include "platform/linux/UdevMonitor.h"

#include <fcntl.h>
#include <libudev.h>

namespace vrx::platform {

std::unique_ptr<UdevMonitor> UdevMonitor::create()
{
    udev* context = udev_new();
    if (context == nullptr)
        return nullptr;
    // The "udev" source sends an event once udev has made the node and applied its rules (permissions
    // included); the kernel's own events come before the node may be opened.
    udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
    if (monitor == nullptr) {
        udev_unref(context);
        return nullptr;
    }
    std::unique_ptr<UdevMonitor> result(new UdevMonitor(context, monitor));
    const int fd = udev_monitor_get_fd(monitor);
    const int flags = fd < 0 ? -1 : fcntl(fd, F_GETFL);
    if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "hidraw", nullptr) < 0 ||
        udev_monitor_enable_receiving(monitor) < 0 || flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0)
        return nullptr;
    return result;
}

UdevMonitor::UdevMonitor(udev* context, udev_monitor* monitor) : m_context(context), m_monitor(monitor)
{}

UdevMonitor::~UdevMonitor()
{
    udev_monitor_unref(m_monitor);
    udev_unref(m_context);
}

int UdevMonitor::fd() const
{
    return udev_monitor_get_fd(m_monitor);
}

int UdevMonitor::drain()
{
    int count = 0;
    while (udev_device* device = udev_monitor_receive_device(m_monitor)) {
        udev_device_unref(device);
        ++count;
    }
    return count;
}

} // namespace vrx::platform
