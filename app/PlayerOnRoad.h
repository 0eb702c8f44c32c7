#pragma once
// Where the player stands on the road, as the steering sees it: the road frame of the movement
// controller that moves the player now.
#include "engine/spline/SplineFollower.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace puffrun {

// The spline follower marker (its transform is the road frame) of the controller in control of
// `player`; null before the first hand-over and whenever no controller is in control.
engine::SplineFollower* ControllingMarker(const TolvarGames::GamePlay::Road::PlayerRoadFollower& player);

// How far the physical character lags behind the base character along the road frame's forward axis
// (negative when it is ahead), measured as the steering measures it.
float ForwardLag(const engine::Transform& roadFrame, const TolvarGames::GamePlay::Road::PlayerRoadFollower& player);

}  // namespace puffrun
