#pragma once
// The protocol engine: carries every exchange with the connected instrument. One command is on the wire
// at a time and the others wait in arrival order; each command is cut into HID output reports, the reply
// is assembled from input reports up to its first control byte, and every outcome reaches the requester's
// handler as one of five statuses, later, from the event loop. The command builders at the end format
// the commands the program knows. Everything runs on the GUI thread.

#include "protocol/Timer.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

class HidDevice;
class VrxLog;

class Vrx {
public:
    enum Status : int {
        Ok = 0,          // a reply arrived; it does not begin with "!"
        Timeout = 1,     // the command was written and no complete reply came in time
        DeviceError = 2, // a reply beginning with "!": the instrument refused the command
        SendFailed = 3,  // the time-out ran out after the command could not be written
        Unexpected = 4,  // input arrived while the command could not be written
    };

    // Called once with the outcome: the status, the reply (the handler may change it; the engine empties
    // it afterwards) and the query's tag.
    using ReplyHandler = std::function<void(int status, QByteArray& reply, int tag)>;

    struct Query {
        QByteArray text; // written to the device exactly as it is; ends with a line feed
        ReplyHandler handler;
        int tag = 0;
        bool sent = false; // result of the last write of the command
    };

    // The output report buffer.
    class Report {
    public:
        // Replaces the buffer only when the size changes; the contents are then undefined.
        void Resize(size_t n);
        // Sets every byte to 0.
        void Clear();
        uint8_t* Data() { return data.data(); }
        size_t Size() const { return data.size(); }

    private:
        std::vector<uint8_t> data;
    };

    static constexpr unsigned DefaultReplyTimeout = 7000; // ms

    explicit Vrx(VrxLog* logSink = nullptr, unsigned replyTimeout = DefaultReplyTimeout);
    ~Vrx();

    Vrx(const Vrx&) = delete;
    Vrx& operator=(const Vrx&) = delete;

    // Connects to a device, or disconnects with null. Every queued query is dropped without a handler call.
    void SetDevice(HidDevice* newDevice);
    HidDevice* GetDevice() const { return device; }
    bool IsConnected() const { return device != nullptr; }

    // Queues a query and writes it when the line is free.
    void Send(Query query);

    // Queued queries, the outstanding one included.
    size_t PendingCount() const { return queue.size(); }

    // The device's input report handler; data is what follows the report identifier.
    void HidData(HidDevice* sender, uint8_t reportId, const uint8_t* data, uint16_t size);

    // The reply time-out's callback.
    void ReplyTimeout();

    // Command builders. Without a device each does nothing and its handler is never called. m is the
    // module 1-4, c the channel 1-3, i the coefficient 1-14; value texts are inserted unchanged.
    void Meas(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void GetCfg(ReplyHandler handler);
    void SendRaw(const QByteArray& text, ReplyHandler handler);
    void GetIdn(unsigned m, ReplyHandler handler); // m = 0 asks the instrument itself
    void GetMState(ReplyHandler handler);
    void GetFunc(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void GetSensType(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void GetFilterSize(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void GetFilterLevel(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void GetCoef(unsigned m, unsigned c, unsigned i, ReplyHandler handler, int tag);
    void GetTcold(unsigned m, unsigned c, ReplyHandler handler, int tag);
    void SetFunc(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag);
    void SetSensType(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag);
    void SetFilterSize(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag);
    void SetFilterLevel(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag);
    void SetCoef(unsigned m, unsigned c, unsigned i, const QByteArray& v, ReplyHandler handler, int tag);
    void MemStore(unsigned m, unsigned n, ReplyHandler handler, int tag);
    // rm, rc name the reference channel of channel m, c; 0, 0 names none.
    void SetTcold(unsigned m, unsigned c, unsigned rm, unsigned rc, ReplyHandler handler, int tag);
    void Updc(ReplyHandler handler, int tag);
    void CalcTemp(unsigned m, unsigned type, const QByteArray& tcold, const QByteArray& emf, ReplyHandler handler);
    void CalcEmf(unsigned m, unsigned type, const QByteArray& temp, ReplyHandler handler);
    // equation 0, 1, 2 selects "kvd", "its", "poly"; any other index sends nothing.
    void CalcRtd(unsigned m, unsigned equation, const QByteArray& values, ReplyHandler handler);
    void GetLogCount(unsigned m, ReplyHandler handler);
    void GetLogAt(unsigned m, unsigned entry, ReplyHandler handler);
    void ClearLog(unsigned m, ReplyHandler handler);
    void GetAllCoef(unsigned m, ReplyHandler handler, int tag);
    void SetAllCoef(unsigned m, const QByteArray& values, ReplyHandler handler, int tag);

private:
    // Writes a command as output reports; true when every write succeeded.
    bool Transmit(const QByteArray& command);
    // Drops the reply in progress and every queued query, without calling a handler.
    void Reset();
    void LogError(const QString& line);

    // Builders: start the formatter with a routed module command ("pass" m " '"), finish it ("'" LF),
    // append a decimal number, and queue the formatted text.
    void BeginRouted(unsigned m);
    void EndRouted();
    void PutNumber(unsigned value);
    void Put(const char* text);
    void SendFormatted(ReplyHandler&& handler, int tag);
    void SendFixed(const char* text, ReplyHandler&& handler, int tag);
    // pass<m> '<command><value>' LF
    void SendModuleCommand(unsigned m, const char* command, const QByteArray& value, ReplyHandler&& handler, int tag);
    // pass<m> '<prefix><n><suffix><value>' LF: a channel command, or any with one number inside
    void SendChannelCommand(unsigned m, const char* prefix, unsigned n, const char* suffix, const QByteArray& value,
                            ReplyHandler&& handler, int tag);
    // pass<m> 'mem:sens<c>:coef<i><suffix><value>' LF: a coefficient query ("?") or setting (" ")
    void SendCoefficientCommand(unsigned m, unsigned c, unsigned i, const char* suffix, const QByteArray& value,
                                ReplyHandler&& handler, int tag);

    HidDevice* device = nullptr;
    QByteArray reply;
    Timer timer;
    std::deque<Query> queue;
    Report report;
    QByteArray formatter;
    bool dispatching = false;
    // The last reply ended with a carriage return in the last byte of its report: a report that then
    // begins with a line feed is that reply's tail.
    bool skipLineFeed = false;
    VrxLog* log;
};
