/*
 * Carries the player along one road section. TakeControl checks the follower, keeps references to
 * its transforms and registers for input; from then on OnInputEvent feeds drags into the steering
 * and OnPhysicsStep applies them together with the forward movement. Derived classes supply the
 * speed and input factor, and add their own work through hooks after taking, steering and
 * releasing.
 */
#include "gameplay/road/PlayerSectionMovementController.h"

#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

using Events::EventManager;
using Events::InputEvent;

void PlayerSectionMovementController::TakeControl(IRoadFollower& roadFollower) {
    auto* follower = dynamic_cast<PlayerRoadFollower*>(&roadFollower);
    if (!follower) {
        engine::Log::Error(Name() + ": a section's movement controller takes only a PlayerRoadFollower");
        return;
    }
    player = follower;
    auto* controller = follower->GetComponent<Player::PlayerController>();
    if (!controller) {
        engine::Log::Error("Road follower " + follower->Name() + " has no PlayerController; not taking it");
        return;
    }
    // A player who is no longer alive is not taken: the base step, the input registration and the
    // section's hook are all skipped.
    if (!controller->IsAlive()) return;
    BaseRoadMovementController::TakeControl(roadFollower);

    physicalCharacterTr = follower->PhysicalCharacter();
    baseCharacterTr = follower->BaseCharacter();
    engine::SplineFollower* marker = splineFollower();
    if (marker) {
        splineFollowertr = marker->GetTransform();
        marker->SetFollow(true);
        if (baseCharacterTr) steering.Start(*splineFollowertr, *baseCharacterTr);
    } else {
        engine::Log::Error(Name() + " has no SplineFollower; the player stands still");
    }

    isInputEnable = true;
    // One registration however often control is taken, so a drag never counts twice.
    EventManager::UnregisterHandler(this, &PlayerSectionMovementController::OnInputEvent);
    EventManager::RegisterHandler(this, &PlayerSectionMovementController::OnInputEvent);
    // Set before the hook, because a section's OnControlTaken may reach the player through
    // PlayerControllerOf.
    playerController = controller;
    OnControlTaken(*follower);
}

void PlayerSectionMovementController::ReleaseControl() {
    // Keeps the exit hook from running for a section that is not in control, for example when a
    // handover follows a win that has already released it.
    if (!doControl) return;
    BaseRoadMovementController::ReleaseControl();
    OnControlReleased();
    EventManager::UnregisterHandler(this, &PlayerSectionMovementController::OnInputEvent);
}

void PlayerSectionMovementController::OnDestroy() {
    EventManager::UnregisterHandler(this, &PlayerSectionMovementController::OnInputEvent);
}

void PlayerSectionMovementController::OnInputEvent(const InputEvent& obj) {
    // With the bar section's factor of 0.0055, a delta of 100 adds 0.55 world units sideways.
    if (isInputEnable) steering.AddInput(obj.EventData.delta.x * InputFactor());
}

void PlayerSectionMovementController::OnPhysicsStep() {
    if (!doControl) return;
    engine::SplineFollower* marker = splineFollower();
    PlayerRoadFollower* follower = player.Get();
    // The references are weak, so they are tested on each step; if one is gone, the section's
    // AfterSteering is skipped along with the steering.
    if (!marker || !follower || !physicalCharacterTr || !baseCharacterTr) return;
    steering.Step({ForwardSpeed(*follower), kForwardOffsetDecay, leftRightOffset}, *follower, *marker,
                  *physicalCharacterTr, *baseCharacterTr);
    AfterSteering();
}

}  // namespace TolvarGames::GamePlay::Road
