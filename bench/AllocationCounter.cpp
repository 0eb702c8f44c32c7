/*
 * Replaces the C allocation functions with versions that count each request and forward it to
 * glibc's own allocator. While tracing or splitting is on, Count also walks the call stack; with
 * splitting on, it compares the frames with the address ranges that SplitDriverAllocations
 * collected. The counters and switches are shared by the whole process, while the guard against
 * re-entry belongs to each thread.
 */
#include "bench/AllocationCounter.h"

#include <dlfcn.h>
#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>

extern "C" {
// These are glibc's internal names for its allocator. Calling malloc from its own replacement
// would recurse without end.
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* pointer, std::size_t size);
void __libc_free(void* pointer);
void* __libc_memalign(std::size_t alignment, std::size_t size);
}

namespace {
std::atomic<std::uint64_t> allocations{0};
std::atomic<bool> tracing{false};
std::atomic<bool> splitting{false};
std::atomic<std::uint64_t> driverAllocations{0};
// Set while Count walks or prints a stack. An allocation made by that work still adds to the
// total, but does not start another walk, which could recurse.
thread_local bool inTrace = false;

// The code ranges of the driver's libraries, found when the split is turned on (the driver is
// loaded by then: the window's context exists).
struct CodeRange {
    std::uintptr_t begin, end;
};
CodeRange driverCode[64];
int driverRanges = 0;

bool IsDriverLibrary(const char* path) {
    static const char* const kNames[] = {"libGL", "libEGL", "libgallium", "_dri.so", "libLLVM", "libglapi",
                                         "libepoxy", "libdrm", "libgbm", "libvulkan", "swrast"};
    for (const char* name : kNames)
        if (std::strstr(path, name)) return true;
    return false;
}

int AddDriverLibrary(dl_phdr_info* info, size_t, void*) {
    if (!info->dlpi_name || !IsDriverLibrary(info->dlpi_name)) return 0;
    for (int i = 0; i < info->dlpi_phnum && driverRanges < 64; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        // Return addresses lie in executable code, so the other segments are skipped.
        if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
        // p_vaddr is relative to the library's load address: loaded at 0x70000000, a segment with
        // p_vaddr 0x1000 and p_memsz 0x200 covers 0x70001000 up to, but not including, 0x70001200.
        const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr;
        driverCode[driverRanges++] = {begin, begin + segment.p_memsz};
    }
    // Zero tells dl_iterate_phdr to go on to the next library; any other value would end the walk.
    return 0;
}

bool InDriver(void* const* frames, int depth) {
    // One matching frame anywhere in the stack is enough, so an allocation the standard library
    // makes on behalf of the driver counts as the driver's.
    for (int f = 0; f < depth; ++f) {
        const auto address = reinterpret_cast<std::uintptr_t>(frames[f]);
        for (int r = 0; r < driverRanges; ++r)
            if (address >= driverCode[r].begin && address < driverCode[r].end) return true;
    }
    return false;
}

// Uses write and backtrace_symbols_fd because both put their text straight on the descriptor
// without calling malloc.
void PrintStack(void* const* frames, int depth) {
    static const char kLine[] = "---- allocation\n";
    (void)!write(2, kLine, sizeof kLine - 1);
    backtrace_symbols_fd(frames, depth, 2);
}

void Count() {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const bool split = splitting.load(std::memory_order_relaxed);
    if ((!split && !tracing.load(std::memory_order_relaxed)) || inTrace) return;
    inTrace = true;
    void* frames[48];
    const int depth = backtrace(frames, 48);
    const bool driver = split && InDriver(frames, depth);
    if (driver) driverAllocations.fetch_add(1, std::memory_order_relaxed);
    if (!driver && tracing.load(std::memory_order_relaxed)) PrintStack(frames, depth);
    inTrace = false;
}
}  // namespace

namespace bench {
std::uint64_t AllocationCount() {
    return allocations.load(std::memory_order_relaxed);
}
void TraceAllocations(bool on) {
    // Runs on the first call only, so changing the environment variable afterwards has no effect.
    static const bool wanted = [] {
        // backtrace loads its unwinder on first use, which allocates: do that now, untraced.
        void* frame[1];
        backtrace(frame, 1);
        return std::getenv("PUFFRUN_TRACE_ALLOCATIONS") != nullptr;
    }();
    tracing.store(on && wanted, std::memory_order_relaxed);
}
void SplitDriverAllocations(bool on) {
    // Repeating `true` keeps the known ranges; switching off and on again scans afresh and so
    // finds driver libraries loaded in between.
    if (on && !splitting.load()) {
        void* frame[1];
        backtrace(frame, 1);  // loads the unwinder, which allocates, before counting starts
        driverRanges = 0;
        dl_iterate_phdr(AddDriverLibrary, nullptr);
    }
    splitting.store(on, std::memory_order_relaxed);
}
std::uint64_t DriverAllocationCount() {
    return driverAllocations.load(std::memory_order_relaxed);
}
}  // namespace bench

// Every allocation of the process goes through these (operator new included: it calls malloc).
extern "C" {
void* malloc(std::size_t size) {
    Count();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) {
    Count();
    return __libc_calloc(count, size);
}
// Counts as one allocation even when the block is resized in place. As free counts nothing, the
// total is the number of requests, not the memory held.
void* realloc(void* pointer, std::size_t size) {
    Count();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) {
    __libc_free(pointer);
}
void* memalign(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
void* aligned_alloc(std::size_t alignment, std::size_t size) {
    Count();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t size) {
    Count();
    void* pointer = __libc_memalign(alignment, size);
    // posix_memalign reports failure through its return value, so the caller's pointer is left as
    // it was.
    if (!pointer) return ENOMEM;
    *out = pointer;
    return 0;
}
}
