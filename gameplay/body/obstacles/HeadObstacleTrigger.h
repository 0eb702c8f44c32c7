#pragma once
// A beam or bat at head height across the road. The first body collider that enters its trigger
// strikes the core once (the body controller takes 4 off it and fails the player if it is then below
// 3) and the phone buzzes; it strikes again only after it is enabled anew. The blow is seen: the body
// is knocked back (`knockBack` metres a second against the runner's way, `knockUp` up) and staggers
// for `stagger` seconds at half its following strength, or, failed, falls back as a ragdoll; and
// `hitEffect`, when given, is moved to where the collider met the beam and played.
//   {"type": "TolvarGames.GamePlay.Obstacles.HeadObstacleTrigger",
//    "fields": {"hitEffect": "Puff", "knockBack": 3.5, "knockUp": 1, "stagger": 0.5}}
// The object needs a trigger collider on a layer that meets the bones.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/fx/ParticleEffect.h"

namespace TolvarGames::GamePlay::Obstacles {

class HeadObstacleTrigger : public engine::Component {
public:
    void OnEnable() override { canEnter = true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldSet<HeadObstacleTrigger>& fields) {
        fields.Optional("hitEffect", &HeadObstacleTrigger::hitEffect)
            .Optional("knockBack", &HeadObstacleTrigger::knockBack, engine::AtLeast(0))
            .Optional("knockUp", &HeadObstacleTrigger::knockUp, engine::AtLeast(0))
            .Optional("stagger", &HeadObstacleTrigger::stagger, engine::AtLeast(0));
    }

    bool canEnter = true;
    engine::Ref<engine::ParticleEffect> hitEffect;
    float knockBack = 3.5f;
    float knockUp = 1;
    float stagger = 0.5f;
};

}  // namespace TolvarGames::GamePlay::Obstacles
