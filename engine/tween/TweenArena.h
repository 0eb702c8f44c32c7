#pragma once
// Memory for tweens and sequences, reused: a finished tween's block goes back to a free list of its
// size and the next tween of that size takes it, so making tweens allocates nothing once as many
// have run at once as ever will. The allocators share the arena, so a block let go after the tween
// engine has gone (a handle outliving it) still has somewhere to go. One thread only, as tweens are.
#include <cstddef>
#include <memory>
#include <vector>

namespace engine {

class TweenArena {
public:
    TweenArena() = default;
    TweenArena(const TweenArena&) = delete;
    TweenArena& operator=(const TweenArena&) = delete;
    ~TweenArena();

    void* Allocate(std::size_t bytes);
    void Deallocate(void* block, std::size_t bytes);

private:
    static constexpr std::size_t kGrain = 16;
    static constexpr std::size_t kLargest = 1024;  // larger blocks come and go from the heap
    static std::size_t SizeClass(std::size_t bytes) { return (bytes + kGrain - 1) / kGrain - 1; }

    std::vector<void*> free_[kLargest / kGrain];
};

// A standard allocator over a shared arena, for std::allocate_shared.
template <class T>
class TweenAllocator {
public:
    using value_type = T;

    explicit TweenAllocator(std::shared_ptr<TweenArena> arena) : arena_(std::move(arena)) {}
    template <class U>
    TweenAllocator(const TweenAllocator<U>& other) : arena_(other.arena_) {}

    T* allocate(std::size_t count) { return static_cast<T*>(arena_->Allocate(count * sizeof(T))); }
    void deallocate(T* block, std::size_t count) { arena_->Deallocate(block, count * sizeof(T)); }

    template <class U>
    bool operator==(const TweenAllocator<U>& other) const {
        return arena_ == other.arena_;
    }

private:
    template <class U>
    friend class TweenAllocator;
    std::shared_ptr<TweenArena> arena_;
};

}  // namespace engine
