#pragma once
// What bodies, colliders and joints are inside the physics library. Only the .cpp files of this
// folder use these; the library's classes are merely declared here.
#include <memory>

#include "engine/core/Types.h"

class btRigidBody;
class btCompoundShape;
class btCollisionShape;
class btCollisionObject;
class btTypedConstraint;

namespace engine {

struct NativeBody {
    NativeBody();
    ~NativeBody();
    std::unique_ptr<btCollisionShape> empty;  // the shape while the body has no collider
    std::unique_ptr<btCompoundShape> compound;
    std::unique_ptr<btRigidBody> body;
    bool shapeDirty = true;  // the compound must be rebuilt from the colliders
    bool massDirty = true;   // mass or inertia must be recomputed
};

struct NativeCollider {
    NativeCollider();
    ~NativeCollider();
    std::unique_ptr<btCollisionShape> shape;
    // Static colliders and triggers stand alone; colliders of a body are children of its compound.
    std::unique_ptr<btCollisionObject> object;
    bool inWorld = false;
    Vec3 syncedPosition{0};
    Quat syncedRotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
};

class Collider;
// Puts a stand-alone collider's object (a static collider's or a trigger's) where its transform
// is, its centre scaled with it, and remembers that pose.
void PlaceObject(const Collider& collider, NativeCollider& native);
// As PlaceObject, when the transform has moved since the pose it remembers; whether it had.
bool FollowTransform(const Collider& collider, NativeCollider& native);

struct NativeJoint {
    NativeJoint();
    ~NativeJoint();
    std::unique_ptr<btTypedConstraint> constraint;
    // The joint frames fixed when the joint was built, in each body's space: they define the rest
    // pose, so a constraint made anew later uses the same ones.
    Vec3 pivotA{0}, pivotB{0};
    Quat basisA{1, 0, 0, 0}, basisB{1, 0, 0, 0};
    bool connectedToWorld = false;
    bool free = false;  // all limits loose: a plain ball joint
};

}  // namespace engine
