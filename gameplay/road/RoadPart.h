#pragma once
// The ordinary road part.
//   {"type": "TolvarGames.GamePlay.Road.RoadPart",
//    "fields": {"follower": "Controller", "splineFollower": "Controller", "leftRightOffset": [-2, 2]}}
#include "gameplay/road/BaseRoadPart.h"

namespace TolvarGames::GamePlay::Road {

class RoadPart : public BaseRoadPart {
public:
    static void DeclareFields(engine::FieldSet<RoadPart>& fields) { DeclareRoadPartFields(fields); }
};

}  // namespace TolvarGames::GamePlay::Road
