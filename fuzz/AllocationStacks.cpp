// Linked into every fuzz target (not into the replays the tests run).
//
// AddressSanitizer keeps the call stack of every allocation and release, each distinct stack for good. Qt
// is built without frame pointers, so past the function that allocates, the frames it finds through Qt's
// code are stale stack words: almost every record is a stack of its own, and in the targets that build
// windows or string lists they grew the run by some 100 KB an input, on to libFuzzer's memory limit within
// minutes to an hour. Allocations and releases record the allocating or releasing function alone; a
// failing access still shows its whole stack, and ASAN_OPTIONS=malloc_context_size=30:fast_unwind_on_malloc=0
// gives the rest back for a replay.
extern "C" const char* __asan_default_options()
{
    return "malloc_context_size=2";
}
