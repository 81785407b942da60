/*
 * Keeps one byte vector per pair of report kind and identifier byte in an ordered map. Hold stores
 * or replaces a report, Request copies it into the caller's buffer cut to that buffer's size, and
 * Held copies it and returns the full stored length. Each of them refuses a kind other than input,
 * output or feature with -EINVAL before the map is searched.
 */
#include "hidsim/ControlPipe.h"

#include "platform/hidparser.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <linux/ioctl.h>

namespace hidsim {
namespace {

bool KnownKind(uint32_t kind)
{
    return kind == VRXHID_REPORT_INPUT || kind == VRXHID_REPORT_OUTPUT || kind == VRXHID_REPORT_FEATURE;
}

} // namespace

ssize_t ControlPipe::Request(uint32_t kind, void* buffer, size_t size) const
{
    if (buffer == nullptr || size == 0 || !KnownKind(kind))
        return -EINVAL;
    // The identifier in the key is byte 0 of the caller's buffer, read before the copy below
    // overwrites it.
    const auto it = m_reports.find({kind, *static_cast<const uint8_t*>(buffer)});
    if (it == m_reports.end())
        return -EPIPE;
    const size_t n = std::min(size, it->second.size());
    std::memcpy(buffer, it->second.data(), n);
    return static_cast<ssize_t>(n);
}

ssize_t ControlPipe::Hold(uint32_t kind, const void* report, size_t size)
{
    // A request's length travels in its code, in a field of _IOC_SIZEBITS bits.
    if (report == nullptr || size == 0 || size > _IOC_SIZEMASK || !KnownKind(kind))
        return -EINVAL;
    const auto* bytes = static_cast<const uint8_t*>(report);
    // Replaces any earlier report under the same key. For example, holding {5, 1, 2} and then {5,
    // 9} leaves two bytes held under identifier 5.
    m_reports[{kind, bytes[0]}].assign(bytes, bytes + size);
    return static_cast<ssize_t>(size);
}

ssize_t ControlPipe::Held(uint32_t kind, uint8_t reportId, void* buffer, size_t size) const
{
    if (!KnownKind(kind))
        return -EINVAL;
    const auto it = m_reports.find({kind, reportId});
    if (it == m_reports.end())
        return -ENODATA;
    // A null buffer only asks for the length, so a caller can size a buffer first.
    if (buffer != nullptr)
        std::memcpy(buffer, it->second.data(), std::min(size, it->second.size()));
    return static_cast<ssize_t>(it->second.size());
}

} // namespace hidsim
