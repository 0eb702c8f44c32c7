/*
 * Passes a player's arrival at the finish to the level-end controller, once per armed trigger.
 */
#include "gameplay/body/obstacles/LevelEndGameWinTrigger.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Obstacles {

void LevelEndGameWinTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter || !other.GetComponentInParent<Player::PlayerController>()) return;
    auto* controller = levelEnd.Get();
    if (!controller) {
        engine::Log::Error("LevelEndGameWinTrigger on " + Name() + " has no level-end controller");
        return;
    }
    // Reached only with a controller at hand, so the error path above leaves the trigger armed.
    canEnter = false;
    controller->OnGameWon();
}

}  // namespace TolvarGames::GamePlay::Obstacles
