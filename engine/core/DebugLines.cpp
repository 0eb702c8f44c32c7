#include "engine/core/DebugLines.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

DebugLines::DebugLines(Engine& engine) : engine_(engine) {
    // Every line is drawn in the frame it was added in; after that it stays while its time lasts.
    engine_.AddFrameHook(FramePhase::FrameStart, [this] {
        const double now = engine_.GetTime().GameTime();
        const uint64_t frame = engine_.GetTime().FrameCount();
        std::erase_if(lines_,
                      [&](const Line& line) { return line.frame < frame && line.until <= now + 1e-9; });
    });
}

void DebugLines::Add(const Vec3& from, const Vec3& to, const Rgba& colour, float seconds) {
    const Time& time = engine_.GetTime();
    lines_.push_back({from, to, colour, time.GameTime() + std::max(0.0f, seconds), time.FrameCount()});
}

}  // namespace engine
