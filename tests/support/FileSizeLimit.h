#pragma once
// A full disk as a test can make one without root: while an object lives, no file of the process may grow
// beyond `bytes` (the file size limit). A write that crosses it is cut short at the limit and the next one
// fails with the system's reason, as on a disk that fills up; the signal the kernel sends with that
// failure is ignored meanwhile. The limit and the signal's handling come back when the object goes.

#include <csignal>
#include <cstdint>

#include <sys/resource.h>

class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(int64_t bytes);
    ~ScopedFileSizeLimit();

    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

    // False when the limit could not be set.
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    struct rlimit m_saved {};
    struct sigaction m_savedSignal {};
};
