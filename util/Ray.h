#pragma once
// A half-line: an origin and a direction of unit length (the constructor normalises it).
#include "engine/core/Types.h"

namespace TolvarGames::Utilities {

struct Ray {
    Ray() = default;
    Ray(const engine::Vec3& origin, const engine::Vec3& direction);

    engine::Vec3 origin{0, 0, 0};
    engine::Vec3 direction{0, 0, 1};
};

}  // namespace TolvarGames::Utilities
