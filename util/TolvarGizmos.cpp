/*
 * Sends debug lines to the engine's line service. DrawRay and DrawWireArc both draw through Line,
 * which checks for a running engine. DrawRay also stores its colour, even when nothing is drawn,
 * and Color reports it.
 */
#include "util/TolvarGizmos.h"

#include <cmath>

#include "engine/core/DebugLines.h"
#include "engine/core/Engine.h"
#include "engine/core/ProcessState.h"

namespace TolvarGames::Utilities {

namespace {
engine::Rgba& CurrentColor() {
    static engine::Rgba color;
    // Being a static, this registers the reset callback only once, however often the colour is
    // read.
    static const bool registered = engine::ProcessState::OnReset([] { color = engine::Rgba{}; });
    (void)registered;
    return color;
}
}  // namespace

const engine::Rgba& TolvarGizmos::Color() {
    return CurrentColor();
}

void TolvarGizmos::Line(const engine::Vec3& from, const engine::Vec3& to, const engine::Rgba& color) {
    if (!engine::Engine::HasCurrent()) return;
    engine::Engine::Current().Service<engine::DebugLines>().Add(from, to, color);
}

void TolvarGizmos::DrawRay(const engine::Vec3& position, const engine::Vec3& dir, float radius,
                           const engine::Rgba& color) {
    CurrentColor() = color;
    Line(position, position + dir * radius, color);
}

float TolvarGizmos::GetAnglesFromDir(const engine::Vec3& position, const engine::Vec3& dir) {
    const engine::Vec3 d = (position + dir) - position;
    // The factor is 180 / pi. Height is ignored and length does not matter: (1, 0, 1) gives 45.
    return std::atan2(d.z, d.x) * 57.29578f;
}

void TolvarGizmos::DrawWireArc(const engine::Vec3& position, const engine::Vec3& dir, float anglesRange,
                               float radius, float maxSteps) {
    const engine::Rgba red{1, 0, 0, 1};
    // Centres the arc on dir: along +x with a range of 90 it starts at -45.
    float angle = GetAnglesFromDir(position, dir) - anglesRange * 0.5f;
    const float step = anglesRange / maxSteps;
    engine::Vec3 previous = position;
    // Runs maxSteps + 1 times for a whole maxSteps; the first pass draws the line out from the
    // centre. A range of 90 in 4 steps visits -45, -22.5, 0, 22.5 and 45.
    for (int i = 1; static_cast<float>(i - 1) <= maxSteps; ++i) {
        const float radians = angle * 3.14159265358979f / 180.0f;
        const engine::Vec3 point(position.x + std::cos(radians) * radius, position.y,
                                 position.z + std::sin(radians) * radius);
        Line(previous, point, red);
        previous = point;
        angle += step;
    }
    Line(previous, position, red);
}

}  // namespace TolvarGames::Utilities
