#include "hid/HidDeviceReadThread.h"

#include "hid/HidBinding.h"
#include "hid/HidDeviceObject.h"
#include "hid/InputReportLayout.h"
#include "hid/ThreadNaming.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QtDebug>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <exception>

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

std::shared_ptr<THidDeviceReadThread> THidDeviceReadThread::CreateForDevice(THidDevice& device, int fd,
                                                                            uint16_t inputLength, bool numbered)
{
    // The reader's own copy of the descriptor shares the node's queue (so FlushQueue drains what the
    // reader reads) but stays valid while the device closes its own, at unplug for instance.
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return nullptr;
    const int wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wake < 0) {
        ::close(copy);
        return nullptr;
    }
    std::shared_ptr<THidDeviceReadThread> reader(new THidDeviceReadThread(device, copy, wake, inputLength, numbered));
    reader->m_thread = std::thread(&THidDeviceReadThread::ThreadBody, reader.get());
    return reader;
}

THidDeviceReadThread::THidDeviceReadThread(THidDevice& device, int fd, int wake, uint16_t inputLength, bool numbered)
    : m_device(&device),
      m_fd(fd),
      m_wake(wake),
      m_numbered(numbered),
      m_pollingDelay(device.PollingDelayTime()),
      m_threadSleep(device.ThreadSleepTime()),
      m_report(std::max<size_t>(inputLength, 1)),
      m_readBuffer(m_report.size() + 1)
{}

THidDeviceReadThread::~THidDeviceReadThread()
{
    if (m_thread.joinable()) {
        // Only reached when the GUI thread could not serve the last hand-over (the application went
        // away first): the reader is released from it without delivery.
        m_terminated = true;
        const uint64_t one = 1;
        (void)!::write(m_wake, &one, sizeof one);
        {
            std::lock_guard lock(m_mutex);
            m_state = HandOverState::None;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ::close(m_fd);
    ::close(m_wake);
}

void THidDeviceReadThread::ThreadBody()
{
    NameThread(QStringLiteral("THidDeviceReadThread"));
    const HidPlatformApi& api = HidApi();
    while (!m_terminated) {
        pollfd fds[2] = {{m_fd, POLLIN, 0}, {m_wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            m_error = static_cast<uint32_t>(errno);
            HandOver(Kind::Error);
            WaitForStop(m_threadSleep);
            continue;
        }
        if (m_terminated)
            break;
        if (fds[0].revents == 0)
            continue;
        const ssize_t n = api.read(m_fd, m_readBuffer.data(), m_readBuffer.size());
        if (n > 0) {
            ShapeInputReport(m_readBuffer.data(), static_cast<size_t>(n), m_numbered, m_report.data(), m_report.size());
            HandOver(Kind::Data);
            if (m_pollingDelay > 0)
                WaitForStop(m_pollingDelay);
        } else if (n != -EAGAIN && n != -EINTR) {
            // The node is gone (0) or failing: say so once per wait, as long as nobody stops the reader.
            m_error = n == 0 ? ENODEV : static_cast<uint32_t>(-n);
            HandOver(Kind::Error);
            WaitForStop(m_threadSleep);
        }
    }
    FinishThread();
}

void THidDeviceReadThread::FinishThread()
{
    {
        std::lock_guard lock(m_mutex);
        m_finished = true;
    }
    m_changed.notify_all();
}

bool THidDeviceReadThread::WaitForStop(int32_t ms)
{
    pollfd p{m_wake, POLLIN, 0};
    while (!m_terminated && ::poll(&p, 1, ms) < 0 && errno == EINTR) {}
    return m_terminated;
}

void THidDeviceReadThread::HandOver(Kind handOverKind)
{
    {
        std::lock_guard lock(m_mutex);
        m_kind = handOverKind;
        m_state = HandOverState::Pending;
    }
    // A stop waiting on the GUI thread serves it at once.
    m_changed.notify_all();
    {
        std::shared_ptr<THidDeviceReadThread> self = weak_from_this().lock();
        QCoreApplication* app = QCoreApplication::instance();
        if (self == nullptr || app == nullptr ||
            !QMetaObject::invokeMethod(
                app, [self] { self->Serve(); }, Qt::QueuedConnection)) {
            std::lock_guard lock(m_mutex);
            m_state = HandOverState::None;
            return;
        }
    }
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [this] { return m_state == HandOverState::None; });
}

void THidDeviceReadThread::Serve()
{
    std::unique_lock lock(m_mutex);
    if (m_state != HandOverState::Pending)
        return;
    m_state = HandOverState::Serving;
    const Kind servedKind = m_kind;
    lock.unlock();

    // The handler may stop this reader, check the device in or destroy it: nothing of the device is
    // touched once it has been called.
    if (THidDevice* dev = m_device) {
        try {
            if (servedKind == Kind::Data) {
                const THidDataEvent handler = dev->OnData();
                if (handler)
                    handler(dev, m_report[0], m_report.data() + 1, static_cast<uint16_t>(m_report.size() - 1));
            } else {
                const THidDataErrorEvent handler = dev->OnDataError();
                if (handler)
                    handler(dev, m_error);
            }
        } catch (const std::exception& e) {
            qWarning("HID input handler failed: %s", e.what());
        } catch (...) {
            qWarning("HID input handler failed with an unknown exception");
        }
    }

    lock.lock();
    m_state = HandOverState::None;
    const bool join = m_joinAfterHandOver;
    m_joinAfterHandOver = false;
    lock.unlock();
    m_changed.notify_all();
    if (join)
        m_thread.join();
}

void THidDeviceReadThread::Stop()
{
    m_terminated = true;
    const uint64_t one = 1;
    (void)!::write(m_wake, &one, sizeof one);

    std::unique_lock lock(m_mutex);
    if (m_state == HandOverState::Serving) {
        // Only the GUI thread serves, so this stop comes from inside the reader's own hand-over, which
        // the reader is waiting for: waiting here would never end.
        m_joinAfterHandOver = true;
        m_device = nullptr;
        return;
    }
    for (;;) {
        m_changed.wait(lock, [this] { return m_state == HandOverState::Pending || m_finished; });
        if (m_state != HandOverState::Pending)
            break;
        lock.unlock();
        Serve();
        lock.lock();
    }
    lock.unlock();
    m_thread.join();
    m_device = nullptr;
}
