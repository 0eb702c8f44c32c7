#pragma once
// The game states' screens as windows: showing one is ForceGet and Appear (the window is made from
// its template on first use); hiding it is Get and a disappear that deactivates it at the end. With
// no window system running (a scene without the UI), the states show nothing.
#include "flow/states/IGameStateScreens.h"

namespace TolvarGames::Windows {

class GameStateWindows final : public GameStates::IGameStateScreens {
public:
    void Show(GameStates::GameScreen screen) override;
    void Hide(GameStates::GameScreen screen) override;
};

}  // namespace TolvarGames::Windows
