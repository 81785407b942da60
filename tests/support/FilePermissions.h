#pragma once
// Makes file permissions bind the calling thread even when the tests run as root (as CI does): while an
// object lives, the thread's effective capabilities lack the ones that let root ignore file modes. Linux
// keeps capabilities per thread, and they stay permitted, so they come back when the object goes.

class ScopedFileModesBindRoot {
public:
    ScopedFileModesBindRoot();
    ~ScopedFileModesBindRoot();

    ScopedFileModesBindRoot(const ScopedFileModesBindRoot&) = delete;
    ScopedFileModesBindRoot& operator=(const ScopedFileModesBindRoot&) = delete;

    // False when the capabilities could not be changed (the modes then bind only non-root users).
    bool Active() const { return m_active; }

private:
    bool m_active = false;
    unsigned m_savedEffective[2] = {0, 0};
};
