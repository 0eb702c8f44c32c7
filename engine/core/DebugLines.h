#pragma once
// Line segments for debugging drawn over the scene (gizmos). Anyone adds lines; the renderer, where
// there is one, draws them; lines whose duration has run out are dropped at the start of the next frame.
// Lives as the engine service Engine::Service<DebugLines>().
#include <cstdint>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Types.h"

namespace engine {

class Engine;

class DebugLines final : public EngineService {
public:
    struct Line {
        Vec3 from;
        Vec3 to;
        Rgba colour;
        double until;    // game time after which the line goes; a line of no duration lasts one frame
        uint64_t frame;  // the frame it was added in
    };

    explicit DebugLines(Engine& engine);
    void Add(const Vec3& from, const Vec3& to, const Rgba& colour, float seconds = 0);
    const std::vector<Line>& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    Engine& engine_;
    std::vector<Line> lines_;
};

}  // namespace engine
