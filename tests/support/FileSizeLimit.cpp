/*
 * Lowers RLIMIT_FSIZE's soft limit and ignores SIGXFSZ for a scope, then restores both saved
 * values.
 */
#include "FileSizeLimit.h"

ScopedFileSizeLimit::ScopedFileSizeLimit(int64_t bytes)
{
    if (::getrlimit(RLIMIT_FSIZE, &m_saved) != 0)
        return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    // The signal is ignored before the limit drops, so crossing it cannot kill the process.
    if (::sigaction(SIGXFSZ, &ignore, &m_savedSignal) != 0)
        return;
    struct rlimit limit = m_saved;
    limit.rlim_cur = static_cast<rlim_t>(bytes);
    m_active = ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    if (!m_active)
        ::sigaction(SIGXFSZ, &m_savedSignal, nullptr);
}

ScopedFileSizeLimit::~ScopedFileSizeLimit()
{
    if (!m_active)
        return;
    ::setrlimit(RLIMIT_FSIZE, &m_saved);
    ::sigaction(SIGXFSZ, &m_savedSignal, nullptr);
}
