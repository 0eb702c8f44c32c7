/*
 * Forwards the start and end of control on a staircase to the PlayerController stored by the
 * shared TakeControl, doing nothing when that reference is empty.
 */
#include "gameplay/road/PlayerStairMovementController.h"

#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

void PlayerStairMovementController::OnControlTaken(PlayerRoadFollower&) {
    if (auto* controller = PlayerControllerOf()) controller->OnEnterStairs();
}

void PlayerStairMovementController::OnControlReleased() {
    if (auto* controller = PlayerControllerOf()) controller->OnExitStairs();
}

}  // namespace TolvarGames::GamePlay::Road
