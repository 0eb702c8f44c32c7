#pragma once
// A constant push on a bone, per unit of mass, along the base character's right (x), up (y) and
// forward (z) axes. It waits for the player's first touch; inflation may set it at any time.
//   {"type": "TolvarGames.GamePlay.Player.Physics.LocalConstantForce",
//    "fields": {"localConstantForceMultiplier": [0, 2, 0]}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "framework/events/PlayerEvents.h"

namespace TolvarGames::GamePlay::Player::Physics {

class LocalConstantForce : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnPhysicsStep() override;

    // Takes effect at once; a zero vector stops the force.
    void SetLocalConstantForce(const engine::Vec3& value);
    void OnFirstInput(const Events::FirstInputEvent& event);

    static void DeclareFields(engine::FieldSet<LocalConstantForce>& fields) {
        fields.Optional("localConstantForceMultiplier", &LocalConstantForce::localConstantForceMultiplier);
    }

    engine::Vec3 localConstantForceMultiplier{0};
    engine::Vec3 localConstantForce{0};
    engine::Ref<engine::Transform> baseCharacter;
    engine::Ref<engine::Rigidbody> rb;
    bool applyForce = false;

private:
    float Mass() const { return rb ? rb->Mass() : 0; }
};

}  // namespace TolvarGames::GamePlay::Player::Physics
