#include "gameplay/body/obstacles/HeadObstacleTrigger.h"

#include "audio/vibration/VibrationSystem.h"
#include "engine/physics/Collider.h"
#include "framework/Tolvar.h"
#include "gameplay/body/BodyController.h"

namespace TolvarGames::GamePlay::Obstacles {

void HeadObstacleTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter) return;
    auto* body = other.GetComponentInParent<Player::Body::BodyController>();
    if (!body) return;
    // Spent before the hit runs, so a second collider of the same body in this step finds it spent.
    canEnter = false;
    body->OnHitBeseball();
    if (auto* vibration = Core::Tolvar::GetSystem<AudioSystems::Vibration::VibrationSystem>())
        vibration->TriggerMedium();
}

}  // namespace TolvarGames::GamePlay::Obstacles
