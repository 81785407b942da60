#pragma once
// What the readers' tests give a reader instead of a file: a pipe no writer ever opens, a folder, and a
// link to /dev/zero (a device that reads without end). A reader must refuse each before opening it and
// say why; one that waits in the pipe's open, or reads the device, never returns by itself, so a case
// runs under a watchdog.

#include <QString>

#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

enum class NotAFile { Pipe, Folder, DeviceLink };

inline constexpr NotAFile NotAFileKinds[] = {NotAFile::Pipe, NotAFile::Folder, NotAFile::DeviceLink};

// Makes one at `path`; false when it could not be made.
bool MakeNotAFile(NotAFile kind, const QString& path);
// The reason in words a refusal gives ("it is a pipe, not a file").
QString RefusalReason(NotAFile kind);
const char* NameOf(NotAFile kind);

// While it lives, a reader's (or writer's) work on a path that has not ended within the bound is ended for
// the test: an open waiting in a pipe is let go by a process that opens it at both ends and closes it
// again (a reader then reads nothing, and the test sees that it did not refuse); work that still goes on
// after a second bound ends the test program with a message naming the case, before it takes all memory.
class FileWatchdog {
public:
    FileWatchdog(std::string what, const QString& pipe, int boundMs = 10000);
    ~FileWatchdog() { Finished(); }

    FileWatchdog(const FileWatchdog&) = delete;
    FileWatchdog& operator=(const FileWatchdog&) = delete;

    // The work has ended; true when it ended within the bound (the watchdog did nothing).
    bool Finished();

private:
    std::mutex m_mutex;
    std::condition_variable m_ended;
    bool m_done = false;
    bool m_fired = false;
    std::thread m_thread;
};
