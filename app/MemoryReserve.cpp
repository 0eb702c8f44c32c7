#include "app/MemoryReserve.h"

#include <atomic>
#include <cstdlib>

namespace puffrun {

namespace {
std::atomic<void*> reserve{nullptr};
std::atomic<bool> spent{false};
}  // namespace

MemoryReserve::MemoryReserve(std::size_t bytes) {
    spent = false;
    reserve = std::malloc(bytes);
    previous_ = std::set_new_handler(&MemoryReserve::OnAllocationFailure);
}

MemoryReserve::~MemoryReserve() {
    std::set_new_handler(previous_);
    std::free(reserve.exchange(nullptr));
    spent = false;
}

void MemoryReserve::ThrowIfSpent() {
    if (spent) throw std::bad_alloc();
}

void MemoryReserve::OnAllocationFailure() {
    void* given = reserve.exchange(nullptr);
    if (!given) throw std::bad_alloc();  // nothing left to give: the allocation fails as usual
    spent = true;
    std::free(given);  // the failed allocation is tried again
}

}  // namespace puffrun
