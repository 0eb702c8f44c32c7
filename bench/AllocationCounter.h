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

// Tells the GL driver's allocations from the rest: while on, every allocation walks its call stack,
// and one with a frame in the driver's libraries (libGL*, libEGL, libgallium, the DRI drivers, LLVM,
// epoxy, libdrm, libgbm; its rasteriser threads start there too) counts as the driver's. The walk costs a
// few microseconds, so turn it on for a counting pass, not while timing. Tracing then prints only
// the stacks of allocations that are not the driver's.
void SplitDriverAllocations(bool on);
std::uint64_t DriverAllocationCount();
}  // namespace bench
