#pragma once
// An active-ragdoll bone: each physics step the bone's rigid body chases the animated bone it is
// given, with a force toward the target's position (capped) and a torque toward its rotation, both
// proportional to the mass the body had when the component was enabled. In direct following the
// body turns kinematic and is moved a fifth of the way onto the target each step instead. A bone
// turned into a ragdoll falls freely for good.
//   {"type": "TolvarGames.GamePlay.Player.Physics.PhysicallyTargetFollowing",
//    "fields": {"targetTransform": "Base/Hips"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

namespace TolvarGames::GamePlay::Player::Physics {

class PhysicallyTargetFollowing : public engine::Component {
public:
    // Gains are taken from the mass now; later mass changes leave them alone.
    void OnEnable() override;
    void OnPhysicsStep() override { DoPhysicalFollow(); }

    // Inflation scales the gains from their values at enable time.
    void AdjustPositionalForce(float multiply) { positionalForce = initialPositionalForce * multiply; }
    void AdjustRotatitionalForce(float multiply) { rotationalForce = initialRotationalForce * multiply; }
    // The kinematic and collision-detection switches follow at the next physics step.
    void SetDirectFollow(bool val) { directFollow = val; }

    void DoPhysicalFollow();
    void DoPositionalFollow();
    void DoRotationalFollow();
    void DirectFollow();

    // Halves both gains for `time` seconds of game time, then puts back what they were at the start.
    void CutForce(float time);
    // Ends following for good: the bone becomes a dynamic body under gravity with some drag.
    void TurnIntoRagdoll();

    static void DeclareFields(engine::FieldSet<PhysicallyTargetFollowing>& fields) {
        fields.Required("targetTransform", &PhysicallyTargetFollowing::targetTransform)
            .Optional("positionalForcePerMass", &PhysicallyTargetFollowing::positionalForcePerMass)
            .Optional("rotationalForcePerMass", &PhysicallyTargetFollowing::rotationalForcePerMass)
            .Optional("follow", &PhysicallyTargetFollowing::follow);
    }

    engine::Ref<engine::Transform> targetTransform;
    float positionalForcePerMass = 550;
    float rotationalForcePerMass = 70;
    float maxForce = 0;
    float maxTorque = 0;  // kept for tuning; the torque is deliberately not limited
    engine::Transform* thisTr = nullptr;
    engine::Ref<engine::Rigidbody> rb;
    bool follow = true;
    float positionalForce = 0;
    float rotationalForce = 0;
    float initialPositionalForce = 0;
    float initialRotationalForce = 0;
    bool directFollow = false;

private:
    engine::Routine CutForceCor(float time);

    engine::RoutineHandle cutForceCor_;
    bool missingPartsLogged_ = false;
};

}  // namespace TolvarGames::GamePlay::Player::Physics
