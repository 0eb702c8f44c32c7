#pragma once
// A ragdoll described in plain numbers: bones with one collider each, each joined to a parent bone.
// Benchmarks build the same ragdoll through the components and straight on the physics library
// from one description, or read the description off a running rig to build its bare twin.
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// A character joint as the world builds it (see CharacterJoint.h): twist about `axis`, swing 1
// about the swing axis, swing 2 about their cross product. All limits at 170 degrees or more make
// it a plain ball joint.
struct RagdollJoint {
    Vec3 anchor{0};           // in the bone's frame, from its origin
    Vec3 connectedAnchor{0};  // in the parent's frame, from its origin
    Vec3 axis{0, 1, 0};
    Vec3 swingAxis{1, 0, 0};
    // The bone's rotation in the parent's frame when the joint was built: the joint's rest pose.
    Quat restRotation{1, 0, 0, 0};
    float lowTwistLimit = -30;  // degrees
    float highTwistLimit = 30;
    float swing1Limit = 40;
    float swing2Limit = 40;
};

struct RagdollBone {
    Vec3 position{0};  // world, at rest: the body's origin
    float radius = 0.1f;
    float height = 0.4f;  // capsule: end to end, caps included
    float mass = 1;
    int parent = -1;  // -1 for the root bone
    Quat rotation{1, 0, 0, 0};  // world, at rest
    bool sphere = false;        // otherwise a capsule along `direction` (0 = X, 1 = Y, 2 = Z)
    int direction = 1;
    Vec3 centre{0};  // the collider's centre in the body's frame, from its origin
    float drag = 0;  // velocity scaled by 1 / (1 + drag * seconds) each step
    float angularDrag = 0;
    bool useGravity = true;
    bool continuousCollision = false;
    Vec3 liftPerMass{0};  // a constant force per unit of mass along the runner's right, up and forward
    RagdollJoint joint;   // when parent >= 0
};

// A static box, such as a stretch of road surface.
struct RagdollGround {
    Vec3 centre{0};
    Quat rotation{1, 0, 0, 0};
    Vec3 size{1};  // edge lengths
};

struct RagdollLayout {
    std::vector<RagdollBone> bones;
    std::vector<RagdollGround> ground;
    Vec3 gravity{0, -9.81f, 0};
    bool bonesCollide = false;  // whether bones that share no joint touch each other
    // The one set of limits Humanoid() gives every joint, both ways.
    float twistLimit = 30;  // degrees
    float swingLimit = 40;

    // Hips, spine, head, two arms and two legs of two bones each: 11 capsule bones along Y, turning
    // about their centres, 10 joints at the bones' tops with one set of limits; no ground, no drag.
    static RagdollLayout Humanoid();
};

}  // namespace engine
