#pragma once
// Where the game states find their screens. The window library installs its screens when its types
// are registered; without them, the states show nothing.
#include <memory>

#include "flow/states/IGameStateScreens.h"

namespace TolvarGames::GameStates {

class GameStateScreensLocator {
public:
    static void SetScreens(std::shared_ptr<IGameStateScreens> screens) { Slot() = std::move(screens); }
    static void Show(GameScreen screen) {
        if (Slot()) Slot()->Show(screen);
    }
    static void Hide(GameScreen screen) {
        if (Slot()) Slot()->Hide(screen);
    }

private:
    static std::shared_ptr<IGameStateScreens>& Slot() {
        static std::shared_ptr<IGameStateScreens> screens;
        return screens;
    }
};

}  // namespace TolvarGames::GameStates
