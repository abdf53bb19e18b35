#pragma once

// What the benchmarks ask of the heap they run on: jemalloc in release builds (kestrova_heap in
// cmake/Targets.cmake), the C library's heap in a build that leaves jemalloc out.

#include <malloc.h>

#include <cstddef>
#include <cstdint>

#ifdef KESTROVA_JEMALLOC
// jemalloc's control call, declared here rather than through its header, which redeclares the C
// library's allocation functions.
extern "C" int mallctl(const char* name, void* oldValue, size_t* oldLength, void* newValue, size_t newLength);
#endif

namespace kestrova::bench {

// Hands the memory the heap keeps from freed blocks back to the system.
inline void ReleaseFreedMemory() {
#ifdef KESTROVA_JEMALLOC
    // Every arena at once (MALLCTL_ARENAS_ALL).
    mallctl("arena.4096.purge", nullptr, nullptr, nullptr, 0);
#else
    malloc_trim(0);
#endif
}

// Bytes the program holds through malloc: unlike RSS, without the heap's own slack.
inline size_t HeapInUse() {
#ifdef KESTROVA_JEMALLOC
    // Writing the epoch brings jemalloc's statistics up to date.
    uint64_t epoch = 1;
    size_t length = sizeof(epoch);
    mallctl("epoch", &epoch, &length, &epoch, length);
    size_t allocated = 0;
    length = sizeof(allocated);
    return mallctl("stats.allocated", &allocated, &length, nullptr, 0) == 0 ? allocated : 0;
#else
    return mallinfo2().uordblks;
#endif
}

}  // namespace kestrova::bench
