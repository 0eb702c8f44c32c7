#pragma once
// Plays a recording back for --replay, in place of the host's clock and live input: before each
// frame it sets the recorded screen size (when it changed), sends the recorded pause notifications,
// queues the frame's pointer events and hands the host the recorded frame time. The run ends with
// the last recorded frame.
#include <cstddef>
#include <vector>

#include "app/Recording.h"
#include "engine/core/Engine.h"
#include "engine/host/FrameFeed.h"

namespace puffrun {

class InputReplay : public engine::FrameFeed {
public:
    InputReplay(engine::Engine& engine, const Recording& recording);

    bool NextFrame(engine::FrameTime& time) override;

    // The pause notifications sent for a frame's recorded ones: the same end with at most one
    // pause, so that a frame of many pauses writes the saved data once rather than once each.
    static std::vector<bool> PausesToSend(const std::vector<bool>& recorded);

    // Frames fed so far.
    size_t FramesPlayed() const { return next_; }

private:
    engine::Engine& engine_;
    const Recording& recording_;
    size_t next_ = 0;
};

}  // namespace puffrun
