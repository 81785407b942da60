/*
 * Implements the process-wide simulated bus. Each plugged device owns a sequenced-packet socket
 * pair: its near end is duplicated for each open by the program and its far end for tests, so each
 * report arrives whole at the other side. One mutex guards the device list, the
 * descriptor-to-device map and the fault settings. Read and Write hold it only to consume a fault
 * or read a setting, then do their socket I/O without it, so a waiting send does not stall other
 * calls. Plugging, unplugging, lifting a refusal and a reset with devices add to an eventfd
 * counter that the program polls and drains to learn that the listing changed.
 */
#include "hidsim/HidSimBus.h"

#include "hidsim/SimulatedDescription.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace hidsim {

namespace {

constexpr uint32_t BusUsb = 0x03;

// A null text becomes empty, and snprintf cuts the text to capacity and terminates it.
void CopyText(char* to, size_t capacity, const char* from)
{
    if (from == nullptr)
        from = "";
    std::snprintf(to, capacity, "%s", from);
}

} // namespace

Bus& Bus::Instance()
{
    // A function-local static, so it is constructed once, on first use, even when threads race to
    // it.
    static Bus bus;
    return bus;
}

// If eventfd fails, m_monitor stays negative: Signal then does nothing, and MonitorDrain's read
// fails and returns 0.
Bus::Bus() : m_monitor(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC))
{}

Bus::Device* Bus::Find(int device)
{
    for (Device& d : m_devices)
        if (d.id == device)
            return &d;
    return nullptr;
}

Bus::Device* Bus::FindByNode(const char* node)
{
    for (Device& d : m_devices)
        if (std::strcmp(d.info.node, node) == 0)
            return &d;
    return nullptr;
}

Bus::Device* Bus::FindByFd(int fd)
{
    const auto it = m_openFds.find(fd);
    // A descriptor still open on an unplugged device maps to an id that is no longer listed, so
    // this yields null.
    return it != m_openFds.end() ? Find(it->second) : nullptr;
}

void Bus::Signal()
{
    const uint64_t one = 1;
    if (m_monitor >= 0 && ::write(m_monitor, &one, sizeof one) < 0) {
        // The counter cannot overflow in practice; a lost signal would only delay a re-enumeration.
    }
}

void Bus::HangUp(Device& device)
{
    // Shutting the far end down hangs up every descriptor on the pair, the program's and the instrument
    // model's alike, while their numbers stay valid until their owners close them.
    ::shutdown(device.far, SHUT_RDWR);
    ::close(device.far);
    ::close(device.near);
    // Both callers erase or clear the device right after this, so the -1 values are only briefly
    // seen.
    device.far = device.near = -1;
}

int Bus::Plug(const hidsim_identity& identity)
{
    // Checked before anything is allocated, because DescribeReports copies the descriptor into the
    // fixed-size info.descriptor array.
    if (identity.descriptor_size > VRXHID_DESCRIPTOR_MAX)
        return -EINVAL;
    int pair[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, pair) != 0)
        return -errno;
    ::fcntl(pair[0], F_SETFL, ::fcntl(pair[0], F_GETFL) | O_NONBLOCK);

    std::lock_guard lock(m_mutex);
    Device d;
    // The id is taken under the lock and never reused, and it is spent even when the description
    // below fails.
    d.id = m_nextId++;
    d.near = pair[0];
    d.far = pair[1];
    // Device 3, for example, gets the node /dev/simulated/hidraw3, which Open later matches with
    // strcmp.
    std::snprintf(d.info.key, sizeof d.info.key, "/sys/devices/simulated/hidraw/hidraw%d", d.id);
    std::snprintf(d.info.node, sizeof d.info.node, "/dev/simulated/hidraw%d", d.id);
    d.info.bus = BusUsb;
    d.info.vendor_id = identity.vendor_id;
    d.info.product_id = identity.product_id;
    d.info.version = identity.version;
    CopyText(d.info.manufacturer, sizeof d.info.manufacturer, identity.manufacturer);
    CopyText(d.info.product, sizeof d.info.product, identity.product);
    CopyText(d.info.serial, sizeof d.info.serial, identity.serial);
    if (!DescribeReports(identity, d.info)) {
        ::close(pair[0]);
        ::close(pair[1]);
        return -EINVAL;
    }
    // Must follow the CopyText calls, because the name is built from the manufacturer and product
    // copied into info.
    DescribeNode(d.id, d.info);
    m_devices.push_back(d);
    // Signalled under the lock, after the device is listed, so a drain followed by an enumeration
    // sees it.
    Signal();
    return d.id;
}

int Bus::Unplug(int device)
{
    std::lock_guard lock(m_mutex);
    for (auto it = m_devices.begin(); it != m_devices.end(); ++it) {
        if (it->id == device) {
            // Hung up before it is erased, so descriptors the program still holds read the
            // hang-up. Their map entries stay until Close.
            HangUp(*it);
            m_devices.erase(it);
            Signal();
            return 0;
        }
    }
    return -ENOENT;
}

int Bus::FailWrites(int device, int count)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    d->failWrites = count;
    return 0;
}

int Bus::FailNextOpen(int device, int error)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    d->failNextOpen = error;
    return 0;
}

int Bus::RefuseOpen(int device, int error)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    // Only a change from refusing to accepting signals the monitor, so the program enumerates
    // again and retries. Setting a refusal, or changing its error, does not signal.
    const bool lifted = d->refuseOpen != 0 && error == 0;
    d->refuseOpen = error;
    if (lifted)
        Signal();
    return 0;
}

void Bus::FailEnumerations(int count, int error)
{
    std::lock_guard lock(m_mutex);
    m_failEnumerations = count;
    m_enumerationError = error;
}

void Bus::FailReads(int count, int error)
{
    std::lock_guard lock(m_mutex);
    m_failReads = count;
    m_readError = error;
}

void Bus::SetWriteTimeout(int milliseconds)
{
    std::lock_guard lock(m_mutex);
    m_writeTimeoutMs = milliseconds;
}

void Bus::SetDriverVersion(const char* release)
{
    std::lock_guard lock(m_mutex);
    m_driverVersion = release != nullptr ? std::optional<std::string>(release) : std::nullopt;
}

int Bus::FarFd(int device)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    // Returns a duplicate that the caller owns, so closing it leaves the bus's far end open.
    const int fd = ::fcntl(d->far, F_DUPFD_CLOEXEC, 0);
    return fd >= 0 ? fd : -errno;
}

int Bus::SetReport(int device, uint32_t kind, const void* report, size_t size)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    const ssize_t held = d->controlPipe.Hold(kind, report, size);
    // Hold's success value is the size, which is folded to 0 here.
    return held < 0 ? static_cast<int>(held) : 0;
}

int Bus::GetReport(int device, uint32_t kind, uint8_t reportId, void* buffer, size_t size)
{
    std::lock_guard lock(m_mutex);
    Device* d = Find(device);
    if (d == nullptr)
        return -ENOENT;
    // Returns the full held length, which may exceed size while only size bytes are copied.
    return static_cast<int>(d->controlPipe.Held(kind, reportId, buffer, size));
}

void Bus::Reset()
{
    std::lock_guard lock(m_mutex);
    m_writeTimeoutMs = DefaultWriteTimeoutMs;
    m_driverVersion = DefaultDriverVersion;
    m_failEnumerations = 0;
    m_failReads = 0;
    // With no devices, nothing visible changed, so no signal is sent.
    if (m_devices.empty())
        return;
    for (Device& d : m_devices)
        HangUp(d);
    m_devices.clear();
    Signal();
}

int Bus::Enumerate(vrxhid_device_info** list, size_t* count)
{
    if (list == nullptr || count == nullptr)
        return -EINVAL;
    std::lock_guard lock(m_mutex);
    *list = nullptr;
    *count = 0;
    // Each failing call uses up one count. For example, FailEnumerations(2, EIO) makes the next
    // two calls return -EIO with an empty list, and the third succeeds.
    if (m_failEnumerations > 0) {
        --m_failEnumerations;
        return -m_enumerationError;
    }
    if (m_devices.empty())
        return 0;
    // Allocated with calloc because vrxhid_free_list releases it with free.
    auto* entries = static_cast<vrxhid_device_info*>(std::calloc(m_devices.size(), sizeof(vrxhid_device_info)));
    if (entries == nullptr)
        return -ENOMEM;
    for (size_t i = 0; i < m_devices.size(); ++i)
        entries[i] = m_devices[i].info;
    *list = entries;
    *count = m_devices.size();
    return 0;
}

int Bus::MonitorFd()
{
    return m_monitor;
}

int Bus::MonitorDrain()
{
    uint64_t changes = 0;
    if (::read(m_monitor, &changes, sizeof changes) != sizeof changes)
        return 0;
    // Clamped so the eventfd's 64-bit counter fits the int return.
    return changes > 0x7fffffff ? 0x7fffffff : static_cast<int>(changes);
}

int Bus::Open(const char* node)
{
    if (node == nullptr)
        return -EINVAL;
    std::lock_guard lock(m_mutex);
    Device* d = FindByNode(node);
    if (d == nullptr)
        return -ENOENT;
    // A one-shot failure is checked first and cleared, so it wins over a standing refusal.
    if (d->failNextOpen != 0) {
        const int error = d->failNextOpen;
        d->failNextOpen = 0;
        return -error;
    }
    if (d->refuseOpen != 0)
        return -d->refuseOpen;
    // Reading with MSG_TRUNC into a one-byte buffer drops each queued packet whole, and the loop
    // repeats until recv reports an error.
    if (d->openCount == 0) {
        // Like hidraw, a first opening starts with an empty queue: what arrived while nobody listened
        // is gone.
        char scrap[1];
        while (::recv(d->near, scrap, sizeof scrap, MSG_DONTWAIT | MSG_TRUNC) >= 0) {}
    }
    // Every open gets its own duplicate, and all of them share the one socket and its queue.
    const int fd = ::fcntl(d->near, F_DUPFD_CLOEXEC, 0);
    if (fd < 0)
        return -errno;
    ++d->openCount;
    m_openFds[fd] = d->id;
    return fd;
}

// The open count drops only for a descriptor the bus handed out whose device is still listed. The
// descriptor is closed outside the lock in every case.
void Bus::Close(int fd)
{
    if (fd < 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        auto it = m_openFds.find(fd);
        if (it != m_openFds.end()) {
            if (Device* d = Find(it->second))
                --d->openCount;
            m_openFds.erase(it);
        }
    }
    ::close(fd);
}

ssize_t Bus::Read(int fd, void* buffer, size_t size)
{
    {
        std::lock_guard lock(m_mutex);
        // A bus-wide fault consumed by whichever descriptor reads first.
        if (m_failReads > 0) {
            --m_failReads;
            return -m_readError;
        }
    }
    for (;;) {
        // recv returns 0 both on hang-up and for an empty packet. A report longer than size is cut
        // to size, and the rest of that packet is lost.
        const ssize_t n = ::recv(fd, buffer, size, MSG_DONTWAIT);
        if (n != 0)
            return n > 0 ? n : -errno;
        // Nothing read: the node hung up, or the far end sent an empty report, which hidraw never
        // delivers. Only the hang-up tells that the device is gone; an empty report is passed over.
        pollfd p{fd, POLLRDHUP, 0};
        // Polls with no wait. With no hang-up flag set, the loop tries again, passing over the
        // empty packet. An empty queue makes recv fail with -EAGAIN.
        if (::poll(&p, 1, 0) > 0 && (p.revents & (POLLHUP | POLLRDHUP)) != 0)
            return 0;
    }
}

ssize_t Bus::Write(int fd, const void* report, size_t size)
{
    int timeoutMs = 0;
    {
        std::lock_guard lock(m_mutex);
        // Copied under the lock and used after it is released.
        timeoutMs = m_writeTimeoutMs;
        Device* d = FindByFd(fd);
        // A descriptor of an unplugged device finds no device, so the send below returns the
        // socket's own error.
        if (d != nullptr && d->failWrites > 0) {
            --d->failWrites;
            return -EIO;
        }
    }
    // A hidraw write returns once the report went out; when the far end lags, it waits for room, but
    // not for ever: a device that stops taking reports fails the write after a time-out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Sent without blocking so that the loop owns the wait. MSG_NOSIGNAL makes a hung-up peer
        // return -EPIPE instead of raising SIGPIPE.
        const ssize_t n = ::send(fd, report, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n >= 0)
            return n;
        if (errno == EINTR)
            continue;
        if (errno != EAGAIN)
            return -errno;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // With the default 5000 ms, a far end that takes nothing for five seconds makes the write
        // fail with -ETIMEDOUT.
        if (left.count() <= 0)
            return -ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        // Waits only for the time left, and an interrupted poll goes around the loop again.
        if (::poll(&p, 1, static_cast<int>(left.count())) < 0 && errno != EINTR)
            return -errno;
    }
}

ssize_t Bus::RequestReport(int fd, uint32_t kind, void* buffer, size_t size)
{
    std::lock_guard lock(m_mutex);
    const Device* d = FindByFd(fd);
    // -ENODEV covers both an unknown descriptor and one whose device was unplugged.
    return d != nullptr ? d->controlPipe.Request(kind, buffer, size) : -ENODEV;
}

ssize_t Bus::SendReport(int fd, uint32_t kind, const void* report, size_t size)
{
    std::lock_guard lock(m_mutex);
    Device* d = FindByFd(fd);
    return d != nullptr ? d->controlPipe.Hold(kind, report, size) : -ENODEV;
}

ssize_t Bus::DeviceControl(int fd, unsigned long code, const void* in, size_t inSize, void* out, size_t outSize)
{
    // Answered under the lock: the answer comes from what the bus lists and what the device's pipe holds.
    std::lock_guard lock(m_mutex);
    Device* d = FindByFd(fd);
    if (d == nullptr)
        return -ENODEV;
    return AnswerDeviceControl(d->info, d->controlPipe, code, in, inSize, out, outSize);
}

int Bus::InputQueueLength(int fd)
{
    std::lock_guard lock(m_mutex);
    // A descriptor the bus never handed out is -EBADF, while one open on an unplugged device is
    // -ENODEV.
    if (m_openFds.count(fd) == 0)
        return -EBADF;
    // As hidraw answers requests on a node whose device has gone.
    return FindByFd(fd) != nullptr ? InputQueueReports : -ENODEV;
}

int Bus::DriverVersion(char* buffer, size_t size)
{
    if (buffer == nullptr)
        return -EINVAL;
    std::lock_guard lock(m_mutex);
    if (!m_driverVersion)
        return -ENOENT;
    // Room is needed for the terminating zero: the default "hidsim" has 6 characters and needs
    // size 7, so size 6 gives -ERANGE.
    if (m_driverVersion->size() >= size)
        return -ERANGE;
    std::memcpy(buffer, m_driverVersion->c_str(), m_driverVersion->size() + 1);
    return static_cast<int>(m_driverVersion->size());
}

} // namespace hidsim
