/*
 * Drops or zeroes one component of a vector and returns the result as a new value, leaving the
 * argument unchanged.
 */
#pragma once
#include "engine/core/Types.h"

namespace TolvarGames::Utilities {

class Vector3Extentions {
public:
    static engine::Vec2 GetVector2AsXY(const engine::Vec3& v) { return {v.x, v.y}; }
    // The z component becomes y of the result: (1, 2, 3) gives (1, 3).
    static engine::Vec2 GetVector2AsXZ(const engine::Vec3& v) { return {v.x, v.z}; }
    static engine::Vec3 ZeroX(const engine::Vec3& v) { return {0, v.y, v.z}; }
    static engine::Vec3 ZeroY(const engine::Vec3& v) { return {v.x, 0, v.z}; }
    static engine::Vec3 ZeroZ(const engine::Vec3& v) { return {v.x, v.y, 0}; }
};

}  // namespace TolvarGames::Utilities
