#pragma once
#include <algorithm>

#include "engine/core/Types.h"

namespace TolvarGames::Utilities {

class Vector2Extentions {
public:
    static engine::Vec3 GetVector3AsXY(const engine::Vec2& v) { return {v.x, v.y, 0}; }
    static engine::Vec3 GetVector3AsXZ(const engine::Vec2& v) { return {v.x, 0, v.y}; }
    static float GetMin(const engine::Vec2& v) { return std::min(v.x, v.y); }
    static float GetMax(const engine::Vec2& v) { return std::max(v.x, v.y); }
    // Both ends included, whichever of x and y is the larger.
    static bool IsInBetween(const engine::Vec2& v, float value) {
        return GetMin(v) <= value && value <= GetMax(v);
    }
};

}  // namespace TolvarGames::Utilities
