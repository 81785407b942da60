#include "hid/HidOverlapped.h"

#include "hid/HidBinding.h"
#include "hid/InputReportLayout.h"

#include <QAbstractEventDispatcher>
#include <QMetaObject>
#include <QObject>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

class HidOverlappedRequest;

// What a handle shares with its pending request, which lives on another thread's event loop.
struct HidOverlappedState {
    std::mutex mutex;
    THidDevice* device = nullptr;            // null once the device is gone
    HidOverlappedRequest* pending = nullptr; // the request still waiting for the node
    uint32_t result = 0;
};

// One request, living on the thread that started it: it waits for the node on its own copy of the
// descriptor and completes there.
class HidOverlappedRequest : public QObject {
public:
    struct Work {
        bool read = true;
        void* buffer = nullptr; // reads: the caller's buffer
        uint16_t inputLength = 0;
        bool numbered = false;
        std::vector<uint8_t> bytes; // reads: what the node delivers; writes: the report
    };

    HidOverlappedRequest(std::shared_ptr<HidOverlappedState> shared, int copy, Work what,
                         THidOverlappedCompletion completion)
        : state(std::move(shared)),
          fd(copy),
          work(std::move(what)),
          done(std::move(completion)),
          notifier(new QSocketNotifier(fd, work.read ? QSocketNotifier::Read : QSocketNotifier::Write, this))
    {
        connect(notifier, &QSocketNotifier::activated, this, &HidOverlappedRequest::Ready);
    }

    ~HidOverlappedRequest() override { ::close(fd); }

    // Any thread, with the state's lock held and this request already taken off it: completes it with
    // `error` on its own thread.
    void Abandon(uint32_t error)
    {
        QMetaObject::invokeMethod(
            this, [this, error] { Complete(error, 0); }, Qt::QueuedConnection);
    }

private:
    void Ready()
    {
        uint32_t error = 0;
        uint32_t bytes = 0;
        {
            std::lock_guard lock(state->mutex);
            if (state->pending != this) {
                notifier->setEnabled(false); // abandoned: its completion is on the way
                return;
            }
            const HidPlatformApi& api = HidApi();
            const ssize_t n = work.read ? api.read(fd, work.bytes.data(), work.bytes.size())
                                        : api.write(fd, work.bytes.data(), work.bytes.size());
            if (n == -EAGAIN || n == -EINTR)
                return;
            if (n > 0 && work.read) {
                auto* report = static_cast<uint8_t*>(work.buffer);
                ShapeInputReport(work.bytes.data(), static_cast<size_t>(n), work.numbered, report, work.inputLength);
                bytes = work.inputLength;
            } else if (n > 0) {
                bytes = static_cast<uint32_t>(n);
            } else {
                // A read of nothing: the node hung up.
                error = n == 0 ? ENODEV : static_cast<uint32_t>(-n);
            }
            state->pending = nullptr;
            state->result = bytes;
        }
        Complete(error, bytes);
    }

    void Complete(uint32_t error, uint32_t bytes)
    {
        notifier->setEnabled(false);
        THidDevice* device = nullptr;
        {
            std::lock_guard lock(state->mutex);
            device = state->device;
        }
        deleteLater();
        if (done)
            done(device, error, bytes);
    }

    std::shared_ptr<HidOverlappedState> state;
    const int fd;
    Work work;
    THidOverlappedCompletion done;
    QSocketNotifier* const notifier;
};

HidOverlappedHandle::HidOverlappedHandle(THidDevice* device) : state(std::make_shared<HidOverlappedState>())
{
    state->device = device;
}

HidOverlappedHandle::~HidOverlappedHandle()
{
    Close(ECANCELED);
    std::lock_guard lock(state->mutex);
    state->device = nullptr;
}

void HidOverlappedHandle::Open(int descriptor)
{
    fd = descriptor;
    std::lock_guard lock(state->mutex);
    state->result = 0;
}

void HidOverlappedHandle::Close(uint32_t error)
{
    {
        std::lock_guard lock(state->mutex);
        if (HidOverlappedRequest* request = std::exchange(state->pending, nullptr))
            request->Abandon(error);
        state->result = 0;
    }
    if (fd >= 0)
        HidApi().close(fd);
    fd = -1;
}

bool HidOverlappedHandle::StartRead(void* buffer, uint32_t size, uint16_t inputLength, bool numbered,
                                    THidOverlappedCompletion done)
{
    if (buffer == nullptr || inputLength == 0 || size < inputLength)
        return false;
    return Start(true, buffer, size, inputLength, numbered, nullptr, std::move(done));
}

bool HidOverlappedHandle::StartWrite(const void* report, uint32_t size, THidOverlappedCompletion done)
{
    if (report == nullptr || size == 0)
        return false;
    return Start(false, nullptr, size, 0, false, report, std::move(done));
}

bool HidOverlappedHandle::Start(bool read, void* buffer, uint32_t size, uint16_t inputLength, bool numbered,
                                const void* data, THidOverlappedCompletion done)
{
    QThread* thread = QThread::currentThread();
    if (fd < 0 || thread == nullptr || thread->eventDispatcher() == nullptr)
        return false;
    HidOverlappedRequest::Work work;
    work.read = read;
    work.buffer = buffer;
    work.inputLength = inputLength;
    work.numbered = numbered;
    if (read) {
        // Room for a report longer than the device says, so that it is cut rather than split.
        work.bytes.resize(size_t{inputLength} + 1);
    } else {
        const auto* bytes = static_cast<const uint8_t*>(data);
        work.bytes.assign(bytes, bytes + size);
    }
    std::lock_guard lock(state->mutex);
    if (state->pending != nullptr)
        return false;
    const int copy = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    state->pending = new HidOverlappedRequest(state, copy, std::move(work), std::move(done));
    state->result = 0;
    return true;
}

bool HidOverlappedHandle::Cancel()
{
    if (fd < 0)
        return false;
    std::lock_guard lock(state->mutex);
    HidOverlappedRequest* request = state->pending;
    // Like the system it stands in for, a cancel reaches only the calling thread's own requests.
    if (request != nullptr && request->thread() == QThread::currentThread()) {
        state->pending = nullptr;
        state->result = 0;
        request->Abandon(ECANCELED);
    }
    return true;
}

uint32_t HidOverlappedHandle::Result() const
{
    std::lock_guard lock(state->mutex);
    return state->pending != nullptr ? 0 : state->result;
}
