#pragma once
// Marks a wall in the level in level content; it has no behaviour of its own.
//   {"type": "TolvarGames.GamePlay.Obstacles.WallObstacle"}
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Obstacles {

class WallObstacle : public engine::Component {};

}  // namespace TolvarGames::GamePlay::Obstacles
