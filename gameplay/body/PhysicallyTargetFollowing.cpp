/*
 * Drives one bone's rigid body after its target transform. DoPhysicalFollow runs on each physics
 * step and picks one of two ways: force plus torque on a dynamic body, or small kinematic moves in
 * DirectFollow. OnEnable must come first, since it fills the transform, the body and the gains
 * that the steps use. TurnIntoRagdoll ends both ways by clearing follow.
 */
#include "gameplay/body/PhysicallyTargetFollowing.h"

#include <glm/geometric.hpp>

#include "engine/core/Log.h"

namespace TolvarGames::GamePlay::Player::Physics {

namespace {
// Part of the remaining distance and turn a kinematic bone closes each physics step.
constexpr float kDirectFollowFraction = 0.2f;

// Normalised linear interpolation along the shorter arc.
engine::Quat Nlerp(const engine::Quat& from, engine::Quat to, float t) {
    // q and -q are the same rotation, so a negative dot product, say -0.6, is flipped to 0.6 to
    // blend along the shorter way.
    if (glm::dot(from, to) < 0) to = -to;
    return glm::normalize(from * (1 - t) + to * t);
}
}  // namespace

void PhysicallyTargetFollowing::OnEnable() {
    directFollow = false;
    thisTr = GetTransform();
    rb = GetComponent<engine::Rigidbody>();
    const float mass = rb ? rb->Mass() : 0;
    positionalForce = initialPositionalForce = positionalForcePerMass * mass;
    rotationalForce = initialRotationalForce = rotationalForcePerMass * mass;
    // For a mass of 2 the default gain is 1100 and the cap 1650, reached 1.5 units from the
    // target. The cap stays put when inflation scales the gain: at double gain it is reached at
    // 0.75 units.
    maxForce = 1.5f * positionalForce;
    maxTorque = 0.55f * rotationalForce;
}

void PhysicallyTargetFollowing::DoPhysicalFollow() {
    if (!follow) return;
    engine::Rigidbody* body = rb.Get();
    if (!body || !targetTransform) {
        // A content fault: say so once and leave the bone alone.
        if (!missingPartsLogged_)
            engine::Log::Error("PhysicallyTargetFollowing on " + Name() +
                               (body ? " has no target transform" : " has no rigid body"));
        missingPartsLogged_ = true;
        return;
    }
    if (directFollow) {
        DirectFollow();
        return;
    }
    // Undoes the kinematic state that DirectFollow set, since forces and torques need a dynamic
    // body.
    if (body->IsKinematic()) {
        body->SetKinematic(false);
        body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    }
    DoPositionalFollow();
    DoRotationalFollow();
}

void PhysicallyTargetFollowing::DoPositionalFollow() {
    engine::Rigidbody* body = rb.Get();
    if (!body || !targetTransform) return;
    const engine::Vec3 own = thisTr->Position();
    engine::Vec3 force = (targetTransform->Position() - own) * positionalForce;
    const float length = glm::length(force);
    // A zero length never passes this test, so the division is not reached when the bone sits on
    // its target.
    if (length > maxForce) force *= maxForce / length;
    body->AddForceAtPosition(force, own, engine::ForceMode::Force);
}

void PhysicallyTargetFollowing::DoRotationalFollow() {
    engine::Rigidbody* body = rb.Get();
    if (!body || !targetTransform) return;
    // Used as computed: a q on the far hemisphere pushes the long way round, which the gains expect.
    const engine::Quat q = targetTransform->Rotation() * glm::inverse(thisTr->Rotation());
    // The vector part of a unit quaternion is the turn axis times the sine of half the angle, so a
    // 60 degree turn gives half of rotationalForce.
    body->AddTorque(engine::Vec3(q.x, q.y, q.z) * rotationalForce, engine::ForceMode::Force);
}

void PhysicallyTargetFollowing::DirectFollow() {
    engine::Rigidbody* body = rb.Get();
    if (!body || !targetTransform) return;
    if (!body->IsKinematic()) {
        // The detection mode changes before the body turns kinematic, and DoPhysicalFollow goes
        // back in the reverse order, so these switches never pair a kinematic body with Continuous
        // detection.
        body->SetCollisionDetection(engine::CollisionDetectionMode::ContinuousSpeculative);
        body->SetKinematic(true);
    }
    const engine::Vec3 own = thisTr->Position();
    // A target one unit away and standing still is 0.8 away after one step and 0.64 after two.
    body->MovePosition(own + kDirectFollowFraction * (targetTransform->Position() - own));
    body->MoveRotation(Nlerp(thisTr->Rotation(), targetTransform->Rotation(), kDirectFollowFraction));
}

void PhysicallyTargetFollowing::CutForce(float time) {
    cutForceCor_ = StartRoutine(CutForceCor(time));
}

engine::Routine PhysicallyTargetFollowing::CutForceCor(float time) {
    // Taken before the halving, so the gains return to their inflated values and not to the
    // initial ones.
    const float positional = positionalForce;
    const float rotational = rotationalForce;
    positionalForce *= 0.5f;
    rotationalForce *= 0.5f;
    co_await engine::WaitSeconds{time};
    positionalForce = positional;
    rotationalForce = rotational;
}

void PhysicallyTargetFollowing::TurnIntoRagdoll() {
    // Cleared first, so that DoPhysicalFollow returns early from now on and cannot make the body
    // kinematic again.
    follow = false;
    // The lookup covers a call made before OnEnable has filled rb.
    engine::Rigidbody* body = rb ? rb.Get() : GetComponent<engine::Rigidbody>();
    if (!body) return;
    body->SetDrag(1);
    body->SetAngularDrag(0.1f);
    body->SetKinematic(false);
    body->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    body->SetUseGravity(true);
}

}  // namespace TolvarGames::GamePlay::Player::Physics
