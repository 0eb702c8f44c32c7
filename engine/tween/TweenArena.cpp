/*
 * Hands out blocks in sizes rounded up to 16-byte steps and keeps returned ones in per-size lists
 * until the arena goes.
 */
#include "engine/tween/TweenArena.h"

#include <new>

namespace engine {

TweenArena::~TweenArena() {
    for (auto& blocks : free_)
        for (void* block : blocks) ::operator delete(block);
}

void* TweenArena::Allocate(std::size_t bytes) {
    if (bytes == 0 || bytes > kLargest) return ::operator new(bytes);
    std::vector<void*>& blocks = free_[SizeClass(bytes)];
    // Sized for the whole class, so the block fits later requests of it: 40 bytes is class 2, 48
    // bytes.
    if (blocks.empty()) return ::operator new((SizeClass(bytes) + 1) * kGrain);
    void* block = blocks.back();
    blocks.pop_back();
    return block;
}

void TweenArena::Deallocate(void* block, std::size_t bytes) {
    if (!block) return;
    if (bytes == 0 || bytes > kLargest) {
        ::operator delete(block);
        return;
    }
    free_[SizeClass(bytes)].push_back(block);
}

}  // namespace engine
