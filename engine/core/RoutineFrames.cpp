#include "engine/core/RoutineFrames.h"

#include <algorithm>
#include <array>
#include <new>

namespace engine::detail {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuseFrames = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuseFrames = false;
#else
constexpr bool kReuseFrames = true;
#endif
#else
constexpr bool kReuseFrames = true;
#endif

constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 32;       // frames up to 2 KB are kept
constexpr std::size_t kKeptPerClass = 256;    // beyond that a peak's frames go back to the heap

struct FreeFrame {
    FreeFrame* next;
};

// Set once a thread's cache is gone: frames freed later in that thread's exit (a static engine
// destroyed after it) go straight to the heap.
thread_local bool cacheGone = false;

// One cache per thread: routines run on the game's thread, but tests and tools may run engines
// on others.
class FrameCache {
public:
    ~FrameCache() {
        cacheGone = true;
        for (FreeFrame*& head : heads_) {
            while (head) {
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    void* Take(std::size_t cls) {
        FreeFrame* head = heads_[cls];
        if (!head) return ::operator new((cls + 1) * kClassBytes);
        heads_[cls] = head->next;
        --counts_[cls];
        return head;
    }

    // Tops the class up to `count` free frames; the cap on kept frames still holds.
    void Fill(std::size_t cls, std::size_t count) {
        count = std::min(count, kKeptPerClass);
        while (counts_[cls] < count) {
            heads_[cls] = new (::operator new((cls + 1) * kClassBytes)) FreeFrame{heads_[cls]};
            ++counts_[cls];
        }
    }

    void Give(void* frame, std::size_t cls) noexcept {
        if (counts_[cls] >= kKeptPerClass) {
            ::operator delete(frame);
            return;
        }
        heads_[cls] = new (frame) FreeFrame{heads_[cls]};
        ++counts_[cls];
    }

private:
    std::array<FreeFrame*, kClassCount> heads_{};
    std::array<std::size_t, kClassCount> counts_{};
};

FrameCache& Cache() {
    thread_local FrameCache cache;
    return cache;
}

// The class of a frame of `size` bytes, or kClassCount for one too large to keep.
std::size_t ClassOf(std::size_t size) {
    const std::size_t cls = (size + kClassBytes - 1) / kClassBytes;
    return cls == 0 ? 0 : cls - 1;
}

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t cls = ClassOf(size);
    if (!kReuseFrames || cls >= kClassCount) return ::operator new(size);
    // Always the whole class, so that any thread's cache may keep the frame once it is freed.
    if (cacheGone) return ::operator new((cls + 1) * kClassBytes);
    return Cache().Take(cls);
}

void ReserveRoutineFrames(std::size_t maxSize, std::size_t count) {
    if (!kReuseFrames || cacheGone) return;
    const std::size_t classes = std::min(ClassOf(maxSize) + 1, kClassCount);
    for (std::size_t cls = 0; cls < classes; ++cls) Cache().Fill(cls, count);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t cls = ClassOf(size);
    if (!kReuseFrames || cls >= kClassCount || cacheGone) {
        ::operator delete(frame);
        return;
    }
    Cache().Give(frame, cls);
}

}  // namespace engine::detail
