/*
 * Holds the take and release cycle that road controllers share, with doControl telling whether
 * this one is moving the follower. Taking records the follower, rewinds the marker and sets the
 * flag; releasing clears the flag and may schedule the road part's destruction. Disabling clears
 * the flag too, but destroys nothing.
 */
#include "gameplay/road/BaseRoadMovementController.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "framework/events/EventManager.h"
#include "gameplay/road/DefaultSplineProjectorHelper.h"

namespace TolvarGames::GamePlay::Road {

using Events::EventManager;
using Events::ExitRoadEvent;

IRoadFollower* BaseRoadMovementController::RoadFollower() const {
    return dynamic_cast<IRoadFollower*>(roadFollower_.Get());
}

engine::SplineFollower* BaseRoadMovementController::splineFollower() {
    // Looked up on first use and kept; an empty reference is looked up again on the next call.
    if (!_splineFollower) _splineFollower = GetComponent<engine::SplineFollower>();
    return _splineFollower.Get();
}

DefaultSplineProjectorHelper* BaseRoadMovementController::splineProjectorHelper() {
    if (!_splineProjectorHelper) _splineProjectorHelper = GetComponent<DefaultSplineProjectorHelper>();
    return _splineProjectorHelper.Get();
}

void BaseRoadMovementController::TakeControl(IRoadFollower& follower) {
    // A repeated take while in control changes nothing, so the marker is not thrown back to the
    // start of the spline midway.
    if (doControl) return;
    roadFollower_ = dynamic_cast<engine::Component*>(&follower);
    // A follower that no longer follows is remembered, so RoadFollower() returns it, but doControl
    // stays false and the marker is not rewound.
    if (!follower.Follow()) return;
    roadFollowerTr = follower.GetTransform();
    if (auto* marker = splineFollower()) marker->SetPercent(0);
    doControl = true;
}

void BaseRoadMovementController::ReleaseControl() {
    doControl = false;
    IRoadFollower* follower = RoadFollower();
    // After a fail or a win the follower stops following, and the road part it stands on must then
    // stay.
    if (!follower || !follower->Follow()) return;
    // The road behind the player is no longer needed; everything of the part lives under its root.
    if (auto* root = GetSceneObject()->Parent()) engine::Destroy(root, kRoadPartLifetimeAfterRelease);
}

void BaseRoadMovementController::ExitRoad(const ExitRoadEvent&) {
    // The call is virtual, so a derived controller's own release steps run as well.
    ReleaseControl();
}

void BaseRoadMovementController::OnEnable() {
    doControl = false;
    EventManager::RegisterHandler(this, &BaseRoadMovementController::ExitRoad);
}

void BaseRoadMovementController::OnDisable() {
    doControl = false;
    EventManager::UnregisterHandler(this, &BaseRoadMovementController::ExitRoad);
}

}  // namespace TolvarGames::GamePlay::Road
