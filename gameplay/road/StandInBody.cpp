/*
 * Announces the player once, if asked to, and then copies the target's position each physics step,
 * leaving rotation alone.
 */
#include "gameplay/road/StandInBody.h"

#include "engine/physics/Rigidbody.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"

namespace TolvarGames::GamePlay::Road {

void StandInBody::OnFirstFrame() {
    if (sendReady) Events::EventManager::Send(Events::PlayerReadyEvent::Create());
}

void StandInBody::OnPhysicsStep() {
    engine::Transform* goal = target.Get();
    if (!goal) return;
    // Without a kinematic body the position is written straight to the transform.
    if (auto* body = GetComponent<engine::Rigidbody>(); body && body->IsKinematic())
        body->MovePosition(goal->Position());
    else
        GetTransform()->SetPosition(goal->Position());
}

}  // namespace TolvarGames::GamePlay::Road
