#pragma once
#include "engine/core/Types.h"
namespace engine {
// What a collider's shape is, in the collider's own (unscaled) space around its centre.
struct ColliderShape {
    enum class Kind { Sphere, Capsule, Box };
    Kind kind = Kind::Sphere;
    float radius = 0.5f;
    float height = 2;    // capsule: end to end, caps included
    int direction = 1;   // capsule: 0 = X, 1 = Y, 2 = Z
    Vec3 size{1, 1, 1};  // box
};
}  // namespace engine
