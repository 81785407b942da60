/*
 * Builds the non-file objects the reader tests use and the refusal texts expected for them, and
 * runs FileWatchdog's thread. That thread waits on m_ended under m_mutex until m_done is set.
 * Finished sets m_done, wakes and joins the thread, and reads m_fired to tell whether the thread
 * had to act.
 */
#include "NotAFile.h"

#include <QDir>
#include <QFile>

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool MakeNotAFile(NotAFile kind, const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    switch (kind) {
    case NotAFile::Pipe:
        // Mode 0600, and never opened here, so a reader's blocking open waits for a writer.
        return ::mkfifo(name.constData(), 0600) == 0;
    case NotAFile::Folder:
        return QDir().mkdir(path);
    case NotAFile::DeviceLink:
        return ::symlink("/dev/zero", name.constData()) == 0;
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

QString RefusalReason(NotAFile kind)
{
    switch (kind) {
    case NotAFile::Pipe:
        return QStringLiteral("it is a pipe, not a file");
    case NotAFile::Folder:
        return QStringLiteral("it is a folder, not a file");
    case NotAFile::DeviceLink:
        return QStringLiteral("it is a device, not a file");
    }
    return {};
}

const char* NameOf(NotAFile kind)
{
    switch (kind) {
    case NotAFile::Pipe:
        return "a pipe";
    case NotAFile::Folder:
        return "a folder";
    case NotAFile::DeviceLink:
        return "a link to /dev/zero";
    }
    return "";
}

FileWatchdog::FileWatchdog(std::string what, const QString& pipe, int boundMs)
{
    m_thread = std::thread([this, what = std::move(what), pipe = QFile::encodeName(pipe), boundMs] {
        std::unique_lock lock(m_mutex);
        const auto bound = std::chrono::milliseconds(boundMs);
        // Returns true as soon as Finished has set m_done, and false once the bound passes without
        // it.
        if (m_ended.wait_for(lock, bound, [this] { return m_done; }))
            return;
        m_fired = true;
        std::fprintf(stderr, "%s: still at it after %d ms\n", what.c_str(), boundMs);
        // The other end, opened and closed again, lets a waiting open go on (opened for both reading and
        // writing, a pipe's open never waits).
        if (!pipe.isEmpty()) {
            const int ends = ::open(pipe.constData(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (ends >= 0)
                ::close(ends);
        }
        if (m_ended.wait_for(lock, bound, [this] { return m_done; }))
            return;
        std::fprintf(stderr, "%s: work without end; the test program ends here\n", what.c_str());
        std::fflush(stderr);
        // _Exit ends the process at once without destructors or exit handlers, so a thread stuck
        // reading cannot keep the program alive.
        std::_Exit(3);
    });
}

bool FileWatchdog::Finished()
{
    {
        const std::lock_guard lock(m_mutex);
        m_done = true;
    }
    m_ended.notify_all();
    // Joinable only on the first call, so the destructor's second call skips the join.
    if (m_thread.joinable())
        m_thread.join();
    return !m_fired;
}
