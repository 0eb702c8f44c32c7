#pragma once
// Counts heap allocations made by this process. The benchmark binary replaces malloc and its
// relatives, so what the physics library, the GL driver and the standard library allocate counts
// as much as our own `new`.
//
// With PUFFRUN_TRACE_ALLOCATIONS set in the environment, every allocation made while tracing is on
// (see TraceAllocations) prints its call stack to stderr; `addr2line -f -C -e <binary>` or
// `eu-addr2line` names the frames.
#include <atomic>
#include <cstdint>

namespace bench {
std::uint64_t AllocationCount();
// Turns the stack printing on or off (it only ever prints when the variable above is set).
void TraceAllocations(bool on);
}  // namespace bench
