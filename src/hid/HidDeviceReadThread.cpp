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
    reader->thread = std::thread(&THidDeviceReadThread::ThreadBody, reader.get());
    return reader;
}

THidDeviceReadThread::THidDeviceReadThread(THidDevice& device, int fd, int wake, uint16_t inputLength, bool numbered)
    : device(&device),
      fd(fd),
      wake(wake),
      numbered(numbered),
      pollingDelay(device.PollingDelayTime()),
      threadSleep(device.ThreadSleepTime()),
      report(std::max<size_t>(inputLength, 1)),
      readBuffer(report.size() + 1)
{}

THidDeviceReadThread::~THidDeviceReadThread()
{
    if (thread.joinable()) {
        // Only reached when the GUI thread could not serve the last hand-over (the application went
        // away first): the reader is released from it without delivery.
        terminated = true;
        const uint64_t one = 1;
        (void)!::write(wake, &one, sizeof one);
        {
            std::lock_guard lock(mutex);
            state = HandOverState::None;
        }
        changed.notify_all();
        thread.join();
    }
    ::close(fd);
    ::close(wake);
}

void THidDeviceReadThread::ThreadBody()
{
    NameThread(QStringLiteral("THidDeviceReadThread"));
    const HidPlatformApi& api = HidApi();
    while (!terminated) {
        pollfd fds[2] = {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            error = static_cast<uint32_t>(errno);
            HandOver(Kind::Error);
            WaitForStop(threadSleep);
            continue;
        }
        if (terminated)
            break;
        if (fds[0].revents == 0)
            continue;
        const ssize_t n = api.read(fd, readBuffer.data(), readBuffer.size());
        if (n > 0) {
            ShapeInputReport(readBuffer.data(), static_cast<size_t>(n), numbered, report.data(), report.size());
            HandOver(Kind::Data);
            if (pollingDelay > 0)
                WaitForStop(pollingDelay);
        } else if (n != -EAGAIN && n != -EINTR) {
            // The node is gone (0) or failing: say so once per wait, as long as nobody stops the reader.
            error = n == 0 ? ENODEV : static_cast<uint32_t>(-n);
            HandOver(Kind::Error);
            WaitForStop(threadSleep);
        }
    }
    FinishThread();
}

void THidDeviceReadThread::FinishThread()
{
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    changed.notify_all();
}

bool THidDeviceReadThread::WaitForStop(int32_t ms)
{
    pollfd p{wake, POLLIN, 0};
    while (!terminated && ::poll(&p, 1, ms) < 0 && errno == EINTR) {}
    return terminated;
}

void THidDeviceReadThread::HandOver(Kind handOverKind)
{
    {
        std::lock_guard lock(mutex);
        kind = handOverKind;
        state = HandOverState::Pending;
    }
    // A stop waiting on the GUI thread serves it at once.
    changed.notify_all();
    {
        std::shared_ptr<THidDeviceReadThread> self = weak_from_this().lock();
        QCoreApplication* app = QCoreApplication::instance();
        if (self == nullptr || app == nullptr ||
            !QMetaObject::invokeMethod(
                app, [self] { self->Serve(); }, Qt::QueuedConnection)) {
            std::lock_guard lock(mutex);
            state = HandOverState::None;
            return;
        }
    }
    std::unique_lock lock(mutex);
    changed.wait(lock, [this] { return state == HandOverState::None; });
}

void THidDeviceReadThread::Serve()
{
    std::unique_lock lock(mutex);
    if (state != HandOverState::Pending)
        return;
    state = HandOverState::Serving;
    const Kind servedKind = kind;
    lock.unlock();

    // The handler may stop this reader, check the device in or destroy it: nothing of the device is
    // touched once it has been called.
    if (THidDevice* dev = device) {
        try {
            if (servedKind == Kind::Data) {
                const THidDataEvent handler = dev->OnData();
                if (handler)
                    handler(dev, report[0], report.data() + 1, static_cast<uint16_t>(report.size() - 1));
            } else {
                const THidDataErrorEvent handler = dev->OnDataError();
                if (handler)
                    handler(dev, error);
            }
        } catch (const std::exception& e) {
            qWarning("HID input handler failed: %s", e.what());
        } catch (...) {
            qWarning("HID input handler failed with an unknown exception");
        }
    }

    lock.lock();
    state = HandOverState::None;
    const bool join = joinAfterHandOver;
    joinAfterHandOver = false;
    lock.unlock();
    changed.notify_all();
    if (join)
        thread.join();
}

void THidDeviceReadThread::Stop()
{
    terminated = true;
    const uint64_t one = 1;
    (void)!::write(wake, &one, sizeof one);

    std::unique_lock lock(mutex);
    if (state == HandOverState::Serving) {
        // Only the GUI thread serves, so this stop comes from inside the reader's own hand-over, which
        // the reader is waiting for: waiting here would never end.
        joinAfterHandOver = true;
        device = nullptr;
        return;
    }
    for (;;) {
        changed.wait(lock, [this] { return state == HandOverState::Pending || finished; });
        if (state != HandOverState::Pending)
            break;
        lock.unlock();
        Serve();
        lock.lock();
    }
    lock.unlock();
    thread.join();
    device = nullptr;
}
