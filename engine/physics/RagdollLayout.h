#pragma once
// A ragdoll described in plain numbers: capsule bones along Y, each joined at its top to a parent
// bone. Benchmarks build the same ragdoll through the components and straight on the physics
// library from one description.
#include <vector>

#include "engine/core/Types.h"

namespace engine {

struct RagdollBone {
    Vec3 position;  // world, at rest
    float radius;
    float height;  // end to end
    float mass;
    int parent;  // -1 for the root bone
};

struct RagdollLayout {
    std::vector<RagdollBone> bones;
    float twistLimit = 30;  // degrees, both ways
    float swingLimit = 40;

    // Hips, spine, head, two arms and two legs of two bones each: 11 bones, 10 joints.
    static RagdollLayout Humanoid();
};

}  // namespace engine
