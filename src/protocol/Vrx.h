#pragma once
// The protocol engine: carries every exchange with the connected instrument. One command is on the wire
// at a time and the others wait in arrival order; each command is cut into HID output reports, the reply
// is assembled from input reports up to its first control byte, and every outcome reaches the requester's
// handler as one of five statuses, later, from the event loop. The command builders at the end format
// the commands the program knows. Everything runs on the GUI thread.
//
// A time-out, input while a command could not be written, and every change of device end all queued
// queries at once. Only the front query's handler hears of the time-out or the input; every other query
// ended this way is dropped, and its drop handler, when it has one, is told. The destructor calls no
// handler of either kind.
//
// Without sequence numbers a reply that comes after its query timed out would complete the next query.
// So after a time-out (and after input nobody asked for) the next query is written only once the input
// has been quiet for a short guard time, or one reply time-out has passed; what arrives meanwhile is
// dropped.

#include "protocol/Timer.h"

#include <QByteArray>
#include <QDeadlineTimer>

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
        DeviceError = 2, // a reply beginning with "!": the instrument refused the command; also a reply
                         // longer than MaxReplyLength, given empty
        SendFailed = 3,  // the time-out ran out after the command could not be written
        Unexpected = 4,  // input arrived while the command could not be written
    };

    // Called once with the outcome: the status, the reply (the handler may change it; the engine empties
    // it afterwards) and the query's tag.
    using ReplyHandler = std::function<void(int status, QByteArray& reply, int tag)>;

    // Called with the query's tag, instead of the reply handler, when the engine drops the query without
    // an outcome: a query before it failed or timed out, or the device changed. A requester waiting for
    // several replies learns so that its action has ended. Called once the engine is consistent again;
    // it may send new queries.
    using DropHandler = std::function<void(int tag)>;

    struct Query {
        QByteArray text; // written to the device exactly as it is; ends with a line feed
        ReplyHandler handler;
        int tag = 0;
        bool sent = false;   // result of the last write of the command
        DropHandler dropped; // optional
    };

    // The output report buffer.
    class Report {
    public:
        // Replaces the buffer only when the size changes; the contents are then undefined.
        void Resize(size_t n);
        // Sets every byte to 0.
        void Clear();
        uint8_t* Data() { return m_data.data(); }
        size_t Size() const { return m_data.size(); }

    private:
        std::vector<uint8_t> m_data;
    };

    static constexpr unsigned DefaultReplyTimeout = 7000; // ms
    static constexpr unsigned DefaultQuietGuard = 100;    // ms
    // Far above the longest reply the instrument sends; a device that never ends its reply stops here.
    static constexpr qsizetype MaxReplyLength = 65536;

    explicit Vrx(VrxLog* logSink = nullptr, unsigned replyTimeout = DefaultReplyTimeout,
                 unsigned quietGuard = DefaultQuietGuard);
    ~Vrx();

    Vrx(const Vrx&) = delete;
    Vrx& operator=(const Vrx&) = delete;

    // Connects to a device, or disconnects with null. Every queued query is dropped: no reply handler is
    // called, the drop handlers are, once the new device is set.
    void SetDevice(HidDevice* newDevice);
    HidDevice* GetDevice() const { return m_device; }
    bool IsConnected() const { return m_device != nullptr; }
    // Counts the changes of device, disconnections included. A requester that asks the user before it
    // sends compares it before acting on the answer: nothing asked about one connection goes to the next.
    uint64_t DeviceChanges() const { return m_deviceChanges; }

    // Queues a query and writes it when the line is free.
    void Send(Query query);

    // Queued queries, the outstanding one included.
    size_t PendingCount() const { return m_queue.size(); }

    // The device's input report handler; data is what follows the report identifier.
    void HidData(HidDevice* sender, uint8_t reportId, const uint8_t* data, uint16_t size);

    // The reply time-out's callback.
    void ReplyTimeout();
    // The quiet guard's callback: the input has been quiet long enough for the next query to go out.
    void InputQuiet();

    // Command builders. Without a device each does nothing and none of its handlers is ever called. m is
    // the module 1-4, c the channel 1-3, i the coefficient 1-14; value texts are inserted unchanged.
    void Meas(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetCfg(ReplyHandler handler, DropHandler dropped = {});
    void SendRaw(const QByteArray& text, ReplyHandler handler, DropHandler dropped = {});
    void GetIdn(unsigned m, ReplyHandler handler, DropHandler dropped = {}); // m = 0 asks the instrument itself
    void GetMState(ReplyHandler handler, DropHandler dropped = {});
    void GetFunc(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetSensType(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetFilterSize(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetFilterLevel(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetCoef(unsigned m, unsigned c, unsigned i, ReplyHandler handler, int tag, DropHandler dropped = {});
    void GetTcold(unsigned m, unsigned c, ReplyHandler handler, int tag, DropHandler dropped = {});
    void SetFunc(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag, DropHandler dropped = {});
    void SetSensType(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag,
                     DropHandler dropped = {});
    void SetFilterSize(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag,
                       DropHandler dropped = {});
    void SetFilterLevel(unsigned m, unsigned c, const QByteArray& v, ReplyHandler handler, int tag,
                        DropHandler dropped = {});
    void SetCoef(unsigned m, unsigned c, unsigned i, const QByteArray& v, ReplyHandler handler, int tag,
                 DropHandler dropped = {});
    void MemStore(unsigned m, unsigned n, ReplyHandler handler, int tag, DropHandler dropped = {});
    // rm, rc name the reference channel of channel m, c; 0, 0 names none.
    void SetTcold(unsigned m, unsigned c, unsigned rm, unsigned rc, ReplyHandler handler, int tag,
                  DropHandler dropped = {});
    void Updc(ReplyHandler handler, int tag, DropHandler dropped = {});
    void CalcTemp(unsigned m, unsigned type, const QByteArray& tcold, const QByteArray& emf, ReplyHandler handler,
                  DropHandler dropped = {});
    void CalcEmf(unsigned m, unsigned type, const QByteArray& temp, ReplyHandler handler, DropHandler dropped = {});
    // equation 0, 1, 2 selects "kvd", "its", "poly"; any other index sends nothing.
    void CalcRtd(unsigned m, unsigned equation, const QByteArray& values, ReplyHandler handler,
                 DropHandler dropped = {});
    void GetLogCount(unsigned m, ReplyHandler handler, DropHandler dropped = {});
    void GetLogAt(unsigned m, unsigned entry, ReplyHandler handler, DropHandler dropped = {});
    void ClearLog(unsigned m, ReplyHandler handler, DropHandler dropped = {});
    void GetAllCoef(unsigned m, ReplyHandler handler, int tag, DropHandler dropped = {});
    void SetAllCoef(unsigned m, const QByteArray& values, ReplyHandler handler, int tag, DropHandler dropped = {});

private:
    // Writes a command as output reports; true when every write succeeded.
    bool Transmit(const QByteArray& command);
    void TransmitFront();
    // Ends the reply in progress and hands back every queued query, without calling a handler.
    std::deque<Query> Reset();
    // Holds the next query back until the input has been quiet for the guard time.
    void AwaitQuietInput();
    // Call requester code; an exception it lets out is logged and goes no further.
    void Deliver(Query& query, int status, QByteArray& text);
    void NotifyDropped(std::deque<Query>& dropped);
    void LogError(const QString& line);

    // Builders: start the formatter with a routed module command ("pass" m " '"), finish it ("'" LF),
    // append a decimal number, and queue the formatted text.
    void BeginRouted(unsigned m);
    void EndRouted();
    void PutNumber(unsigned value);
    void Put(const char* text);
    void SendFormatted(ReplyHandler&& handler, int tag, DropHandler&& dropped);
    void SendFixed(const char* text, ReplyHandler&& handler, int tag, DropHandler&& dropped);
    // pass<m> '<command><value>' LF
    void SendModuleCommand(unsigned m, const char* command, const QByteArray& value, ReplyHandler&& handler, int tag,
                           DropHandler&& dropped);
    // pass<m> '<prefix><n><suffix><value>' LF: a channel command, or any with one number inside
    void SendChannelCommand(unsigned m, const char* prefix, unsigned n, const char* suffix, const QByteArray& value,
                            ReplyHandler&& handler, int tag, DropHandler&& dropped);
    // pass<m> 'mem:sens<c>:coef<i><suffix><value>' LF: a coefficient query ("?") or setting (" ")
    void SendCoefficientCommand(unsigned m, unsigned c, unsigned i, const char* suffix, const QByteArray& value,
                                ReplyHandler&& handler, int tag, DropHandler&& dropped);

    HidDevice* m_device = nullptr;
    uint64_t m_deviceChanges = 0;
    QByteArray m_reply;
    Timer m_timer;
    std::deque<Query> m_queue;
    Report m_report;
    QByteArray m_formatter;
    bool m_dispatching = false;
    // The last reply ended with a carriage return followed by nothing but zero padding: a report that
    // then begins with a line feed is that reply's tail.
    bool m_skipLineFeed = false;
    // A reply grew past MaxReplyLength: its rest is dropped up to its line end.
    bool m_discardToLineEnd = false;
    // After a time-out: the next query waits until m_quietGuard has run out without input, or until the
    // first input after m_quietDeadline.
    bool m_awaitingQuiet = false;
    Timer m_quietGuard;
    QDeadlineTimer m_quietDeadline;
    VrxLog* m_log;
};
