/*
 * Builds a FileIdentity from the results of stat or fstat: device, inode, size and modification
 * time in nanoseconds. A failed call yields the default identity, which does not exist.
 */
#include "session/FileIdentity.h"

#include <QFile>

#include <sys/stat.h>

namespace {

FileIdentity IdentityOfStat(const struct stat& info)
{
    FileIdentity identity;
    identity.exists = true;
    identity.device = static_cast<uint64_t>(info.st_dev);
    identity.inode = static_cast<uint64_t>(info.st_ino);
    identity.size = static_cast<int64_t>(info.st_size);
    // Seconds and nanoseconds joined: 2 s and 500 ns give 2000000500.
    identity.modifiedNs = static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    return identity;
}

} // namespace

FileIdentity IdentityOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return IdentityOfStat(info);
}

FileIdentity IdentityOfDescriptor(int descriptor)
{
    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        return {};
    return IdentityOfStat(info);
}
