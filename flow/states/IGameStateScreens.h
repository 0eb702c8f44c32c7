#pragma once
// The screens the game states bring up on entry and take down on exit, as the states see them. The
// window library implements it and installs it through GameStateScreensLocator, so the states,
// which sit below the window library, show screens without linking it.

namespace TolvarGames::GameStates {

enum class GameScreen { MainMenu, GamePlay, GameWon, GameFailed };

class IGameStateScreens {
public:
    virtual ~IGameStateScreens() = default;
    // Brings the screen up, making it on first use.
    virtual void Show(GameScreen screen) = 0;
    // Takes the screen down, when there is one, and deactivates it.
    virtual void Hide(GameScreen screen) = 0;
};

}  // namespace TolvarGames::GameStates
