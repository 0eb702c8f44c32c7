#pragma once
// Pointer input (mouse or finger) as the host delivers it. The host queues events at any time; at
// the start of a frame they become that frame's events, which the UI event system dispatches.
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind = Kind::Down;
    int pointerId = 0;
    Vec2 position{0, 0};  // screen pixels, origin bottom-left, y up
};

class Input {
public:
    void Queue(const PointerEvent& event) { queued_.push_back(event); }
    // Frame loop: the queued events become this frame's events.
    void BeginFrame() {
        frameEvents_.swap(queued_);
        queued_.clear();
    }
    const std::vector<PointerEvent>& FrameEvents() const { return frameEvents_; }

private:
    std::vector<PointerEvent> queued_;
    std::vector<PointerEvent> frameEvents_;
};

}  // namespace engine
