#pragma once
// Memory set aside while a large file is read. When an allocation fails, the new handler gives the
// reserve back (so that the allocation, and the clean-up after it, succeed) and marks it spent; the
// reader then fails where its failure is answered with one line. Without it, the failure may
// surface inside a destructor of the JSON library, which allocates while it frees and cannot throw,
// and the process would abort.
#include <cstddef>
#include <new>

namespace puffrun {

class MemoryReserve {
public:
    static constexpr std::size_t kDefaultBytes = std::size_t{16} << 20;

    explicit MemoryReserve(std::size_t bytes = kDefaultBytes);
    ~MemoryReserve();
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;

    // Throws std::bad_alloc once an allocation has failed while the reserve was held; called by the
    // reader where a throw is caught.
    static void ThrowIfSpent();

private:
    static void OnAllocationFailure();

    std::new_handler previous_ = nullptr;
};

}  // namespace puffrun
