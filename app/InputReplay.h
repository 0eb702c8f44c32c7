#pragma once
// Plays a recording back for --replay, in place of the host's clock and live input: before each
// frame it sets the recorded screen size (when it changed), sends the recorded pause notifications,
// queues the frame's pointer events and hands the host the recorded frame time. The run ends with
// the last recorded frame.
#include <cstddef>

#include "app/Recording.h"
#include "engine/core/Engine.h"
#include "engine/host/FrameFeed.h"

namespace puffrun {

class InputReplay : public engine::FrameFeed {
public:
    InputReplay(engine::Engine& engine, const Recording& recording);

    bool NextFrame(engine::FrameTime& time) override;

    // Frames fed so far.
    size_t FramesPlayed() const { return next_; }

private:
    engine::Engine& engine_;
    const Recording& recording_;
    size_t next_ = 0;
};

}  // namespace puffrun
