#pragma once
// The running kernel's release ("6.1.0-18-amd64"): its hidraw and usbhid drivers serve the HID nodes.

#include <cstddef>

namespace vrx::platform {

// Copies the release, zero-terminated, into buffer. Returns its length without the terminator, -ERANGE
// when it does not fit into size bytes, -EINVAL for no buffer, or the -errno of a failed query.
int kernelRelease(char* buffer, size_t size);

} // namespace vrx::platform
