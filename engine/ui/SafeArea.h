#pragma once
// The part of the screen that no notch, rounded corner or system bar covers, in screen pixels
// (x, y from the bottom-left, width, height). The host reports it; until then it is the whole
// screen. Lives as Engine::Service<SafeArea>().
#include <optional>

#include "engine/core/EngineService.h"
#include "engine/core/Types.h"

namespace engine {

class Engine;

class SafeArea final : public EngineService {
public:
    explicit SafeArea(Engine& engine) : engine_(engine) {}
    Vec4 Rect() const;
    void Set(const Vec4& rect) { rect_ = rect; }
    void Reset() { rect_.reset(); }
    // A phone held upright with a notch: the top `top` and bottom `bottom` pixels are unsafe.
    void SimulateNotch(float top, float bottom);

private:
    Engine& engine_;
    std::optional<Vec4> rect_;
};

}  // namespace engine
