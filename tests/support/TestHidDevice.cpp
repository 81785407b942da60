/*
 * Fakes the device. Writes are copied into written and answered from writeResults, and input
 * reaches onData through Deliver. TakeWrittenCommands rebuilds line-feed-terminated commands from
 * the recorded reports, then clears them.
 */
#include "support/TestHidDevice.h"

TestHidDevice::TestHidDevice(uint16_t outputReportLength, uint16_t inputReportLength)
    : outputReportLength(outputReportLength), inputReportLength(inputReportLength)
{}

HIDP_CAPS TestHidDevice::Caps()
{
    HIDP_CAPS caps{};
    caps.OutputReportByteLength = outputReportLength;
    caps.InputReportByteLength = inputReportLength;
    return caps;
}

bool TestHidDevice::WriteFile(const void* report, uint32_t size, uint32_t& bytesWritten)
{
    written.emplace_back(static_cast<const char*>(report), static_cast<qsizetype>(size));
    bool result = true;
    if (!writeResults.empty()) {
        result = writeResults.front();
        writeResults.pop_front();
    }
    // A failed write reports zero bytes, a successful one the full size.
    bytesWritten = result ? size : 0;
    if (onWrite)
        onWrite(written.back());
    return result;
}

bool TestHidDevice::FlushQueue()
{
    ++flushes;
    return true;
}

void TestHidDevice::SetOnData(THidDataEvent handler)
{
    onData = std::move(handler);
}

void TestHidDevice::Deliver(const QByteArray& report)
{
    if (!onData || report.isEmpty())
        return;
    // A copy, so that a handler that replaces itself does not pull the handler out from under the call.
    const THidDataEvent handler = onData;
    const auto* bytes = reinterpret_cast<const uint8_t*>(report.constData());
    // The handler gets everything after the identifier byte. The empty check above keeps bytes[0]
    // in range.
    handler(this, bytes[0], bytes + 1, static_cast<uint16_t>(report.size() - 1));
}

void TestHidDevice::DeliverPayload(const QByteArray& payload)
{
    QByteArray report(1, '\0');
    report.append(payload);
    // For example, with inputReportLength 65 a 3-byte payload makes a 4-byte report, which gets 61
    // zeros.
    if (report.size() < inputReportLength)
        report.append(inputReportLength - report.size(), '\0');
    Deliver(report);
}

QStringList TakeWrittenCommands(TestHidDevice& device)
{
    QStringList commands;
    QByteArray command;
    for (const QByteArray& report : device.Written()) {
        // A long command spans reports; what follows its line feed in the last one is padding or stale.
        const QByteArray payload = report.mid(1);
        const qsizetype end = payload.indexOf('\n');
        if (end < 0) {
            command += payload;
            continue;
        }
        commands << QString::fromLatin1(command + payload.left(end));
        command.clear();
    }
    // A command whose line feed has not been written yet is discarded along with the reports.
    device.ClearWritten();
    return commands;
}
