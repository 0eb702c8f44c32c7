#include "engine/physics/BulletBlockCache.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstdlib>
#include <new>
#include <utility>

namespace engine::bullet {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseBlocks = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseBlocks = false;
#else
constexpr bool kReuseBlocks = true;
#endif
#else
constexpr bool kReuseBlocks = true;
#endif

// Each block starts with its class (kClassCount for a large one), padded so that what Bullet gets
// keeps malloc's alignment; Bullet aligns its objects inside the block itself.
constexpr std::size_t kHeaderBytes = alignof(std::max_align_t);
static_assert(kHeaderBytes >= sizeof(std::size_t));

std::size_t& ClassOf(void* raw) {
    return *static_cast<std::size_t*>(raw);
}

// The heap block that holds what Bullet was given.
void* RawOf(void* block) {
    return static_cast<char*>(block) - kHeaderBytes;
}

}  // namespace

BulletBlockCache::~BulletBlockCache() {
    for (FreeBlock*& head : heads_)
        while (head) std::free(RawOf(std::exchange(head, head->next)));
}

void* BulletBlockCache::Allocate(std::size_t size) {
    const std::size_t cls = ClassOfSize(size);
    if (cls < kClassCount && reuse_ && heads_[cls]) {
        FreeBlock* block = heads_[cls];
        heads_[cls] = block->next;
        return block;
    }
    return FromHeap(cls, size);
}

void* BulletBlockCache::FromHeap(std::size_t cls, std::size_t size) {
    const bool kept = cls < kClassCount;
    void* raw = std::malloc(kHeaderBytes + (kept ? (cls + 1) * kClassBytes : size));
    if (!raw) return nullptr;  // Bullet checks
    ++heapAllocations_;
    ClassOf(raw) = kept ? cls : kClassCount;
    return static_cast<char*>(raw) + kHeaderBytes;
}

void BulletBlockCache::Reserve(std::size_t maxSize, std::size_t count) {
    if (!reuse_) return;
    for (std::size_t cls = 0; cls <= ClassOfSize(maxSize) && cls < kClassCount; ++cls) {
        std::size_t free = 0;
        for (const FreeBlock* block = heads_[cls]; block; block = block->next) ++free;
        for (; free < count; ++free)
            if (void* block = FromHeap(cls, 0)) heads_[cls] = new (block) FreeBlock{heads_[cls]};
    }
}

void BulletBlockCache::Free(void* block) noexcept {
    if (!block) return;
    void* raw = RawOf(block);
    const std::size_t cls = ClassOf(raw);
    if (cls >= kClassCount || !reuse_) {
        std::free(raw);
        return;
    }
    heads_[cls] = new (block) FreeBlock{heads_[cls]};
}

std::size_t BulletBlockCache::FreeBlocks() const {
    std::size_t count = 0;
    for (const FreeBlock* head : heads_)
        for (; head; head = head->next) ++count;
    return count;
}

BulletBlockCache& BulletBlockCache::Installed() {
    // Never destroyed: Bullet objects owned by static engines are freed after static destructors
    // have begun, and must still find the cache.
    static BulletBlockCache* const cache = new BulletBlockCache(kReuseBlocks);
    return *cache;
}

namespace {
void* AllocateForBullet(std::size_t size) {
    return BulletBlockCache::Installed().Allocate(size);
}
void FreeForBullet(void* block) {
    BulletBlockCache::Installed().Free(block);
}
// Installed while the program starts, before anything can allocate through Bullet: a block must
// be freed by the allocator that made it.
const bool installed = [] {
    btAlignedAllocSetCustom(AllocateForBullet, FreeForBullet);
    return true;
}();
}  // namespace

bool BulletBlockCache::InUse() {
    return installed;
}

}  // namespace engine::bullet
