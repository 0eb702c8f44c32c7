#include "gameplay/road/RoadPartEnterTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace TolvarGames::GamePlay::Road {

void RoadPartEnterTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!canEnter) return;
    auto* follower = other.GetComponentInParent<IRoadFollower>();
    if (!follower) return;
    BaseRoadMovementController* controller = roadMovementController.Get();
    if (!controller) {
        // Authored content always sets it; a missing one is a content fault, not a crash.
        engine::Log::Error("RoadPartEnterTrigger on " + Name() + " has no road movement controller");
        return;
    }
    canEnter = false;
    follower->TakeRoadFollowerControl(*controller);
}

}  // namespace TolvarGames::GamePlay::Road
