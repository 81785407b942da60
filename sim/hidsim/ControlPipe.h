#pragma once
// The reports a simulated device answers over its control pipe, by kind and report identifier: those the
// program sent (feature and output reports) and those a test gave it to answer (feature and input
// reports). Like a device, it stalls a request for a report it does not hold. The bus calls it under its
// lock only.

#include <cstddef>
#include <cstdint>
#include <map>
#include <sys/types.h>
#include <utility>
#include <vector>

namespace hidsim {

class ControlPipe {
public:
    // A request of the program for the report of `kind` whose identifier is byte 0 of the buffer: the held
    // report, cut to `size` bytes. Returns the bytes given, -EPIPE when none is held, -EINVAL for an empty
    // buffer or an unknown kind.
    ssize_t Request(uint32_t kind, void* buffer, size_t size) const;
    // A report sent by the program or given by a test (identifier in byte 0): held from now on, in place of
    // the one of its kind and identifier. Returns its size, or -EINVAL for an empty report, one longer than
    // a request can carry, or an unknown kind.
    ssize_t Hold(uint32_t kind, const void* report, size_t size);
    // The held report whole, copied up to `size` bytes. Returns its length, -ENODATA when none is held,
    // -EINVAL for an unknown kind.
    ssize_t Held(uint32_t kind, uint8_t reportId, void* buffer, size_t size) const;

private:
    std::map<std::pair<uint32_t, uint8_t>, std::vector<uint8_t>> m_reports;
};

} // namespace hidsim
