// The device's overlapped handles and requests.

#include "hid/HidBinding.h"
#include "hid/HidDeviceObject.h"

#include <cerrno>

HidOverlappedHandle& THidDevice::OverlappedHandle(THidOpenExMode Mode)
{
    // Any mode other than omhRead selects the write handle.
    return Mode == omhRead ? FHidOverlappedRead : FHidOverlappedWrite;
}

bool THidDevice::OpenFileEx(THidOpenExMode Mode)
{
    HidOverlappedHandle& handle = OverlappedHandle(Mode);
    // Opens only while the handle is closed, so a repeated call keeps the descriptor already open
    // and just returns true.
    if (!handle.IsOpen() && CanAccess() && HidBound()) {
        const int fd = HidApi().open(FPnPInfo.DevicePath.toLocal8Bit().constData());
        if (fd >= 0) {
            handle.Open(fd);
            // Only the read handle updates FNumOverlappedBuffers, from QueueLength on the new
            // descriptor; CloseOverlapped sets it back to 0.
            if (Mode == omhRead)
                FNumOverlappedBuffers = QueueLength(fd, FNumOverlappedBuffers);
        }
    }
    return handle.IsOpen();
}

void THidDevice::CloseFileEx(THidOpenExMode Mode)
{
    // ECANCELED is what the completion of a request still pending on this handle receives.
    CloseOverlapped(Mode, ECANCELED);
}

void THidDevice::CloseOverlapped(THidOpenExMode Mode, uint32_t error)
{
    OverlappedHandle(Mode).Close(error);
    if (Mode == omhRead)
        FNumOverlappedBuffers = 0;
}

bool THidDevice::ReadFileEx(void* Report, uint32_t ToRead, THidOverlappedCompletion CallBack)
{
    // The read handle is opened on demand; StartRead refuses a buffer shorter than
    // InputReportByteLength.
    return OpenFileEx(omhRead) && FHidOverlappedRead.StartRead(Report, ToRead, FCaps.InputReportByteLength,
                                                               FPnPInfo.NumberedReports, std::move(CallBack));
}

bool THidDevice::WriteFileEx(const void* Report, uint32_t ToWrite, THidOverlappedCompletion CallBack)
{
    return OpenFileEx(omhWrite) && FHidOverlappedWrite.StartWrite(Report, ToWrite, std::move(CallBack));
}

bool THidDevice::CancelIO(THidOpenExMode Mode)
{
    // False only when the handle is not open; otherwise true, even when the calling thread had no
    // request to cancel.
    return OverlappedHandle(Mode).Cancel();
}
