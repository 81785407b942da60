/*
 * Reads the running kernel's release through uname() and copies it, zero-terminated, into the
 * caller's buffer.
 */
#include "platform/linux/KernelRelease.h"

#include <cerrno>
#include <cstring>
#include <sys/utsname.h>

namespace vrx::platform {

int kernelRelease(char* buffer, size_t size)
{
    if (buffer == nullptr)
        return -EINVAL;
    utsname names{};
    if (::uname(&names) != 0)
        return -errno;
    const size_t length = ::strnlen(names.release, sizeof names.release);
    // The terminator needs one byte more, so a release of exactly size characters gives -ERANGE.
    if (length >= size)
        return -ERANGE;
    std::memcpy(buffer, names.release, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}

} // namespace vrx::platform
