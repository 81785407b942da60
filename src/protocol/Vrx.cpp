#include "protocol/Vrx.h"

#include "protocol/HidDevice.h"
#include "protocol/VrxLog.h"

#include <algorithm>
#include <cstring>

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

} // namespace

void Vrx::Report::Resize(size_t n)
{
    if (n != data.size())
        data = std::vector<uint8_t>(n);
}

void Vrx::Report::Clear()
{
    std::fill(data.begin(), data.end(), uint8_t{0});
}

Vrx::Vrx(VrxLog* logSink, unsigned replyTimeout) : log(logSink)
{
    timer.SetInterval(replyTimeout);
    timer.SetOnTimer([this] { ReplyTimeout(); });
}

Vrx::~Vrx()
{
    // The device outlives the engine; it must not call into a destroyed one.
    if (device)
        device->SetOnData(nullptr);
}

void Vrx::SetDevice(HidDevice* newDevice)
{
    Reset();
    if (device)
        device->SetOnData(nullptr);
    device = newDevice;
    if (!device)
        return;
    report.Resize(device->Caps().OutputReportByteLength);
    device->SetOnData([this](HidDevice* sender, uint8_t reportId, const uint8_t* data, uint16_t size) {
        HidData(sender, reportId, data, size);
    });
}

void Vrx::Send(Query query)
{
    queue.push_back(std::move(query));
    if (queue.size() == 1 && !dispatching)
        queue.front().sent = Transmit(queue.front().text);
}

bool Vrx::Transmit(const QByteArray& command)
{
    if (log && log->DetailEnabled())
        log->AddLine(QStringLiteral("tx: ") + Printable(command), false);

    bool written = false;
    if (!device) {
        LogError(QStringLiteral("tx: not sent, no instrument is connected: ") + Printable(command));
    } else if (command.isEmpty()) {
        LogError(QStringLiteral("tx: not sent, the command is empty"));
    } else if (HoldsControlByte(command)) {
        LogError(QStringLiteral("tx: not sent, the command holds a control character before its end: ") +
                 Printable(command));
    } else {
        const size_t length = device->Caps().OutputReportByteLength;
        if (length < 2) {
            LogError(QStringLiteral("tx: not sent, the device's output report length is %1 bytes (at least 2 "
                                    "needed): ")
                         .arg(length) +
                     Printable(command));
        } else {
            report.Resize(length);
            const size_t chunk = length - 1;
            const size_t total = static_cast<size_t>(command.size());
            const auto* bytes = reinterpret_cast<const uint8_t*>(command.constData());
            for (size_t offset = 0; offset < total; offset += chunk) {
                // Zeros after the chunk: the last report carries nothing of the one before it.
                report.Clear();
                std::memcpy(report.Data() + 1, bytes + offset, std::min(chunk, total - offset));
                uint32_t bytesWritten = 0;
                written = device->WriteFile(report.Data(), static_cast<uint32_t>(report.Size()), bytesWritten);
                if (!written)
                    break;
            }
        }
    }
    // Also after a failed write: the requester hears of it when the time-out runs out.
    timer.SetEnabled(true);
    return written;
}

void Vrx::HidData(HidDevice* sender, uint8_t, const uint8_t* data, uint16_t size)
{
    if (sender != device || !device)
        return;
    if (skipLineFeed) {
        skipLineFeed = false;
        // The line feed after a carriage return that ended the last reply: the rest of this report
        // belongs to that reply too.
        if (size > 0 && data[0] == LineFeed)
            return;
    }
    if (queue.empty())
        return;

    timer.SetEnabled(false);
    dispatching = true;

    bool finished = false;
    if (!queue.front().sent) {
        const ReplyHandler handler = queue.front().handler;
        const int tag = queue.front().tag;
        Reset();
        QByteArray empty;
        if (handler)
            handler(Unexpected, empty, tag);
        finished = true;
    } else {
        const uint8_t* end = data + size;
        const uint8_t* terminator = std::find_if(data, end, [](uint8_t byte) { return byte <= LastControlByte; });
        reply.append(reinterpret_cast<const char*>(data), terminator - data);
        if (terminator != end) {
            skipLineFeed = *terminator == CarriageReturn && terminator + 1 == end;
            Query query = std::move(queue.front());
            queue.pop_front();
            const int status = !reply.isEmpty() && reply[0] == '!' ? DeviceError : Ok;
            if (log && log->DetailEnabled())
                log->AddLine(QStringLiteral("rx: ") + Printable(reply), false);
            // The handler works on its own copy, so whatever it starts cannot disturb it.
            QByteArray text = std::move(reply);
            reply.clear();
            if (query.handler)
                query.handler(status, text, query.tag);
            finished = true;
        } else {
            timer.SetEnabled(true);
        }
    }

    if (finished && !queue.empty())
        queue.front().sent = Transmit(queue.front().text);
    dispatching = false;
}

void Vrx::ReplyTimeout()
{
    timer.SetEnabled(false);
    if (queue.empty()) {
        Reset();
        return;
    }
    const ReplyHandler handler = queue.front().handler;
    const int tag = queue.front().tag;
    const bool sent = queue.front().sent;
    Reset();
    QByteArray empty;
    if (handler)
        handler(sent ? Timeout : SendFailed, empty, tag);
}

void Vrx::Reset()
{
    timer.SetEnabled(false);
    reply.clear();
    queue.clear();
    skipLineFeed = false;
    if (device)
        device->FlushQueue();
}

void Vrx::LogError(const QString& line)
{
    if (log)
        log->AddLine(line, true);
}
