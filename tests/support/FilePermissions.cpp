/*
 * Lowers the calling thread's effective DAC-override, DAC-read-search and file-owner capabilities
 * for a scope, using raw capget and capset calls. The destructor restores the saved effective
 * sets. The permitted set is left alone, which is what lets the destructor raise them again.
 */
#include "FilePermissions.h"

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool GetCaps(__user_cap_data_struct (&data)[2])
{
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capget, &header, data) == 0;
}

bool SetCaps(__user_cap_data_struct (&data)[2])
{
    // pid 0 through the raw call: this thread only.
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return syscall(SYS_capset, &header, data) == 0;
}

constexpr unsigned Bit(int capability)
{
    // Capability bits span two 32-bit words. All three used here are below 32, so only data[0] is
    // masked.
    return 1u << (capability % 32);
}

} // namespace

ScopedFileModesBindRoot::ScopedFileModesBindRoot()
{
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data))
        return;
    m_savedEffective[0] = data[0].effective;
    m_savedEffective[1] = data[1].effective;
    data[0].effective &= ~(Bit(CAP_DAC_OVERRIDE) | Bit(CAP_DAC_READ_SEARCH) | Bit(CAP_FOWNER));
    m_active = SetCaps(data);
}

ScopedFileModesBindRoot::~ScopedFileModesBindRoot()
{
    // A failed constructor changed nothing, so there is nothing to restore.
    if (!m_active)
        return;
    __user_cap_data_struct data[2]{};
    if (!GetCaps(data))
        return;
    data[0].effective = m_savedEffective[0];
    data[1].effective = m_savedEffective[1];
    SetCaps(data);
}
