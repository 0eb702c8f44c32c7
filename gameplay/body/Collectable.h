#pragma once
// An item on the road. The first body collider that touches it hands it to the body controller above
// that collider, which inflates the item's part (or all five for `All`); the item then shrinks away
// and is destroyed. It counts once, however many colliders touch it.
//   {"type": "TolvarGames.GamePlay.Collectables.Collectable",
//    "fields": {"bodyPart": "LeftArm", "inflationValue": 2, "disTime": 0.15}}
// The object needs a trigger collider.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "gameplay/body/IBodyPartCollectable.h"

namespace TolvarGames::GamePlay::Collectables {

class Collectable : public engine::Component, public Player::Body::IBodyPartCollectable {
public:
    using BodyPart = Player::Body::BodyPart;

    // The local scale the item shrinks to before it is destroyed.
    static constexpr float kShrunkScale = 0.1f;
    // Extra wait after the shrink so the last tween frame shows before the object goes.
    static constexpr double kDestroyMargin = 0.02;

    BodyPart GetBodyPartType() const override { return bodyPart; }
    float InflationValue() const override { return inflationValue; }

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    engine::Routine Disappear();

    static void DeclareFields(engine::FieldSet<Collectable>& fields) {
        fields.Required("bodyPart", &Collectable::bodyPart)
            .Optional("inflationValue", &Collectable::inflationValue)
            .Optional("disTime", &Collectable::disTime);
    }

    BodyPart bodyPart = BodyPart::Core;
    float inflationValue = 2;
    bool canEnter = true;
    engine::RoutineHandle disappearCor;
    float disTime = 0.15f;
};

}  // namespace TolvarGames::GamePlay::Collectables
