// Drives the protocol engine over the in-memory device with actions chosen by the input: queries sent
// (from outside or from inside a handler), input reports of any length and content, failed writes,
// time-outs, the end of the wait for quiet input, changes of device and handlers that throw. Of every
// query's reply and drop handlers at most one may be called, at most once, and the engine's own
// bookkeeping must stay consistent.

#include "protocol/Vrx.h"
#include "support/TestHidDevice.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

namespace {

class Input {
public:
    Input(const uint8_t* data, size_t size) : data(data), size(size) {}
    bool Empty() const { return position >= size; }
    uint8_t Byte() { return position < size ? data[position++] : 0; }
    QByteArray Bytes(size_t count)
    {
        count = std::min(count, size - position);
        QByteArray bytes(reinterpret_cast<const char*>(data + position), static_cast<qsizetype>(count));
        position += count;
        return bytes;
    }

private:
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The reply time-out is a Qt timer, which needs the application's event dispatcher.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input(data, size);
    TestHidDevice device(static_cast<uint16_t>(input.Byte() % 70), 65);
    TestHidDevice other(9, 9);
    Vrx vrx(nullptr, 1000000, 1000000); // time-outs and the end of the quiet wait are called below
    vrx.SetDevice(&device);

    std::vector<int> calls; // reply and drop handler calls per query, by tag
    const Vrx::DropHandler dropped = [&](int tag) {
        Check(tag >= 0 && static_cast<size_t>(tag) < calls.size());
        Check(++calls[tag] == 1);
    };
    Vrx::ReplyHandler handler;
    handler = [&](int status, QByteArray& reply, int tag) {
        Check(status >= Vrx::Ok && status <= Vrx::Unexpected);
        Check(tag >= 0 && static_cast<size_t>(tag) < calls.size());
        Check(++calls[tag] == 1);
        Check(status == Vrx::Ok || status == Vrx::DeviceError || reply.isEmpty());
        for (char byte : reply)
            Check(static_cast<uint8_t>(byte) > 13);
        Check(reply.size() <= Vrx::MaxReplyLength);
        // Now and then a handler asks again at once, or fails.
        if (!reply.isEmpty() && reply[0] == '?' && calls.size() < 1000) {
            calls.push_back(0);
            vrx.Send(Vrx::Query{"again\n", handler, static_cast<int>(calls.size() - 1), false, dropped});
        }
        if (!reply.isEmpty() && reply[0] == '#')
            throw std::runtime_error("handler failed");
    };

    while (!input.Empty()) {
        switch (input.Byte() % 8) {
        case 0:
        case 1: {
            calls.push_back(0);
            vrx.Send(Vrx::Query{input.Bytes(input.Byte()), handler, static_cast<int>(calls.size() - 1), false,
                                input.Byte() % 2 == 0 ? dropped : Vrx::DropHandler()});
            break;
        }
        case 2:
            device.Deliver(input.Bytes(input.Byte()));
            break;
        case 3:
            other.Deliver(input.Bytes(input.Byte()));
            break;
        case 4:
            vrx.ReplyTimeout();
            Check(vrx.PendingCount() == 0);
            break;
        case 5:
            device.writeResults.push_back(input.Byte() % 2 == 0);
            break;
        case 6: {
            const uint8_t choice = input.Byte();
            device.outputReportLength = choice % 70;
            vrx.SetDevice(choice % 3 == 0 ? nullptr : choice % 3 == 1 ? &device : &other);
            Check(vrx.PendingCount() == 0);
            break;
        }
        case 7:
            vrx.InputQuiet();
            break;
        }
        for (TestHidDevice* written : {&device, &other}) {
            for (const QByteArray& report : written->Written())
                Check(report.size() >= 2 && report.size() == written->outputReportLength && report[0] == '\0');
            written->ClearWritten();
        }
    }
    return 0;
}
