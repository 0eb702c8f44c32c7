/*
 * Adds timed lava hits to the shared section steering, and ends the run when it is won.
 */
#include "gameplay/road/PlayerLevelEndMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "gameplay/body/BodyController.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/body/obstacles/LavaTime.h"

namespace TolvarGames::GamePlay::Road {

void PlayerLevelEndMovementController::OnControlTaken(PlayerRoadFollower&) {
    bodyController = engine::FindFirstObjectOfType<Player::Body::BodyController>();
}

void PlayerLevelEndMovementController::AfterSteering() {
    // The timer runs only in control and carries over between controls; it stops with the run.
    const auto* player = PlayerControllerOf();
    // Checked before the step is added, so the timer stands still once the run has ended.
    if (player && player->HasEnded()) return;
    if (!Obstacles::AddLavaStep(timeInLava, engine::Time::Get().PhysicsStepSecondsExact(), timeInterval)) return;
    if (auto* body = bodyController.Get()) body->HitAllBody();
}

void PlayerLevelEndMovementController::OnGameWon() {
    if (auto* controller = PlayerControllerOf()) controller->OnGameWon();
    // The player is told first because winning clears its follow flag; releasing a follower that
    // still follows would start the road part's removal.
    ReleaseControl();
}

}  // namespace TolvarGames::GamePlay::Road
