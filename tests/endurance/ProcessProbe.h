#pragma once
// What the campaign watches of its own process: resident memory (once the allocator has returned what
// it holds freed), open file descriptors and threads.

#include <cstdint>

struct ProcessProbe {
    int64_t residentBytes = 0;
    int descriptors = 0;
    // Threads the program started, apart from Qt's pooled ones.
    int threads = 0;
    // Qt's pooled threads (drawing large fills, say): a pool starts them as its work overlaps and lets
    // them go when idle, never more than its maximum, so how many there are says nothing of a leak.
    int pooledThreads = 0;
};

ProcessProbe ProbeProcess();

// The most pooled threads Qt keeps: its global pool and its drawing pool, each at most one per core.
int MaxPooledThreads();
