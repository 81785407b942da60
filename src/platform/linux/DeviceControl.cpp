/*
 * Turns hidraw request codes into ControlRequest values and says which requests give data back;
 * runDeviceControl uses both to check, size and copy its buffers.
 */
#include "platform/linux/DeviceControl.h"

#include <linux/hidraw.h>

namespace vrx::platform {

// A length-carrying code is rebuilt from its own size field and matches only when nothing else
// differs: HIDIOCGFEATURE(16) has size 16 and rebuilds to itself.
std::optional<ControlRequest> controlRequest(unsigned long code)
{
    // Requests whose length travels in the code, checked against the code made for that length.
    const unsigned long size = _IOC_SIZE(code);
    if (code == HIDIOCGRDESCSIZE)
        return ControlRequest::DescriptorSize;
    if (code == HIDIOCGRDESC)
        return ControlRequest::Descriptor;
    if (code == HIDIOCGRAWINFO)
        return ControlRequest::RawInfo;
    if (code == HIDIOCGRAWNAME(size))
        return ControlRequest::RawName;
    if (code == HIDIOCGRAWPHYS(size))
        return ControlRequest::RawPhysicalAddress;
    if (code == HIDIOCGRAWUNIQ(size))
        return ControlRequest::RawUniqueId;
    if (code == HIDIOCGFEATURE(size))
        return ControlRequest::GetFeature;
    if (code == HIDIOCSFEATURE(size))
        return ControlRequest::SetFeature;
    if (code == HIDIOCGINPUT(size))
        return ControlRequest::GetInputReport;
    if (code == HIDIOCSOUTPUT(size))
        return ControlRequest::SetOutputReport;
    return std::nullopt;
}

bool controlFills(ControlRequest request)
{
    // Only the two set requests merely send; every other request, GetFeature included, copies into
    // `out`.
    return request != ControlRequest::SetFeature && request != ControlRequest::SetOutputReport;
}

} // namespace vrx::platform
