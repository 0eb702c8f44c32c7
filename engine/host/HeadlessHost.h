#pragma once
// Runs the engine without a window or audio device, one fixed frame time after another, so that
// tests and autoplay runs are deterministic. Ends a run as a phone ends an app: the pause
// notification first, then quit.
#include <cstdint>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/host/FrameFeed.h"

namespace engine {

struct RunLimits {
    std::optional<uint64_t> frames;
    std::optional<double> seconds;  // game time
};

struct RunStats {
    uint64_t frames = 0;
    uint64_t physicsSteps = 0;
    double gameSeconds = 0;
    double wallSeconds = 0;
};

class HeadlessHost {
public:
    explicit HeadlessHost(Engine& engine, double frameSeconds = 1.0 / 60.0);

    double FrameSeconds() const { return frameSeconds_; }
    void Step();
    void Step(uint64_t frames);
    // Runs frames until a limit is reached, the game asks to quit, or `stop` (if given) turns true.
    RunStats Run(const RunLimits& limits, const volatile bool* stop = nullptr);
    // Pause notification (as the system sends an app to the background), then shut-down.
    void End();

    // With a feed, Run takes each frame's time and input from it (not the fixed frame time) and
    // ends when it has no frame left. The observer hears every frame run. Either may be null.
    void SetFrameFeed(FrameFeed* feed) { feed_ = feed; }
    void SetFrameObserver(FrameObserver* observer) { observer_ = observer; }

private:
    void RunFrame(const FrameTime& time);

    Engine& engine_;
    double frameSeconds_;
    FrameFeed* feed_ = nullptr;
    FrameObserver* observer_ = nullptr;
};

}  // namespace engine
