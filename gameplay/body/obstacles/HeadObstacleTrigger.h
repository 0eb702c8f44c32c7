#pragma once
// A beam or bat at head height across the road. The first body collider that enters its trigger
// strikes the core once (the body controller takes 4 off it and fails the player if it is then below
// 3) and the phone buzzes; it strikes again only after it is enabled anew.
//   {"type": "TolvarGames.GamePlay.Obstacles.HeadObstacleTrigger"}
// The object needs a trigger collider on a layer that meets the bones.
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Obstacles {

class HeadObstacleTrigger : public engine::Component {
public:
    void OnEnable() override { canEnter = true; }
    void OnTriggerEnter(engine::Collider& other) override;

    bool canEnter = true;
};

}  // namespace TolvarGames::GamePlay::Obstacles
