#pragma once
// Memory for the physics library. Bullet allocates small blocks whenever two objects begin to
// touch (the collision algorithms of a new pair, the child algorithms of a compound, their
// manifold arrays) and frees them when the pair ends; a running level makes and ends pairs all the
// time as the player meets the road ahead. Every block Bullet allocates goes through one
// BulletBlockCache (installed before main runs, see BulletBlockCache.cpp): blocks are sorted into
// classes of kClassBytes, a freed block waits on its class's free list and serves the next request
// of that class, so a warm level allocates nothing from the heap. Blocks larger than the largest
// class (the pair cache's tables) go straight to the heap. Bullet's results do not depend on where
// its memory is, so the cache changes nothing it computes.
//
// Not thread-safe: the physics world lives and steps on the game's thread, and nothing else
// allocates through Bullet.
#include <array>
#include <cstddef>

namespace engine::bullet {

class BulletBlockCache {
public:
    static constexpr std::size_t kClassBytes = 32;
    static constexpr std::size_t kClassCount = 128;  // blocks up to 4 KB are kept

    // `reuse` false gives every block to the heap and takes it back at once (AddressSanitizer
    // builds, so that a block used after Bullet freed it is still caught).
    explicit BulletBlockCache(bool reuse = true) : reuse_(reuse) {}
    ~BulletBlockCache();
    BulletBlockCache(const BulletBlockCache&) = delete;
    BulletBlockCache& operator=(const BulletBlockCache&) = delete;

    void* Allocate(std::size_t size);
    void Free(void* block) noexcept;
    // Makes sure each class up to `maxSize` bytes holds at least `count` free blocks (nothing when
    // the cache does not reuse), so that the first pairs of their size find them.
    void Reserve(std::size_t maxSize, std::size_t count);

    // Blocks taken from the heap so far (kept ones and large ones), and blocks waiting for reuse.
    std::size_t HeapAllocations() const { return heapAllocations_; }
    std::size_t FreeBlocks() const;

    // The cache every Bullet allocation of the process goes through.
    static BulletBlockCache& Installed();
    // Whether Bullet allocates through Installed(). The physics world asks, which also links the
    // cache's installation into every program that has a world.
    static bool InUse();

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    static std::size_t ClassOfSize(std::size_t size) { return size == 0 ? 0 : (size - 1) / kClassBytes; }
    void* FromHeap(std::size_t cls, std::size_t size);
    bool reuse_;
    std::array<FreeBlock*, kClassCount> heads_{};
    std::size_t heapAllocations_ = 0;
};

}  // namespace engine::bullet
