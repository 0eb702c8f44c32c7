/*
 * Finds the spline marker that moves the player now and measures the lag in a road frame, asking
 * the player afresh on each call and keeping no state.
 */
#include "app/PlayerOnRoad.h"

#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/RoadSteering.h"

namespace puffrun {

using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerRoadFollower;

engine::SplineFollower* ControllingMarker(const PlayerRoadFollower& player) {
    auto* controller = dynamic_cast<BaseRoadMovementController*>(player.CurrentRoadMovementController());
    // The cast gives null both for no controller and for one of another type. A current controller
    // may still not be in control, so callers must expect null.
    if (!controller || !controller->DoControl()) return nullptr;
    return controller->splineFollower();
}

float ForwardLag(const engine::Transform& roadFrame, const PlayerRoadFollower& player) {
    const engine::Transform* physical = player.PhysicalCharacter();
    const engine::Transform* base = player.BaseCharacter();
    return physical && base ? TolvarGames::GamePlay::Road::RoadSteering::ForwardLag(roadFrame, *physical, *base) : 0;
}

}  // namespace puffrun
