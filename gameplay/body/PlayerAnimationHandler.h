#pragma once
// Exposes the animator of its object or below it, found on first use. Nothing in the game reads it;
// it is there for tools and authored bindings.
//   {"type": "TolvarGames.GamePlay.Player.PlayerAnimationHandler"}
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace TolvarGames::GamePlay::Player {

class PlayerAnimationHandler : public engine::Component {
public:
    engine::Animator* animator() {
        if (!_animator) _animator = GetComponentInChildren<engine::Animator>();
        return _animator.Get();
    }

private:
    engine::Ref<engine::Animator> _animator;
};

}  // namespace TolvarGames::GamePlay::Player
