#pragma once
// What a host hands the engine each frame, open to the outside: a feed can stand in for the host's
// clock and live pointer input (a recorded run played back), and an observer hears each frame as
// it was run (to record it). Both hosts take them.
#include <vector>

namespace engine {

// The two times Engine::RunFrame takes for one frame.
struct FrameTime {
    double seconds = 0;
    double realSeconds = 0;
};

class FrameFeed {
public:
    virtual ~FrameFeed() = default;
    // Called before each frame, in place of the host's clock and pointer input: queues the frame's
    // pointer events and whatever else the frame needs, and gives its time. False when there is no
    // frame left, which ends the run.
    virtual bool NextFrame(FrameTime& time) = 0;
};

class FrameObserver {
public:
    virtual ~FrameObserver() = default;
    // The host sent the pause notification (true) or cleared it (false) ahead of the next frame.
    virtual void PauseSent(bool paused) = 0;
    // A frame ran with this time; the pointer events it dispatched are the input's FrameEvents().
    virtual void FrameRan(const FrameTime& time) = 0;
};

}  // namespace engine
