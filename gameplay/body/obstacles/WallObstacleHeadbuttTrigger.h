#pragma once
// Marks the part of a wall the player headbutts in level content; it has no behaviour of its own.
//   {"type": "TolvarGames.GamePlay.Obstacles.WallObstacleHeadbuttTrigger"}
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Obstacles {

class WallObstacleHeadbuttTrigger : public engine::Component {};

}  // namespace TolvarGames::GamePlay::Obstacles
