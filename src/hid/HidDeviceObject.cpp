#include "hid/HidDeviceObject.h"

#include "hid/ControllerError.h"
#include "hid/HidBinding.h"
#include "hid/HidDeviceController.h"
#include "hid/HidDeviceReadThread.h"
#include "hid/InputReportLayout.h"

#include <QtDebug>

#include <cerrno>
#include <cstring>
#include <vector>

#include <poll.h>

namespace {

// hidraw keeps at most 64 reports per descriptor; the bound only guards against a node that never
// stops delivering.
constexpr int FlushLimit = 4096;

} // namespace

std::unique_ptr<THidDevice> THidDevice::CreateForController(const THidPnPInfo& info, THidDeviceController* controller)
{
    if (info.DeviceID.isEmpty() || info.DevicePath.isEmpty())
        throw EControllerError("Device cannot be identified");
    std::unique_ptr<THidDevice> device(new THidDevice(info, controller));
    // The identity comes from the bus; the opening only tells whether the node is ours to use. A node
    // that refuses for want of permission is still listed, like a query-only handle on Windows; a node
    // that has gone since the enumeration is not.
    const int fd = device->OpenNode();
    if (fd >= 0) {
        HidApi().close(fd);
    } else if (fd != -EACCES && fd != -EPERM) {
        device->FMyController = nullptr;
        throw EControllerError("Device cannot be opened");
    }
    return device;
}

THidDevice::THidDevice(const THidPnPInfo& info, THidDeviceController* controller)
    : FMyController(controller),
      FPnPInfo(info),
      FVendorName(info.Manufacturer),
      FProductName(info.Product),
      FSerialNumber(info.SerialNumber),
      FPreparsedData(
          ParseReportDescriptor(info.ReportDescriptor.constData(), static_cast<size_t>(info.ReportDescriptor.size())))
{
    FCaps = CapsOf(FPreparsedData.get());
    // The lengths are the bus's word, which tests may set apart from any descriptor.
    FCaps.InputReportByteLength = info.InputReportByteLength;
    FCaps.OutputReportByteLength = info.OutputReportByteLength;
    FCaps.FeatureReportByteLength = info.FeatureReportByteLength;
    if (controller != nullptr) {
        FPollingDelayTime = controller->DevPollingDelayTime();
        FThreadSleepTime = controller->DevThreadSleepTime();
        FOnData = controller->OnDeviceData();
        FOnDataError = controller->OnDeviceDataError();
        FOnUnplug = controller->OnDeviceUnplug();
    }
}

THidDevice::~THidDevice()
{
    StopReadThread();
    CloseFile();
    CloseFileEx(omhRead);
    CloseFileEx(omhWrite);
    // The controller detaches what it destroys itself: only a user's destruction gets here.
    if (FMyController != nullptr)
        FMyController->ReplaceDestroyed(*this);
}

int THidDevice::OpenNode()
{
    const int fd = HidBound() ? HidApi().open(FPnPInfo.DevicePath.toLocal8Bit().constData()) : -ENODEV;
    FHasReadWriteAccess = fd >= 0;
    FOpenError = fd >= 0 ? 0 : -fd;
    return fd;
}

bool THidDevice::OpenFile()
{
    if (FHidFileHandle < 0 && CanAccess()) {
        const int fd = OpenNode();
        if (fd >= 0) {
            FHidFileHandle = fd;
            FNumInputBuffers = QueueLength(fd, FNumInputBuffers);
        }
    }
    return FHidFileHandle >= 0;
}

void THidDevice::CloseFile()
{
    if (FHidFileHandle >= 0)
        HidApi().close(FHidFileHandle);
    FHidFileHandle = -1;
    FNumInputBuffers = 0;
}

bool THidDevice::CheckOut()
{
    if (FMyController == nullptr || !FIsPluggedIn || FIsCheckedOut)
        return false;
    FIsCheckedOut = true;
    FMyController->Recount();
    StartReadThread();
    return true;
}

bool THidDevice::WriteFile(const void* report, uint32_t size, uint32_t& bytesWritten)
{
    bytesWritten = 0;
    if (report == nullptr || size == 0 || !OpenFile())
        return false;
    // A node that refused to open for the reader may open now; its replies must find a reader.
    StartReadThread();
    const ssize_t n = HidApi().write(FHidFileHandle, report, size);
    if (n < 0)
        return false;
    bytesWritten = static_cast<uint32_t>(n);
    return bytesWritten == size;
}

bool THidDevice::FlushQueue()
{
    if (!OpenFile())
        return false;
    std::vector<uint8_t> scrap(static_cast<size_t>(FCaps.InputReportByteLength) + 1);
    for (int i = 0; i < FlushLimit; ++i) {
        const ssize_t n = HidApi().read(FHidFileHandle, scrap.data(), scrap.size());
        if (n == -EAGAIN)
            return true;
        if (n <= 0 && n != -EINTR)
            return false;
    }
    return true;
}

bool THidDevice::ReadFile(void* report, uint32_t toRead, uint32_t& bytesRead)
{
    bytesRead = 0;
    const uint16_t length = FCaps.InputReportByteLength;
    if (report == nullptr || length == 0 || toRead < length || !OpenFile())
        return false;
    // Room for a report longer than the device says, so that it is cut rather than split.
    std::vector<uint8_t> wire(size_t{length} + 1);
    for (;;) {
        const ssize_t n = HidApi().read(FHidFileHandle, wire.data(), wire.size());
        if (n > 0) {
            ShapeInputReport(wire.data(), static_cast<size_t>(n), FPnPInfo.NumberedReports,
                             static_cast<uint8_t*>(report), length);
            bytesRead = length;
            return true;
        }
        if (n != -EAGAIN && n != -EINTR)
            return false;
        pollfd p{FHidFileHandle, POLLIN, 0};
        if (::poll(&p, 1, -1) < 0 && errno != EINTR)
            return false;
    }
}

bool THidDevice::GetFeature(void* report, uint32_t size)
{
    return report != nullptr && OpenFile() && HidApi().get_feature(FHidFileHandle, report, size) >= 0;
}

bool THidDevice::SetFeature(const void* report, uint32_t size)
{
    return report != nullptr && OpenFile() && HidApi().set_feature(FHidFileHandle, report, size) >= 0;
}

bool THidDevice::GetInputReport(void* report, uint32_t size)
{
    return report != nullptr && OpenFile() && HidApi().get_input_report(FHidFileHandle, report, size) >= 0;
}

bool THidDevice::SetOutputReport(const void* report, uint32_t size)
{
    return report != nullptr && OpenFile() && HidApi().set_output_report(FHidFileHandle, report, size) >= 0;
}

void THidDevice::SetOnData(THidDataEvent handler)
{
    FOnDataIsDefault = false;
    AssignOnData(std::move(handler));
}

void THidDevice::SetDefaultOnData(THidDataEvent handler)
{
    FOnDataIsDefault = true;
    AssignOnData(std::move(handler));
}

void THidDevice::AssignOnData(THidDataEvent handler)
{
    if (!handler) {
        StopReadThread();
        FInputError = 0;
    }
    FOnData = std::move(handler);
    StartReadThread();
}

void THidDevice::SetOnDataError(THidDataErrorEvent handler)
{
    FOnDataErrorIsDefault = false;
    FOnDataError = std::move(handler);
}

void THidDevice::SetDefaultOnDataError(THidDataErrorEvent handler)
{
    FOnDataErrorIsDefault = true;
    FOnDataError = std::move(handler);
}

void THidDevice::SetOnUnplug(THidPlugEvent handler)
{
    FOnUnplugIsDefault = false;
    FOnUnplug = std::move(handler);
}

void THidDevice::SetDefaultOnUnplug(THidPlugEvent handler)
{
    FOnUnplugIsDefault = true;
    FOnUnplug = std::move(handler);
}

void THidDevice::SetPollingDelayTime(int32_t ms)
{
    if (ms < 0 || ms > 10000)
        return;
    FPollingDelayTime = ms;
    if (FDataThread)
        FDataThread->SetPollingDelayTime(ms);
}

void THidDevice::SetThreadSleepTime(int32_t ms)
{
    if (ms < 10 || ms > 10000)
        return;
    FThreadSleepTime = ms;
    if (FDataThread)
        FDataThread->SetThreadSleepTime(ms);
}

void THidDevice::StartReadThread()
{
    if (!FOnData || !FIsPluggedIn || !FIsCheckedOut || FDataThread)
        return;
    if (!OpenFile()) {
        ReportNoReader(FOpenError != 0 ? FOpenError : ENODEV);
        return;
    }
    FDataThread = THidDeviceReadThread::CreateForDevice(*this, FHidFileHandle, FCaps.InputReportByteLength,
                                                        FPnPInfo.NumberedReports);
    FInputError = 0;
    if (!FDataThread)
        ReportNoReader(EMFILE);
}

void THidDevice::ReportNoReader(int error)
{
    // Said once per cause: the device tries again at every write and every change of the machine's devices.
    if (error == FInputError)
        return;
    FInputError = error;
    if (error == EACCES || error == EPERM)
        qWarning("HID device %s cannot be opened for reading: no permission. The udev rule data/70-vrx.rules "
                 "gives the user at the machine access to the instrument.",
                 qPrintable(FPnPInfo.DevicePath));
    else
        qWarning("No reader for HID device %s: %s", qPrintable(FPnPInfo.DevicePath), std::strerror(error));
}

void THidDevice::StopReadThread()
{
    // The reader leaves the device first, so that a handler run while it stops finds none to stop again.
    if (std::shared_ptr<THidDeviceReadThread> reader = std::move(FDataThread))
        reader->Stop();
}

void THidDevice::HandleUnplug()
{
    // The reader keeps its own descriptor: it sees the hang-up and reports read failures until its
    // user stops it. Pending overlapped requests end as failed.
    CloseFile();
    CloseOverlapped(omhRead, ENODEV);
    CloseOverlapped(omhWrite, ENODEV);
    FIsPluggedIn = false;
    // It fires once: cleared, the handler no longer is the controller's default either.
    if (THidPlugEvent handler = std::move(FOnUnplug)) {
        FOnUnplug = nullptr;
        FOnUnplugIsDefault = false;
        handler(this);
    }
}
