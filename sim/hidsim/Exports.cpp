// The C entry points of libvrxhid-sim.so: the platform interface the program binds (the report parser's
// come from the platform's own parser), and the control functions of hidsim.h.

#include "hidsim/HidSimBus.h"

#include <cerrno>
#include <cstdlib>

using hidsim::Bus;

extern "C" {

int vrxhid_api_version(void)
{
    return VRXHID_API_VERSION;
}
int vrxhid_enumerate(vrxhid_device_info** list, size_t* count)
{
    return Bus::Instance().Enumerate(list, count);
}
// The list is allocated with calloc in Bus::Enumerate, so free releases it. The null list that an
// empty enumeration leaves is accepted too.
void vrxhid_free_list(vrxhid_device_info* list)
{
    std::free(list);
}
int vrxhid_monitor_fd(void)
{
    return Bus::Instance().MonitorFd();
}
// Returns how many changes were signalled since the last drain, capped at 0x7fffffff, or 0 when
// none are pending.
int vrxhid_monitor_drain(void)
{
    return Bus::Instance().MonitorDrain();
}
int vrxhid_open(const char* node)
{
    return Bus::Instance().Open(node);
}
void vrxhid_close(int fd)
{
    Bus::Instance().Close(fd);
}
ssize_t vrxhid_read(int fd, void* buffer, size_t size)
{
    return Bus::Instance().Read(fd, buffer, size);
}
ssize_t vrxhid_write(int fd, const void* report, size_t size)
{
    return Bus::Instance().Write(fd, report, size);
}

// Answered by the device's control pipe: a feature report must be held under the buffer's first
// byte, or the call returns -EPIPE.
ssize_t vrxhid_get_feature(int fd, void* buffer, size_t size)
{
    return Bus::Instance().RequestReport(fd, VRXHID_REPORT_FEATURE, buffer, size);
}
// The report is held, so a later get with the same identifier returns it, and a test can read it
// back with hidsim_get_report.
ssize_t vrxhid_set_feature(int fd, const void* report, size_t size)
{
    return Bus::Instance().SendReport(fd, VRXHID_REPORT_FEATURE, report, size);
}
ssize_t vrxhid_get_input_report(int fd, void* buffer, size_t size)
{
    return Bus::Instance().RequestReport(fd, VRXHID_REPORT_INPUT, buffer, size);
}
ssize_t vrxhid_set_output_report(int fd, const void* report, size_t size)
{
    return Bus::Instance().SendReport(fd, VRXHID_REPORT_OUTPUT, report, size);
}
ssize_t vrxhid_device_control(int fd, unsigned long code, const void* in, size_t in_size, void* out, size_t out_size)
{
    return Bus::Instance().DeviceControl(fd, code, in, in_size, out, out_size);
}
int vrxhid_input_queue_length(int fd)
{
    return Bus::Instance().InputQueueLength(fd);
}
int vrxhid_driver_version(char* buffer, size_t size)
{
    return Bus::Instance().DriverVersion(buffer, size);
}

int hidsim_plug(const hidsim_identity* identity)
{
    // A null identity is refused here because Bus::Plug takes a reference.
    return identity != nullptr ? Bus::Instance().Plug(*identity) : -EINVAL;
}
int hidsim_unplug(int device)
{
    return Bus::Instance().Unplug(device);
}
// Each of the next `count` writes on the device fails with -EIO, and the count drops by one each
// time.
int hidsim_fail_writes(int device, int count)
{
    return Bus::Instance().FailWrites(device, count);
}
// Unlike the write faults, this count is bus-wide and hits whichever descriptor reads next.
void hidsim_fail_reads(int count, int error)
{
    Bus::Instance().FailReads(count, error);
}
// Fails one open only and then clears. hidsim_refuse_open keeps failing opens until it is called
// with 0.
int hidsim_fail_next_open(int device, int error)
{
    return Bus::Instance().FailNextOpen(device, error);
}
int hidsim_refuse_open(int device, int error)
{
    return Bus::Instance().RefuseOpen(device, error);
}
void hidsim_fail_enumerations(int count, int error)
{
    Bus::Instance().FailEnumerations(count, error);
}
void hidsim_set_write_timeout(int milliseconds)
{
    Bus::Instance().SetWriteTimeout(milliseconds);
}
void hidsim_set_driver_version(const char* release)
{
    Bus::Instance().SetDriverVersion(release);
}
int hidsim_set_report(int device, uint32_t kind, const void* report, size_t size)
{
    return Bus::Instance().SetReport(device, kind, report, size);
}
int hidsim_get_report(int device, uint32_t kind, uint8_t report_id, void* buffer, size_t size)
{
    return Bus::Instance().GetReport(device, kind, report_id, buffer, size);
}
// Returns a new descriptor on the far end, which the caller must close, as HidSimFarEnd does.
int hidsim_far_fd(int device)
{
    return Bus::Instance().FarFd(device);
}
// Hangs up and removes every device and restores the write time-out, the driver version and the
// read and enumeration faults. Device ids keep counting up.
void hidsim_reset(void)
{
    Bus::Instance().Reset();
}
}
