/*
 * Checks when a cache of memory blocks reuses a freed block and when it goes to the heap. Sizes
 * fall into classes of kClassBytes each, and a freed block waits for a request of its own class.
 * The tests follow this through two counters, HeapAllocations for blocks fetched from the heap and
 * FreeBlocks for those waiting. Most use a cache of their own; the last one watches the installed
 * cache that the physics library allocates from.
 */
#include "engine/physics/BulletBlockCache.h"

#include <gtest/gtest.h>

#include "tests/engine/physics/PhysicsFixture.h"

namespace {

using engine::bullet::BulletBlockCache;
// The largest size that still has a class; one byte more goes straight to the heap.
constexpr std::size_t kLargest = BulletBlockCache::kClassBytes * BulletBlockCache::kClassCount;

TEST(BulletBlockCache, AFreedBlockServesTheNextRequestOfItsClassOnly) {
    BulletBlockCache cache;
    void* small = cache.Allocate(40);
    void* other = cache.Allocate(200);
    EXPECT_EQ(cache.HeapAllocations(), 2u);
    cache.Free(small);
    cache.Free(other);
    EXPECT_EQ(cache.FreeBlocks(), 2u);
    struct Case {
        std::size_t size;
        void* expected;
    };
    // 33..64 bytes share the small block's class; 200 the other's; 100 has no free block.
    for (const Case& c : {Case{64, small}, Case{193, other}, Case{100, nullptr}}) {
        void* block = cache.Allocate(c.size);
        if (c.expected) {
            EXPECT_EQ(block, c.expected) << c.size;
        } else {
            EXPECT_TRUE(block != small && block != other) << c.size;
        }
        static_cast<char*>(block)[c.size - 1] = 1;  // the whole request is usable
        cache.Free(block);
    }
    // One each for 40, 200 and 100 bytes; the requests for 64 and 193 reused blocks.
    EXPECT_EQ(cache.HeapAllocations(), 3u);
}

TEST(BulletBlockCache, LargeBlocksAndAnUnreusingCacheGoToTheHeapEveryTime) {
    struct Case {
        bool reuse;
        std::size_t size;
    };
    for (const Case& c : {Case{true, kLargest + 1}, Case{true, 1 << 20}, Case{false, 48}}) {
        BulletBlockCache cache(c.reuse);
        for (int i = 0; i < 3; ++i) {
            void* block = cache.Allocate(c.size);
            static_cast<char*>(block)[c.size - 1] = 1;
            cache.Free(block);
        }
        EXPECT_EQ(cache.HeapAllocations(), 3u) << c.size;
        EXPECT_EQ(cache.FreeBlocks(), 0u) << c.size;
    }
}

TEST(BulletBlockCache, ReservedBlocksServeRequestsWithoutTheHeap) {
    struct Case {
        bool reuse;
        std::size_t freeAfter;
        // With reuse, 4 reserved blocks plus 1 for the third request make 5. Without it, Reserve
        // adds nothing and each of the 3 requests counts.
        std::size_t heapAfterTakingThree;
    };
    // Two classes of two blocks each; taking three of the first class reaches the heap once.
    for (const Case& c : {Case{true, 4, 5}, Case{false, 0, 3}}) {
        BulletBlockCache cache(c.reuse);
        cache.Reserve(2 * BulletBlockCache::kClassBytes, 2);
        cache.Reserve(2 * BulletBlockCache::kClassBytes, 2);  // tops up: already there
        EXPECT_EQ(cache.FreeBlocks(), c.freeAfter) << c.reuse;
        void* blocks[3];
        // All three are held at once, so the third cannot reuse an earlier one.
        for (void*& block : blocks) block = cache.Allocate(BulletBlockCache::kClassBytes);
        EXPECT_EQ(cache.HeapAllocations(), c.heapAfterTakingThree) << c.reuse;
        for (void* block : blocks) cache.Free(block);
    }
}

class BulletBlockCacheInWorld : public physicstest::PhysicsTest {};

TEST_F(BulletBlockCacheInWorld, ThePhysicsLibraryAllocatesThroughTheCache) {
    ASSERT_TRUE(BulletBlockCache::InUse());
    // The installed cache outlives a single test, so only the growth of its count matters.
    const std::size_t before = BulletBlockCache::Installed().HeapAllocations();
    Ball("Ball", engine::Vec3(0, 1, 0));
    Box("Floor", engine::Vec3(0, 0, 0), engine::Vec3(10, 1, 10));
    PhysicsStep(5);
    EXPECT_GT(BulletBlockCache::Installed().HeapAllocations(), before);
}

}  // namespace
