#pragma once
// The device-control requests a HID node answers, by their hidraw request codes, and the buffer rules of
// vrxhid_device_control shared by every implementation of it.

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <linux/ioctl.h>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace vrx::platform {

enum class ControlRequest {
    DescriptorSize,
    Descriptor,
    RawInfo,
    RawName,
    RawPhysicalAddress,
    RawUniqueId,
    GetFeature,
    SetFeature,
    GetInputReport,
    SetOutputReport,
};

// The request a code asks for; nothing for a code of any other request.
std::optional<ControlRequest> controlRequest(unsigned long code);

// Whether the request gives data back (into `out`) or only sends (from `in`).
bool controlFills(ControlRequest request);

// Runs a request: a buffer of the size the code carries takes the request's input (from `in`, or from
// `out` when `in` gives none), `perform(request, buffer, size)` returns what the node answers (a byte
// count or -errno), and a request that fills copies the buffer back into `out`. Returns the bytes given
// back or sent, -ENOTTY for an unknown code, -EINVAL for a buffer smaller than the code says.
template <typename Perform>
ssize_t runDeviceControl(unsigned long code, const void* in, size_t inSize, void* out, size_t outSize, Perform perform)
{
    const std::optional<ControlRequest> request = controlRequest(code);
    if (!request)
        return -ENOTTY;
    const size_t codeSize = _IOC_SIZE(code);
    const bool fills = controlFills(*request);
    if ((fills && (out == nullptr || outSize < codeSize)) || (!fills && (in == nullptr || inSize < codeSize)))
        return -EINVAL;
    std::vector<unsigned char> buffer(codeSize);
    if (in != nullptr && inSize > 0)
        std::memcpy(buffer.data(), in, std::min(inSize, codeSize));
    else if (out != nullptr)
        std::memcpy(buffer.data(), out, std::min(outSize, codeSize));
    const ssize_t result = perform(*request, buffer.data(), codeSize);
    if (result < 0)
        return result;
    if (fills)
        std::memcpy(out, buffer.data(), codeSize);
    return result > 0 ? result : static_cast<ssize_t>(fills ? codeSize : 0);
}

} // namespace vrx::platform
