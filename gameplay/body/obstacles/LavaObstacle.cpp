/*
 * Trigger callbacks only set or clear a flag, and the physics step turns that flag into burn time,
 * so several colliders inside at once still add one step's length.
 */
#include "gameplay/body/obstacles/LavaObstacle.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/body/obstacles/LavaTime.h"

namespace TolvarGames::GamePlay::Obstacles {

void LavaObstacle::OnEnable() {
    bodyController = engine::FindFirstObjectOfType<Player::Body::BodyController>();
}

void LavaObstacle::OnPhysicsStep() {
    if (!inLava) return;
    // The level places the player after its road, so the body may have come after this enabling.
    if (!bodyController) bodyController = engine::FindFirstObjectOfType<Player::Body::BodyController>();
    auto* body = bodyController.Get();
    const auto* player = body ? body->playerController.Get() : nullptr;
    if (player && player->HasEnded()) return;
    // With steps of 0.05 s and the default interval of 0.45, nine steps only equal the interval
    // and the tenth burns.
    if (!AddLavaStep(timeInLava, engine::Time::Get().PhysicsStepSecondsExact(), timeInterval)) return;
    // A burn that falls due while no body is found passes without a hit, its time already reset.
    if (body) body->HitAllBody();
}

void LavaObstacle::OnTriggerStay(engine::Collider&) {
    inLava = true;
}

void LavaObstacle::OnTriggerExit(engine::Collider&) {
    inLava = false;
}

}  // namespace TolvarGames::GamePlay::Obstacles
