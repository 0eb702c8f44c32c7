/*
 * Runs engine frames back to back at a fixed step, without waiting for a clock, so a run goes as
 * fast as the machine allows. Step and Run both go through RunFrame, which tells the observer once
 * the frame is over, but only Run asks the feed.
 */
#include "engine/host/HeadlessHost.h"

#include <chrono>

namespace engine {

HeadlessHost::HeadlessHost(Engine& engine, double frameSeconds)
    : engine_(engine), frameSeconds_(frameSeconds) {}

void HeadlessHost::Step() {
    RunFrame({frameSeconds_, frameSeconds_});
}

void HeadlessHost::RunFrame(const FrameTime& time) {
    engine_.RunFrame(time.seconds, time.realSeconds);
    if (observer_) observer_->FrameRan(time);
}

void HeadlessHost::Step(uint64_t frames) {
    for (uint64_t i = 0; i < frames; ++i) Step();
}

RunStats HeadlessHost::Run(const RunLimits& limits, const volatile bool* stop) {
    const auto start = std::chrono::steady_clock::now();
    const Time& time = engine_.GetTime();
    const uint64_t firstFrame = time.FrameCount();
    const uint64_t firstStep = time.PhysicsStepCount();
    const double firstSecond = time.GameTime();
    const double firstReal = time.RealTime();
    // Tested before each frame, so a frame limit of 0 runs none. The 1e-9 absorbs rounding: sixty
    // steps of 1/60 may add up to just under 1, which would otherwise cost a 61st frame.
    auto done = [&] {
        if (stop && *stop) return true;
        if (engine_.GetApplication().QuitRequested()) return true;
        if (limits.frames && time.FrameCount() - firstFrame >= *limits.frames) return true;
        // Real time, not scaled game time: a slowed-down game still ends after the given seconds.
        if (limits.seconds && time.RealTime() - firstReal + 1e-9 >= *limits.seconds) return true;
        return false;
    };
    while (!done()) {
        FrameTime next{frameSeconds_, frameSeconds_};
        // The fixed time stands unless the feed overwrites it.
        if (feed_ && !feed_->NextFrame(next)) break;
        RunFrame(next);
    }
    RunStats stats;
    stats.frames = time.FrameCount() - firstFrame;
    stats.physicsSteps = time.PhysicsStepCount() - firstStep;
    stats.gameSeconds = time.GameTime() - firstSecond;
    stats.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return stats;
}

void HeadlessHost::End() {
    engine_.SendApplicationPause(true);
    engine_.Shutdown();
}

}  // namespace engine
