// jemalloc's settings, read when the process starts. Linked into the game and its benchmarks
// together with jemalloc (cmake/Targets.cmake), never into sanitizer builds, whose own heap
// checks every allocation. Its size classes keep objects of one kind together, so a crowd's
// transforms and same-type components sit side by side, and transparent huge pages spare the TLB
// the misses of a frame that reads every soldier's objects.
extern "C" {
// The name and type are jemalloc's.
const char* malloc_conf = "thp:always,metadata_thp:always";
}
