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
        : m_state(std::move(shared)),
          m_fd(copy),
          m_work(std::move(what)),
          m_done(std::move(completion)),
          m_notifier(new QSocketNotifier(m_fd, m_work.read ? QSocketNotifier::Read : QSocketNotifier::Write, this))
    {
        connect(m_notifier, &QSocketNotifier::activated, this, &HidOverlappedRequest::Ready);
    }

    ~HidOverlappedRequest() override { ::close(m_fd); }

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
            std::lock_guard lock(m_state->mutex);
            if (m_state->pending != this) {
                m_notifier->setEnabled(false); // abandoned: its completion is on the way
                return;
            }
            const HidPlatformApi& api = HidApi();
            const ssize_t n = m_work.read ? api.read(m_fd, m_work.bytes.data(), m_work.bytes.size())
                                          : api.write(m_fd, m_work.bytes.data(), m_work.bytes.size());
            if (n == -EAGAIN || n == -EINTR)
                return;
            if (n > 0 && m_work.read) {
                auto* report = static_cast<uint8_t*>(m_work.buffer);
                ShapeInputReport(m_work.bytes.data(), static_cast<size_t>(n), m_work.numbered, report,
                                 m_work.inputLength);
                bytes = m_work.inputLength;
            } else if (n > 0) {
                bytes = static_cast<uint32_t>(n);
            } else {
                // A read of nothing: the node hung up.
                error = n == 0 ? ENODEV : static_cast<uint32_t>(-n);
            }
            m_state->pending = nullptr;
            m_state->result = bytes;
        }
        Complete(error, bytes);
    }

    void Complete(uint32_t error, uint32_t bytes)
    {
        m_notifier->setEnabled(false);
        THidDevice* device = nullptr;
        {
            std::lock_guard lock(m_state->mutex);
            device = m_state->device;
        }
        deleteLater();
        if (m_done)
            m_done(device, error, bytes);
    }

    std::shared_ptr<HidOverlappedState> m_state;
    const int m_fd;
    Work m_work;
    THidOverlappedCompletion m_done;
    QSocketNotifier* const m_notifier;
};

HidOverlappedHandle::HidOverlappedHandle(THidDevice* device) : m_state(std::make_shared<HidOverlappedState>())
{
    m_state->device = device;
}

HidOverlappedHandle::~HidOverlappedHandle()
{
    Close(ECANCELED);
    std::lock_guard lock(m_state->mutex);
    m_state->device = nullptr;
}

void HidOverlappedHandle::Open(int descriptor)
{
    m_fd = descriptor;
    std::lock_guard lock(m_state->mutex);
    m_state->result = 0;
}

void HidOverlappedHandle::Close(uint32_t error)
{
    {
        std::lock_guard lock(m_state->mutex);
        if (HidOverlappedRequest* request = std::exchange(m_state->pending, nullptr))
            request->Abandon(error);
        m_state->result = 0;
    }
    if (m_fd >= 0)
        HidApi().close(m_fd);
    m_fd = -1;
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
    if (m_fd < 0 || thread == nullptr || thread->eventDispatcher() == nullptr)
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
    std::lock_guard lock(m_state->mutex);
    if (m_state->pending != nullptr)
        return false;
    const int copy = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (copy < 0)
        return false;
    m_state->pending = new HidOverlappedRequest(m_state, copy, std::move(work), std::move(done));
    m_state->result = 0;
    return true;
}

bool HidOverlappedHandle::Cancel()
{
    if (m_fd < 0)
        return false;
    std::lock_guard lock(m_state->mutex);
    HidOverlappedRequest* request = m_state->pending;
    // Like the system it stands in for, a cancel reaches only the calling thread's own requests.
    if (request != nullptr && request->thread() == QThread::currentThread()) {
        m_state->pending = nullptr;
        m_state->result = 0;
        request->Abandon(ECANCELED);
    }
    return true;
}

uint32_t HidOverlappedHandle::Result() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->pending != nullptr ? 0 : m_state->result;
}
