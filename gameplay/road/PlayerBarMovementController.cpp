#include "gameplay/road/PlayerBarMovementController.h"

#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

void PlayerBarMovementController::OnControlTaken(PlayerRoadFollower& follower) {
    baseCharacter = follower.BaseCharacter();
    currentHangDepth = 0;
    if (auto* controller = PlayerControllerOf()) controller->OnEnterBars();
}

void PlayerBarMovementController::OnControlReleased() {
    if (auto* controller = PlayerControllerOf()) controller->OnExitBars();
}

void PlayerBarMovementController::AfterSteering() {
    engine::SplineFollower* marker = splineFollower();
    engine::Transform* base = baseCharacter.Get();
    if (!marker || !base) return;
    // The steering step has just placed the base character in the road frame; it hangs below that.
    currentHangDepth += (hangDepth - currentHangDepth) * kHangEase;
    base->SetPosition(base->Position() - marker->GetTransform()->Up() * currentHangDepth);
}

}  // namespace TolvarGames::GamePlay::Road
