#include "gameplay/road/PlayerStairMovementController.h"

#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

float PlayerStairMovementController::ForwardSpeed(const PlayerRoadFollower& follower) const {
    // A runner whose legs gave out stumbles on the step it is on instead of coasting to the top.
    const Player::PlayerController* controller = PlayerControllerOf();
    if (controller && !controller->IsAlive()) return 0;
    return follower.stairForwardSpeed();
}

void PlayerStairMovementController::OnControlTaken(PlayerRoadFollower&) {
    if (auto* controller = PlayerControllerOf()) controller->OnEnterStairs();
}

void PlayerStairMovementController::OnControlReleased() {
    if (auto* controller = PlayerControllerOf()) controller->OnExitStairs();
}

}  // namespace TolvarGames::GamePlay::Road
