#pragma once
// An in-memory HID device for tests, benchmarks and fuzz targets: it records every output report written
// to it, answers writes from a script, counts flushes, and lets the test hand input reports to whatever
// handler the program set.

#include "protocol/HidDevice.h"

#include <QByteArray>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

class TestHidDevice : public HidDevice {
public:
    explicit TestHidDevice(uint16_t outputReportLength = 65, uint16_t inputReportLength = 65);

    QString VendorName() override { return vendorName; }
    QString ProductName() override { return productName; }
    QString SerialNumber() override { return serialNumber; }
    HIDP_CAPS Caps() override;
    void SetNumInputBuffers(int32_t count) override { numInputBuffers = count; }
    void SetNumOverlappedBuffers(int32_t count) override { numOverlappedBuffers = count; }
    bool WriteFile(const void* report, uint32_t size, uint32_t& bytesWritten) override;
    bool FlushQueue() override;
    void SetOnData(THidDataEvent handler) override;
    int InputError() const override { return inputError; }

    // --- the test's side ---
    QString vendorName = QStringLiteral("Norvad");
    QString productName = QStringLiteral("Vrx");
    QString serialNumber = QStringLiteral("VRX00123");
    uint16_t outputReportLength;
    uint16_t inputReportLength;
    int32_t numInputBuffers = 0;
    int32_t numOverlappedBuffers = 0;
    int inputError = 0;

    // Results of the next writes, in order; a write with nothing scripted succeeds.
    std::deque<bool> writeResults;
    // Called after every write has been recorded, with the written report.
    std::function<void(const QByteArray& report)> onWrite;

    const std::vector<QByteArray>& Written() const { return written; }
    void ClearWritten() { written.clear(); }
    int FlushCount() const { return flushes; }
    bool HasDataHandler() const { return static_cast<bool>(onData); }

    // Hands one whole input report to the data handler: its first byte as the report identifier, the rest
    // as the data. Does nothing without a handler.
    void Deliver(const QByteArray& report);
    // Hands over a payload as the device object shows it: report identifier 0, the payload padded with
    // zeros to the input report length. A longer payload is handed over unpadded.
    void DeliverPayload(const QByteArray& payload);

private:
    std::vector<QByteArray> written;
    int flushes = 0;
    THidDataEvent onData;
};

// The commands written to the device since the last call, each put together from its reports, without
// its line feed.
QStringList TakeWrittenCommands(TestHidDevice& device);
