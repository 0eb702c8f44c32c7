#pragma once
// The player's scene object: whether the player is alive, and (as the body grows) the sequences that
// end a level. The road side asks it only whether the player still lives.
#include "engine/core/Component.h"

namespace TolvarGames::GamePlay::Player {

class PlayerController : public engine::Component {
public:
    bool IsAlive() const { return isAlive; }

    // A player becomes alive each time its component is enabled; nothing here revives a failed one.
    void OnEnable() override { isAlive = true; }

    bool isAlive = false;
};

}  // namespace TolvarGames::GamePlay::Player
