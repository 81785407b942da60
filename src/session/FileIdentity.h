#pragma once
// A file as this program last read or wrote it: which file a name stood for (device and inode), how long
// it was and when it last changed. Another program that writes to the file, replaces it, removes it or
// makes one where there was none leaves another identity.

#include <QString>

#include <cstdint>

struct FileIdentity {
    bool exists = false;
    uint64_t device = 0;
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t modifiedNs = 0;
    bool operator==(const FileIdentity&) const = default;
};

// The file a path names now; one that does not exist when it cannot be examined.
FileIdentity IdentityOf(const QString& path);
// The file an open descriptor stands for.
FileIdentity IdentityOfDescriptor(int descriptor);
