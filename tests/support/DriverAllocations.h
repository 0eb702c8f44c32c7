#pragma once
// Tests that draw with the real GL driver hold one of these while the GL host runs. Mesa's driver
// keeps a few allocations until the process ends and unloads its modules first, so the leak checker
// cannot tell them from ours; allocations made while one is held are not counted. Memory errors are
// still caught.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace testsupport {

#if defined(__SANITIZE_ADDRESS__)
struct DriverAllocations {
    DriverAllocations() { __lsan_disable(); }
    ~DriverAllocations() { __lsan_enable(); }
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};
#else
struct DriverAllocations {
    DriverAllocations() {}  // a user-provided constructor, so an unused instance draws no warning
};
#endif

}  // namespace testsupport
