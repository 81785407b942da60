#pragma once
// What the campaign watches of its own process: resident memory (once the allocator has returned what
// it holds freed), open file descriptors and threads.

#include <cstdint>

struct ProcessProbe {
    int64_t residentBytes = 0;
    int descriptors = 0;
    int threads = 0;
};

ProcessProbe ProbeProcess();
