#pragma once
// THidDeviceReadThread: the background reader of one device. It waits in poll() on its own copy of the
// device's descriptor and on a wake-up descriptor, and hands every input report (and every read
// failure) to the GUI thread by a synchronous call: it reads nothing more until the handler returned.
//
// Stopping happens on the GUI thread. While it waits for the reader's end it serves the hand-over the
// reader may be blocked in, so a report already read is delivered and the wait never deadlocks. A stop
// requested from inside this reader's own hand-over (a handler that runs a nested event loop in which
// the device is unplugged and checked in) cannot wait there: the reader is told to end and its thread
// is joined when that hand-over returns. An exception from a handler is caught at the hand-over and
// logged; delivery goes on.

#include <QtGlobal>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

class THidDevice;

class THidDeviceReadThread : public std::enable_shared_from_this<THidDeviceReadThread> {
public:
    // Starts reading at once from a copy of fd. inputLength is the device's InputReportByteLength;
    // numbered tells whether the node delivers the report identifier byte. Returns null when the
    // descriptors for the reader cannot be made.
    static std::shared_ptr<THidDeviceReadThread> CreateForDevice(THidDevice& device, int fd, uint16_t inputLength,
                                                                 bool numbered);
    ~THidDeviceReadThread();

    THidDeviceReadThread(const THidDeviceReadThread&) = delete;
    THidDeviceReadThread& operator=(const THidDeviceReadThread&) = delete;

    // GUI thread: ends the reader as described above. The device is not touched afterwards.
    void Stop();

    // Picked up at the reader's next wait.
    void SetPollingDelayTime(int32_t ms) { m_pollingDelay = ms; }
    void SetThreadSleepTime(int32_t ms) { m_threadSleep = ms; }

private:
    enum class Kind { Data, Error };
    enum class HandOverState { None, Pending, Serving };

    THidDeviceReadThread(THidDevice& device, int fd, int wake, uint16_t inputLength, bool numbered);

    void ThreadBody();
    // Reader thread: lets the GUI thread run the handler and waits until it has.
    void HandOver(Kind kind);
    // Reader thread: waits up to ms for a stop; true when one was requested.
    bool WaitForStop(int32_t ms);
    // GUI thread: runs the pending hand-over, if any.
    void Serve();
    void FinishThread();

    THidDevice* m_device; // GUI thread only; cleared once the device let go of the reader
    const int m_fd;
    const int m_wake;
    const bool m_numbered;
    std::atomic<int32_t> m_pollingDelay;
    std::atomic<int32_t> m_threadSleep;
    std::atomic<bool> m_terminated{false};

    std::mutex m_mutex;
    std::condition_variable m_changed;
    HandOverState m_state = HandOverState::None;
    bool m_finished = false;
    bool m_joinAfterHandOver = false;
    Kind m_kind = Kind::Data;
    uint32_t m_error = 0;
    std::vector<uint8_t> m_report; // as delivered: InputReportByteLength bytes, at least 1
    std::vector<uint8_t> m_readBuffer;

    std::thread m_thread;
};
