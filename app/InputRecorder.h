#pragma once
// Records a run for --record: hears every frame the host runs and keeps its time, the pointer events
// it dispatched (the autoplay player's too, as it goes through the same input), the pause
// notifications sent before it and the screen size when it changed. The recording is written once,
// when the run is over.
#include <optional>
#include <utility>

#include "app/Recording.h"
#include "engine/core/Engine.h"
#include "engine/host/FrameFeed.h"

namespace puffrun {

class InputRecorder : public engine::FrameObserver {
public:
    // `recording` holds the build, content, options and starting data; frames are added to it.
    InputRecorder(engine::Engine& engine, Recording recording);

    void PauseSent(bool paused) override;
    void FrameRan(const engine::FrameTime& time) override;

    const Recording& GetRecording() const { return recording_; }

private:
    engine::Engine& engine_;
    Recording recording_;
    std::vector<bool> pendingPauses_;
    std::optional<std::pair<int, int>> screen_;
};

}  // namespace puffrun
