#pragma once

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace kestrova {

// While one exists, the leak checker ignores new allocations: SDL and the GL driver keep some
// for the life of the process on purpose, and they are not ours to free.
class DriverAllocations {
public:
    // User-provided so that a scope object counts as used in builds without the leak checker.
    DriverAllocations() {}  // NOLINT(modernize-use-equals-default)
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;

private:
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler disabler_;
#endif
};

}  // namespace kestrova
