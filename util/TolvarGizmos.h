#pragma once
// Debug drawing in the horizontal plane. Lines go to the engine's debug lines (drawn by the renderer
// where there is one); without a running engine the calls draw nothing.
#include "engine/core/Types.h"

namespace TolvarGames::Utilities {

class TolvarGizmos {
public:
    // Sets the drawing colour and draws position -> position + dir * radius.
    static void DrawRay(const engine::Vec3& position, const engine::Vec3& dir, float radius,
                        const engine::Rgba& color);
    // Angle of dir in the horizontal plane in degrees, from +x towards +z.
    static float GetAnglesFromDir(const engine::Vec3& position, const engine::Vec3& dir);
    // A fan outline through position, always in red: the line out, maxSteps arc segments, the line
    // back.
    static void DrawWireArc(const engine::Vec3& position, const engine::Vec3& dir, float anglesRange,
                            float radius, float maxSteps);

    // The colour the next DrawRay-style line takes (DrawWireArc ignores it).
    static const engine::Rgba& Color();

private:
    static void Line(const engine::Vec3& from, const engine::Vec3& to, const engine::Rgba& color);
};

}  // namespace TolvarGames::Utilities
