// PhysicsWorld: joints built into constraints between their bodies once both are in place, made
// anew when a body changes, and their limits applied.
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletMath.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/NativeHandles.h"
#include "engine/physics/NativeWorld.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

namespace {

using bullet::FromBt;
using bullet::Pose;
using bullet::ToBt;

}  // namespace

// Runs after the topology has settled, so the bodies have their shapes. A joint that still lacks a
// body keeps needsRebuild_ and is tried again every step. BuildJoint applies the limits itself and
// clears limitsDirty_, so the second test acts only on joints built earlier whose limits changed
// since.
void PhysicsWorld::SettleJoints() {
    for (CharacterJoint* joint : joints_) {
        if (joint->needsRebuild_) BuildJoint(*joint);
        if (joint->native_ && joint->limitsDirty_) ApplyJointLimits(*joint);
    }
}

namespace {
constexpr float kFreeLimit = 170;  // degrees; limits at or above it leave that motion free

// One tighter limit is enough to return false: -180, 180, 180 and 180 are loose, but a swing 1 of
// 169 makes the joint a cone-twist constraint instead of a plain point-to-point one.
bool AllLimitsLoose(const SoftJointLimit& low, const SoftJointLimit& high, const SoftJointLimit& swing1,
                    const SoftJointLimit& swing2) {
    return low.limit <= -kFreeLimit && high.limit >= kFreeLimit && swing1.limit >= kFreeLimit &&
           swing2.limit >= kFreeLimit;
}
}  // namespace

void PhysicsWorld::BuildJoint(CharacterJoint& joint) {
    // Comes before the early returns, so a joint that has to wait holds no constraint and native_
    // stays null.
    DestroyJoint(joint);
    Rigidbody* own = joint.GetComponent<Rigidbody>();
    Rigidbody* connected = joint.ConnectedBody();
    if (!own || !own->native_) return;  // waits for its body; tried again when a body appears
    if (connected && !connected->native_) return;
    joint.needsRebuild_ = false;

    // The joint frame on this body: x along the twist axis, z along the swing axis (Bullet's
    // swing 1 turns about z, swing 2 about y).
    Transform* transform = joint.GetTransform();
    Vec3 x = glm::length(joint.axis_) > 1e-6f ? glm::normalize(joint.axis_) : Vec3(1, 0, 0);
    // Removes the part of the swing axis that lies along x. With x = (1,0,0) and a swing axis of
    // (1,1,0), z becomes (0,1,0) and y = z cross x = (0,0,-1).
    Vec3 z = joint.swingAxis_ - glm::dot(joint.swingAxis_, x) * x;
    // The swing axis is zero or parallel to x: any perpendicular will do. Y is the helper unless x
    // lies close to it, where the cross product would nearly vanish.
    if (glm::length(z) < 1e-6f)
        z = glm::abs(x.y) < 0.9f ? glm::cross(x, Vec3(0, 1, 0)) : glm::cross(x, Vec3(1, 0, 0));
    z = glm::normalize(z);
    Vec3 y = glm::cross(z, x);
    Quat basis = glm::quat_cast(glm::mat3(x, y, z));
    Vec3 ownPosition = transform->Position();
    Quat ownRotation = transform->Rotation();
    Vec3 anchorWorld = transform->TransformPoint(joint.anchor_);
    Quat frameWorld = ownRotation * basis;

    auto* native = new NativeJoint();
    // Only rotation and position are undone here, so any scale TransformPoint put into the anchor
    // stays in the pivot; Bullet's body pose carries none.
    native->pivotA = glm::inverse(ownRotation) * (anchorWorld - ownPosition);
    native->basisA = basis;
    if (connected) {
        Transform* other = connected->GetTransform();
        Quat otherInverse = glm::inverse(other->Rotation());
        if (joint.autoConfigureConnectedAnchor_)
            joint.connectedAnchor_ = other->InverseTransformPoint(anchorWorld);
        Vec3 connectedWorld = other->TransformPoint(joint.connectedAnchor_);
        native->pivotB = otherInverse * (connectedWorld - other->Position());
        // Both frames coincide in the world now, so the pose at build time is the zero from which
        // twist and swing are measured.
        native->basisB = otherInverse * frameWorld;
    } else {
        if (joint.autoConfigureConnectedAnchor_) joint.connectedAnchor_ = anchorWorld;
        // Without a connected body the anchor is a world position, since Bullet's fixed body sits
        // at the origin.
        native->pivotB = joint.connectedAnchor_;
        native->basisB = frameWorld;
        native->connectedToWorld = true;
    }
    joint.native_ = native;
    joint.appliedTwistOffset_ = 0;
    joint.limitsDirty_ = true;
    ApplyJointLimits(joint);
}

// Needs joint.native_ with its free flag already chosen, and native bodies on both sides.
void PhysicsWorld::MakeConstraint(CharacterJoint& joint) {
    NativeJoint& native = *joint.native_;
    // The world holds a raw pointer, so the old constraint must leave it before the assignment
    // below destroys it.
    if (native.constraint) native_->world.removeConstraint(native.constraint.get());
    btRigidBody& bodyA = *joint.GetComponent<Rigidbody>()->native_->body;
    btRigidBody& bodyB =
        native.connectedToWorld ? btTypedConstraint::getFixedBody() : *joint.ConnectedBody()->native_->body;
    if (native.free) {
        native.constraint =
            std::make_unique<btPoint2PointConstraint>(bodyA, bodyB, ToBt(native.pivotA), ToBt(native.pivotB));
    } else {
        native.constraint = std::make_unique<btConeTwistConstraint>(
            bodyA, bodyB, Pose(native.pivotA, native.basisA), Pose(native.pivotB, native.basisB));
        // The new constraint starts from the unturned basisA, so the twist offset has to be
        // applied again.
        joint.appliedTwistOffset_ = 0;
    }
    // Jointed bones do not collide with each other.
    native_->world.addConstraint(native.constraint.get(), true);
}

void PhysicsWorld::DestroyJoint(CharacterJoint& joint) {
    if (!joint.native_) return;
    if (joint.native_->constraint) native_->world.removeConstraint(joint.native_->constraint.get());
    delete joint.native_;
    joint.native_ = nullptr;
}

void PhysicsWorld::ApplyJointLimits(CharacterJoint& joint) {
    joint.limitsDirty_ = false;
    NativeJoint& native = *joint.native_;
    bool free =
        AllLimitsLoose(joint.lowTwistLimit_, joint.highTwistLimit_, joint.swing1Limit_, joint.swing2Limit_);
    // Crossing between free and limited needs another constraint type; other limit changes adjust
    // the existing one.
    if (!native.constraint || free != native.free) {
        native.free = free;
        MakeConstraint(joint);
    }
    // The cast below is valid only for the cone-twist type.
    if (free) return;
    auto& cone = static_cast<btConeTwistConstraint&>(*native.constraint);
    constexpr float kRadians = 3.14159265f / 180.0f;
    auto clampAngle = [](float degrees) { return std::clamp(degrees, 0.0f, 179.0f); };
    float low = std::clamp(joint.lowTwistLimit_.limit, -179.0f, 179.0f);
    float high = std::clamp(joint.highTwistLimit_.limit, -179.0f, 179.0f);
    if (high < low) std::swap(low, high);
    // Bullet's twist range is symmetric: turn this body's frame to the middle of the range. Bullet
    // measures the connected body's twist against this one, hence the minus.
    float middle = 0.5f * (low + high);
    // Limits of -20 and 70 give a middle of 25 and a half range of 45. The turn starts from basisA
    // each time, so repeated changes do not add up.
    if (middle != joint.appliedTwistOffset_) {
        btTransform frameA = Pose(native.pivotA, native.basisA);
        frameA.setRotation(frameA.getRotation() * btQuaternion(btVector3(1, 0, 0), -middle * kRadians));
        cone.setFrames(frameA, cone.getBFrame());
        joint.appliedTwistOffset_ = middle;
    }
    float bounciness = std::clamp(std::max({joint.lowTwistLimit_.bounciness, joint.highTwistLimit_.bounciness,
                                            joint.swing1Limit_.bounciness, joint.swing2Limit_.bounciness}),
                                  0.0f, 1.0f);
    // Only whether a spring is above zero counts, not its strength.
    bool springy = joint.twistLimitSpring_.spring > 0 || joint.swingLimitSpring_.spring > 0;
    // The last argument is relaxation: the largest bounciness of the four limits lowers it from 1
    // to 0.5, so 0.4 gives 0.8.
    cone.setLimit(clampAngle(joint.swing1Limit_.limit) * kRadians,
                  clampAngle(joint.swing2Limit_.limit) * kRadians, 0.5f * (high - low) * kRadians,
                  springy ? 0.8f : 1.0f, 0.3f, 1.0f - 0.5f * bounciness);
}

}  // namespace engine
