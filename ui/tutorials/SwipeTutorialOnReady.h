#pragma once
// Invites the first touch of a level: whenever the ready state starts, the swipe tutorial comes up
// under the main canvas's safe area; touching it starts the game.
#include "engine/core/Component.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::Windows::Tutorial {

class SwipeTutorialOnReady final : public engine::Component {
public:
    void OnEnable() override;
    void OnDisable() override;
    void OnGameReady(const Events::GameReadyEvent& event);
};

}  // namespace TolvarGames::Windows::Tutorial
