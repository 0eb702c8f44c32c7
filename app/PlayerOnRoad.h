#pragma once
// Where the player stands on the road, as the steering sees it: the road frame of the movement
// controller that moves the player now.
#include "engine/spline/SplineFollower.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

// The spline follower marker (its transform is the road frame) of the controller in control of
// `player`; null before the first hand-over and whenever no controller is in control.
engine::SplineFollower* ControllingMarker(const TolvarGames::GamePlay::Road::PlayerRoadFollower& player);

// The steering's forward lag of `player` in `roadFrame`; 0 while either character is missing.
float ForwardLag(const engine::Transform& roadFrame, const TolvarGames::GamePlay::Road::PlayerRoadFollower& player);

}  // namespace puffrun
