/*
 * Forwards the start and end of control on a bar section to the PlayerController that the shared
 * TakeControl stored beforehand, skipping both calls when that reference is empty.
 */
#include "gameplay/road/PlayerBarMovementController.h"

#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

void PlayerBarMovementController::OnControlTaken(PlayerRoadFollower&) {
    if (auto* controller = PlayerControllerOf()) controller->OnEnterBars();
}

void PlayerBarMovementController::OnControlReleased() {
    if (auto* controller = PlayerControllerOf()) controller->OnExitBars();
}

}  // namespace TolvarGames::GamePlay::Road
