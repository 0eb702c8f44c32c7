/*
 * Moves the player along a road part by feeding drags and physics steps into one steering object.
 * Input events add sideways offset, and the next physics step applies it to the marker and the
 * player's transforms. On the first part, the first accepted input calls the player's
 * TakeRoadFollowerControl, which comes back here as TakeControl. Other parts accept input as soon
 * as they take control.
 */
#include "gameplay/road/DefaultPlayerRoadMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/PlayerController.h"

namespace TolvarGames::GamePlay::Road {

using Events::EventManager;
using Events::FirstInputEvent;
using Events::InputEvent;
using Events::PlayerReadyEvent;
using Self = DefaultPlayerRoadMovementController;

// A follower without a PlayerController counts as not alive, so TakeControl turns it down.
bool Self::IsPlayerAlive(const PlayerRoadFollower& follower) const {
    auto* controller = follower.GetComponent<Player::PlayerController>();
    if (!controller) {
        engine::Log::Error("Road follower " + follower.Name() + " has no PlayerController; not taking it");
        return false;
    }
    return controller->IsAlive();
}

void Self::TakeControl(IRoadFollower& roadFollower) {
    auto* follower = dynamic_cast<PlayerRoadFollower*>(&roadFollower);
    if (!follower) {
        engine::Log::Error("DefaultPlayerRoadMovementController on " + Name() +
                           " takes only a PlayerRoadFollower");
        return;
    }
    player = follower;
    // A dead player is refused before the base class runs, so doControl, the marker and the input
    // registration stay as they were.
    if (!IsPlayerAlive(*follower)) return;
    BaseRoadMovementController::TakeControl(roadFollower);

    physicalCharacterTr = follower->PhysicalCharacter();
    baseCharacterTr = follower->BaseCharacter();
    engine::SplineFollower* marker = splineFollower();
    if (marker) {
        splineFollowertr = marker->GetTransform();
        marker->SetFollow(true);
    } else {
        engine::Log::Error("DefaultPlayerRoadMovementController on " + Name() +
                           " has no SplineFollower; the player stands still");
    }
    // splineFollowertr is set only when there is a marker, so testing the marker also covers that
    // dereference. Steering starts from the marker after the base class has rewound it to 0.
    if (marker && baseCharacterTr) steering.Start(*splineFollowertr, *baseCharacterTr);

    EventManager::RegisterHandler(this, &Self::OnInputEvent);
    // On the first part OnPlayerReady opens the input instead.
    if (!isFirstRoadPart) isInputEnable = true;
}

void Self::ReleaseControl() {
    BaseRoadMovementController::ReleaseControl();
    EventManager::UnregisterHandler(this, &Self::OnInputEvent);
    EventManager::UnregisterHandler(this, &Self::OnPlayerReady);
}

void Self::OnEnable() {
    if (!isFirstRoadPart) return;
    isInputEnable = false;
    EventManager::RegisterHandler(this, &Self::OnPlayerReady);
    EventManager::RegisterHandler(this, &Self::OnInputEvent);
}

void Self::OnDisable() {
    EventManager::UnregisterHandler(this, &Self::OnInputEvent);
}

void Self::OnDestroy() {
    // The count covers every InputEvent handler, whoever owns it, so it is an upper bound on this
    // controller's registrations. Reading it once before the loop fixes the number of calls: with
    // three handlers, two of them from here, three calls are made.
    for (size_t count = EventManager::HandlerCount<InputEvent>(); count > 0; --count)
        EventManager::UnregisterHandler(this, &Self::OnInputEvent);
    for (size_t count = EventManager::HandlerCount<PlayerReadyEvent>(); count > 0; --count)
        EventManager::UnregisterHandler(this, &Self::OnPlayerReady);
}

void Self::OnPlayerReady(const PlayerReadyEvent&) {
    isInputEnable = true;
}

void Self::OnInputEvent(const InputEvent& obj) {
    if (!isInputEnable) return;
    // Runs once, on the first input after the player is ready. The player is taken over before
    // FirstInputEvent goes out, so its handlers find that step already done.
    if (isFirstRoadPart && isFirstInput) {
        if (auto* follower = engine::FindFirstObjectOfType<PlayerRoadFollower>())
            follower->TakeRoadFollowerControl(*this);
        EventManager::Send(FirstInputEvent::Create());
        isFirstInput = false;
    }
    // The drag that triggered the takeover gets here too and already steers. A delta of 100 pixels
    // adds 0.7 world units per call.
    steering.AddInput(obj.EventData.delta.x * kInputFactor);
}

void Self::OnPhysicsStep() {
    if (!doControl) return;
    engine::SplineFollower* marker = splineFollower();
    PlayerRoadFollower* follower = player.Get();
    // Each of these can be destroyed while the part is in control, so all are checked on every
    // step.
    if (!marker || !follower || !physicalCharacterTr || !baseCharacterTr) return;
    // The speed is read from the follower at every step, so a change to it takes effect on the
    // next one.
    steering.Step({follower->maxForwardSpeed(), kForwardOffsetDecay, leftRightOffset}, *follower, *marker,
                  *physicalCharacterTr, *baseCharacterTr);
}

}  // namespace TolvarGames::GamePlay::Road
