#pragma once
// Hears hidraw nodes arrive and leave through udev's device events.

#include <memory>

struct udev;
struct udev_monitor;

namespace vrx::platform {

class UdevMonitor {
public:
    // A monitor receiving on a non-blocking descriptor; nothing when udev cannot give one.
    static std::unique_ptr<UdevMonitor> create();
    ~UdevMonitor();
    UdevMonitor(const UdevMonitor&) = delete;
    UdevMonitor& operator=(const UdevMonitor&) = delete;

    // Readable while events wait.
    int fd() const;
    // Receives and discards every waiting event; returns how many there were.
    int drain();

private:
    UdevMonitor(udev* context, udev_monitor* monitor);

    udev* m_context;
    udev_monitor* m_monitor;
};

} // namespace vrx::platform
