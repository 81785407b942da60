#pragma once
// The overlapped handles of a device: each a non-blocking descriptor of its own on the node, with at most
// one read or write request pending. A request completes on the thread that started it, from that
// thread's event loop (never inside the call that started it), by calling its completion routine with
// the error (0, or an errno value: ECANCELED when cancelled or closed, ENODEV when the device went away)
// and the bytes transferred. A completion that comes after the device was destroyed gets no device.
//
// A request keeps a copy of the descriptor, so closing the handle never pulls a descriptor from under a
// thread's event loop; a read writes into its buffer only while it is still pending, so once a cancel
// or close has returned the buffer is free.

#include <cstdint>
#include <functional>
#include <memory>

class THidDevice;
struct HidOverlappedState;

enum THidOpenExMode { omhRead = 0, omhWrite = 1 };

using THidOverlappedCompletion = std::function<void(THidDevice* HidDev, uint32_t ErrorCode, uint32_t BytesTransferred)>;

class HidOverlappedHandle {
public:
    explicit HidOverlappedHandle(THidDevice* device);
    // Closes the handle (a pending request completes with ECANCELED) and forgets the device.
    ~HidOverlappedHandle();

    HidOverlappedHandle(const HidOverlappedHandle&) = delete;
    HidOverlappedHandle& operator=(const HidOverlappedHandle&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }
    // Takes a descriptor opened on the node.
    void Open(int descriptor);
    // Closes the descriptor; a pending request completes with `error`.
    void Close(uint32_t error);

    // Starts reading one input report into `buffer`, shown as the program sees input reports: the report
    // identifier first (0 for a device without numbered reports), zero-padded to inputLength bytes. False
    // (and no completion) when the handle is closed, a request is pending, the buffer is shorter than
    // inputLength, or the calling thread has no event loop.
    bool StartRead(void* buffer, uint32_t size, uint16_t inputLength, bool numbered, THidOverlappedCompletion done);
    // Starts writing one output report (identifier in byte 0); the bytes are copied at once.
    bool StartWrite(const void* report, uint32_t size, THidOverlappedCompletion done);
    // Cancels the request the calling thread started, if one is pending; false when the handle is closed.
    bool Cancel();
    // The bytes the last request transferred; 0 while one is pending, after a failure, or when closed.
    uint32_t Result() const;

private:
    bool Start(bool read, void* buffer, uint32_t size, uint16_t inputLength, bool numbered, const void* data,
               THidOverlappedCompletion done);

    std::shared_ptr<HidOverlappedState> m_state;
    int m_fd = -1;
};
