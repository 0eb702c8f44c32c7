#include "gameplay/body/obstacles/HeadObstacleTrigger.h"

#include "audio/vibration/VibrationSystem.h"
#include "engine/physics/Collider.h"
#include "framework/Tolvar.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/obstacles/EffectAt.h"

namespace TolvarGames::GamePlay::Obstacles {

void HeadObstacleTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter) return;
    auto* body = other.GetComponentInParent<Player::Body::BodyController>();
    if (!body) return;
    // Spent before the hit runs, so a second collider of the same body in this step finds it spent.
    canEnter = false;
    body->OnHitBeseball();
    // After the hit, so that a core too small to pass is already a ragdoll and falls back with it.
    body->KnockBack(knockBack, knockUp, stagger);
    if (hitEffect) {
        // Where the collider meets the beam: its place across the road, at the beam's height.
        const engine::Vec3 at = other.GetTransform()->Position();
        PlayEffectAt(*hitEffect, engine::Vec3(at.x, GetTransform()->Position().y, at.z));
    }
    if (auto* vibration = Core::Tolvar::GetSystem<AudioSystems::Vibration::VibrationSystem>())
        vibration->TriggerMedium();
}

}  // namespace TolvarGames::GamePlay::Obstacles
