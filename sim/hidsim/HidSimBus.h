#pragma once
// The simulated bus behind both exported interfaces: the devices plugged in, their socket pairs, the
// descriptors the program opened on them, and the change descriptor. One instance per process, guarded
// by one mutex.

#include "hidsim/ControlPipe.h"
#include "hidsim/hidsim.h"
#include "platform/hidplatform.h"

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace hidsim {

class Bus {
public:
    static Bus& Instance();

    int Plug(const hidsim_identity& identity);
    int Unplug(int device);
    int FailWrites(int device, int count);
    int FailNextOpen(int device, int error);
    int RefuseOpen(int device, int error);
    void FailEnumerations(int count, int error);
    void FailReads(int count, int error);
    void SetWriteTimeout(int milliseconds);
    void SetDriverVersion(const char* release);
    int FarFd(int device);
    int SetReport(int device, uint32_t kind, const void* report, size_t size);
    int GetReport(int device, uint32_t kind, uint8_t reportId, void* buffer, size_t size);
    void Reset();

    int Enumerate(vrxhid_device_info** list, size_t* count);
    int MonitorFd();
    int MonitorDrain();
    int Open(const char* node);
    void Close(int fd);
    ssize_t Read(int fd, void* buffer, size_t size);
    ssize_t Write(int fd, const void* report, size_t size);
    // The program's report requests over the control pipe.
    ssize_t RequestReport(int fd, uint32_t kind, void* buffer, size_t size);
    ssize_t SendReport(int fd, uint32_t kind, const void* report, size_t size);
    ssize_t DeviceControl(int fd, unsigned long code, const void* in, size_t inSize, void* out, size_t outSize);
    int InputQueueLength(int fd);
    int DriverVersion(char* buffer, size_t size);

private:
    struct Device {
        int id = 0;
        vrxhid_device_info info{};
        int near = -1; // the bus's own descriptor on the program's end
        int far = -1;  // the bus's own descriptor on the far end
        int failWrites = 0;
        int failNextOpen = 0;
        int refuseOpen = 0;
        int openCount = 0;
        ControlPipe controlPipe;
    };

    Bus();
    Device* Find(int device);
    Device* FindByNode(const char* node);
    // The device a descriptor of the program's is open on; null once it is unplugged.
    Device* FindByFd(int fd);
    void HangUp(Device& device);
    void Signal();

    std::mutex m_mutex;
    std::vector<Device> m_devices; // in plug order
    std::map<int, int> m_openFds;  // descriptor handed to the program -> device id
    int m_nextId = 1;
    int m_monitor = -1;
    int m_writeTimeoutMs = DefaultWriteTimeoutMs;
    int m_failEnumerations = 0;
    int m_enumerationError = 0;
    int m_failReads = 0;
    int m_readError = 0;
    std::optional<std::string> m_driverVersion = DefaultDriverVersion;

    static constexpr int DefaultWriteTimeoutMs = 5000;
    static constexpr const char* DefaultDriverVersion = "hidsim";
    // The queue hidraw keeps for each open file. The bus's nodes share one socket per device, whose
    // buffer holds more; the program is told what it would be told on the machine.
    static constexpr int InputQueueReports = 64;
};

} // namespace hidsim
