#include "protocol/Vrx.h"

#include "protocol/HidDevice.h"
#include "protocol/VrxLog.h"

#include <QString>

#include <algorithm>
#include <cstring>
#include <exception>
#include <utility>

namespace {

constexpr uint8_t LineFeed = 10;
constexpr uint8_t CarriageReturn = 13;
constexpr uint8_t LastControlByte = 13; // every byte up to this one ends a reply

// The text as the log shows it: without leading and trailing blanks and control characters.
QString Printable(const QByteArray& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && static_cast<uint8_t>(text[begin]) <= ' ')
        ++begin;
    while (end > begin && static_cast<uint8_t>(text[end - 1]) <= ' ')
        --end;
    return QString::fromLatin1(text.constData() + begin, end - begin);
}

// A control byte inside a command would end it early at the instrument, which would then answer twice
// and shift every later reply. Only the final line feed may be one.
bool HoldsControlByte(const QByteArray& command)
{
    qsizetype end = command.size();
    if (end > 0 && static_cast<uint8_t>(command[end - 1]) == LineFeed)
        --end;
    return std::any_of(command.cbegin(), command.cbegin() + end,
                       [](char byte) { return static_cast<uint8_t>(byte) <= LastControlByte; });
}

// Whether a reply ended by a carriage return at `terminator` may still have its line feed to come: the
// carriage return is followed by nothing but the zero padding of its report.
bool LineFeedMayFollow(const uint8_t* terminator, const uint8_t* end)
{
    return *terminator == CarriageReturn && std::all_of(terminator + 1, end, [](uint8_t byte) { return byte == 0; });
}

// Keeps the dispatching flag right, also when something throws on its way out.
class DispatchingScope {
public:
    explicit DispatchingScope(bool& flag) : m_flag(flag), m_previous(std::exchange(flag, true)) {}
    ~DispatchingScope() { m_flag = m_previous; }
    DispatchingScope(const DispatchingScope&) = delete;
    DispatchingScope& operator=(const DispatchingScope&) = delete;

private:
    bool& m_flag;
    const bool m_previous;
};

} // namespace

void Vrx::Report::Resize(size_t n)
{
    if (n != m_data.size())
        m_data = std::vector<uint8_t>(n);
}

void Vrx::Report::Clear()
{
    std::fill(m_data.begin(), m_data.end(), uint8_t{0});
}

Vrx::Vrx(VrxLog* logSink, unsigned replyTimeout, unsigned quietTime) : m_log(logSink)
{
    m_timer.SetInterval(replyTimeout);
    m_timer.SetOnTimer([this] { ReplyTimeout(); });
    m_quietGuard.SetInterval(quietTime);
    m_quietGuard.SetOnTimer([this] { InputQuiet(); });
}

Vrx::~Vrx()
{
    // Nothing is called from here: the queued queries are forgotten, and a report the device still hands
    // over while it lets go finds no device to belong to. The device outlives the engine; it must not
    // call into a destroyed one.
    m_queue.clear();
    if (HidDevice* old = std::exchange(m_device, nullptr))
        old->SetOnData(nullptr);
}

void Vrx::SetDevice(HidDevice* newDevice)
{
    std::deque<Query> dropped = Reset();
    if (HidDevice* old = std::exchange(m_device, nullptr))
        old->SetOnData(nullptr);
    m_device = newDevice;
    ++m_deviceChanges;
    if (m_device) {
        m_report.Resize(m_device->Caps().OutputReportByteLength);
        m_device->SetOnData([this](HidDevice* sender, uint8_t reportId, const uint8_t* data, uint16_t size) {
            HidData(sender, reportId, data, size);
        });
        if (const int error = m_device->InputError(); error != 0)
            LogError(QStringLiteral("rx: no reply can arrive: the instrument's device node cannot be opened for "
                                    "reading (%1). Install the udev rule data/70-vrx.rules as the README says; the "
                                    "program reads the instrument as soon as the rule gives access.")
                         .arg(QString::fromLocal8Bit(std::strerror(error))));
    }
    NotifyDropped(dropped);
}

void Vrx::Send(Query query)
{
    m_queue.push_back(std::move(query));
    if (m_queue.size() == 1 && !m_dispatching && !m_awaitingQuiet)
        TransmitFront();
}

void Vrx::TransmitFront()
{
    m_queue.front().sent = Transmit(m_queue.front().text);
}

bool Vrx::Transmit(const QByteArray& command)
{
    if (m_log && m_log->DetailEnabled())
        m_log->AddLine(QStringLiteral("tx: ") + Printable(command), false);

    bool written = false;
    if (!m_device) {
        LogError(QStringLiteral("tx: not sent, no instrument is connected: ") + Printable(command));
    } else if (command.isEmpty()) {
        LogError(QStringLiteral("tx: not sent, the command is empty"));
    } else if (HoldsControlByte(command)) {
        LogError(QStringLiteral("tx: not sent, the command holds a control character before its end: ") +
                 Printable(command));
    } else {
        const size_t length = m_device->Caps().OutputReportByteLength;
        if (length < 2) {
            LogError(QStringLiteral("tx: not sent, the device's output report length is %1 bytes (at least 2 "
                                    "needed): ")
                         .arg(length) +
                     Printable(command));
        } else {
            m_report.Resize(length);
            const size_t chunk = length - 1;
            const size_t total = static_cast<size_t>(command.size());
            const auto* bytes = reinterpret_cast<const uint8_t*>(command.constData());
            for (size_t offset = 0; offset < total; offset += chunk) {
                // Zeros after the chunk: the last report carries nothing of the one before it.
                m_report.Clear();
                std::memcpy(m_report.Data() + 1, bytes + offset, std::min(chunk, total - offset));
                uint32_t bytesWritten = 0;
                written = m_device->WriteFile(m_report.Data(), static_cast<uint32_t>(m_report.Size()), bytesWritten);
                if (!written)
                    break;
            }
        }
    }
    // Also after a failed write: the requester hears of it when the time-out runs out.
    m_timer.SetEnabled(true);
    return written;
}

void Vrx::HidData(HidDevice* sender, uint8_t, const uint8_t* data, uint16_t size)
{
    if (sender != m_device || !m_device)
        return;
    if (m_awaitingQuiet) {
        // The late reply of a query that timed out, or more of it: dropped, and the quiet time starts anew.
        // A device that never falls silent holds the next query back for one reply time-out at most.
        if (m_quietDeadline.hasExpired()) {
            InputQuiet();
        } else {
            m_quietGuard.SetEnabled(false);
            m_quietGuard.SetEnabled(true);
        }
        return;
    }
    const uint8_t* const end = data + size;
    const auto isTerminator = [](uint8_t byte) { return byte <= LastControlByte; };
    if (m_skipLineFeed) {
        m_skipLineFeed = false;
        // The line feed after a carriage return that ended the last reply: the rest of this report
        // belongs to that reply too.
        if (size > 0 && data[0] == LineFeed)
            return;
    }
    if (m_discardToLineEnd) {
        // The rest of an over-long reply. Its line end ends it, and the rest of that report goes with it,
        // as after any reply.
        const uint8_t* lineEnd = std::find_if(data, end, isTerminator);
        if (lineEnd == end)
            return;
        m_discardToLineEnd = false;
        m_skipLineFeed = LineFeedMayFollow(lineEnd, end);
        return;
    }
    if (m_queue.empty())
        return;

    m_timer.SetEnabled(false);
    const DispatchingScope scope(m_dispatching);

    bool finished = false;
    if (!m_queue.front().sent) {
        Query front = std::move(m_queue.front());
        m_queue.pop_front();
        std::deque<Query> dropped = Reset();
        // The input may be the first report of a late reply; its rest must not reach the next query.
        AwaitQuietInput();
        QByteArray empty;
        Deliver(front, Unexpected, empty);
        NotifyDropped(dropped);
        finished = true;
    } else {
        const uint8_t* terminator = std::find_if(data, end, isTerminator);
        const qsizetype length = terminator - data;
        if (m_reply.size() + length > MaxReplyLength) {
            LogError(QStringLiteral("rx: a reply longer than %1 bytes was dropped").arg(MaxReplyLength));
            m_reply.clear();
            m_discardToLineEnd = terminator == end;
            m_skipLineFeed = !m_discardToLineEnd && LineFeedMayFollow(terminator, end);
            Query query = std::move(m_queue.front());
            m_queue.pop_front();
            QByteArray empty;
            Deliver(query, DeviceError, empty);
            finished = true;
        } else {
            m_reply.append(reinterpret_cast<const char*>(data), length);
            if (terminator != end) {
                m_skipLineFeed = LineFeedMayFollow(terminator, end);
                Query query = std::move(m_queue.front());
                m_queue.pop_front();
                const int status = !m_reply.isEmpty() && m_reply[0] == '!' ? DeviceError : Ok;
                if (m_log && m_log->DetailEnabled())
                    m_log->AddLine(QStringLiteral("rx: ") + Printable(m_reply), false);
                // The handler works on its own copy, so whatever it starts cannot disturb it.
                QByteArray text = std::move(m_reply);
                m_reply.clear();
                Deliver(query, status, text);
                finished = true;
            } else {
                // A fresh period counted from this report.
                m_timer.SetEnabled(true);
            }
        }
    }

    if (finished && !m_queue.empty() && !m_awaitingQuiet)
        TransmitFront();
}

void Vrx::ReplyTimeout()
{
    m_timer.SetEnabled(false);
    if (m_queue.empty()) {
        Reset();
        return;
    }
    Query front = std::move(m_queue.front());
    m_queue.pop_front();
    std::deque<Query> dropped = Reset();
    AwaitQuietInput();
    QByteArray empty;
    Deliver(front, front.sent ? Timeout : SendFailed, empty);
    NotifyDropped(dropped);
}

void Vrx::AwaitQuietInput()
{
    m_awaitingQuiet = true;
    m_quietDeadline.setRemainingTime(static_cast<qint64>(m_timer.Interval()));
    m_quietGuard.SetEnabled(false);
    m_quietGuard.SetEnabled(true);
}

void Vrx::InputQuiet()
{
    m_quietGuard.SetEnabled(false);
    if (!m_awaitingQuiet)
        return;
    m_awaitingQuiet = false;
    // Inside a handler the engine's input handling writes the next query once the handler has returned.
    if (!m_queue.empty() && !m_dispatching)
        TransmitFront();
}

std::deque<Vrx::Query> Vrx::Reset()
{
    m_timer.SetEnabled(false);
    m_quietGuard.SetEnabled(false);
    m_awaitingQuiet = false;
    m_reply.clear();
    m_skipLineFeed = false;
    m_discardToLineEnd = false;
    std::deque<Query> dropped;
    dropped.swap(m_queue);
    if (m_device)
        m_device->FlushQueue();
    return dropped;
}

void Vrx::Deliver(Query& query, int status, QByteArray& text)
{
    if (!query.handler)
        return;
    // An exception must not cross the event loop: it would end the program with an unsaved recording.
    try {
        query.handler(status, text, query.tag);
    } catch (const std::exception& e) {
        LogError(QStringLiteral("Reply handler failed: ") + QString::fromLocal8Bit(e.what()));
    } catch (...) {
        LogError(QStringLiteral("Reply handler failed"));
    }
}

void Vrx::NotifyDropped(std::deque<Query>& dropped)
{
    for (Query& query : dropped) {
        if (!query.dropped)
            continue;
        try {
            query.dropped(query.tag);
        } catch (const std::exception& e) {
            LogError(QStringLiteral("Drop handler failed: ") + QString::fromLocal8Bit(e.what()));
        } catch (...) {
            LogError(QStringLiteral("Drop handler failed"));
        }
    }
}

void Vrx::LogError(const QString& line)
{
    if (m_log)
        m_log->AddLine(line, true);
}
