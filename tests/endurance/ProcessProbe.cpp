#include "ProcessProbe.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <malloc.h>
#include <unistd.h>

namespace {

int Entries(const QString& folder)
{
    return static_cast<int>(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot).size());
}

bool Pooled(const QString& task)
{
    QFile comm(task + QStringLiteral("/comm"));
    return comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == "Thread (pooled)";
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
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString& task : tasks.entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        if (Pooled(tasks.filePath(task)))
            ++probe.pooledThreads;
        else
            ++probe.threads;
    }
    return probe;
}

int MaxPooledThreads()
{
    return 2 * QThread::idealThreadCount();
}
