#include "ProcessProbe.h"

#include <QDir>
#include <QFile>

#include <malloc.h>
#include <unistd.h>

namespace {

int Entries(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

} // namespace

ProcessProbe ProbeProcess()
{
    // Freed memory the allocator still holds (in the arenas of threads that ended, say) is no growth of
    // the program's: it goes back to the system first.
    malloc_trim(0);
    ProcessProbe probe;
    {
        // statm: total program size, then resident pages.
        QFile statm(QStringLiteral("/proc/self/statm"));
        if (statm.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = statm.readAll().split(' ');
            if (fields.size() > 1)
                probe.residentBytes = fields[1].toLongLong() * sysconf(_SC_PAGESIZE);
        }
    }
    probe.descriptors = Entries(QStringLiteral("/proc/self/fd"));
    probe.threads = Entries(QStringLiteral("/proc/self/task"));
    return probe;
}
