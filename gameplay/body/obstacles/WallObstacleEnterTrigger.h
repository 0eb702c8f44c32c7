#pragma once
// Marks the trigger in front of a wall in level content; it has no behaviour of its own.
//   {"type": "TolvarGames.GamePlay.Obstacles.WallObstacleEnterTrigger"}
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Obstacles {

class WallObstacleEnterTrigger : public engine::Component {};

}  // namespace TolvarGames::GamePlay::Obstacles
