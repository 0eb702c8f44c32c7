/*
 * Picks the window type that belongs to a game screen and hands it to one of two templates.
 * ShowScreen makes the window if needed and leaves one that is already up alone; HideScreen works
 * only on a window that exists. The window system is looked up on each call, so no window pointer
 * is kept between states.
 */
#include "ui/screens/GameStateWindows.h"

#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GamePlayWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/windows/IWindowExtentions.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

using GameStates::GameScreen;

namespace {
// A screen already up (the in-game screen from the ready state into play) stays as it is.
template <class W>
void ShowScreen(WindowSystem& windows) {
    W* window = windows.ForceGet<W>();
    // The last test lets a window that is on its way out be shown again, even if it still counts
    // as visible.
    if (window && (window->IsVisible() || window->IsAppearing()) && !window->IsDisappearing()) return;
    IWindowExtentions::Show(window);
}

template <class W>
void HideScreen(WindowSystem& windows) {
    // Get, not ForceGet: hiding a screen that was never shown must not create it.
    if (W* window = windows.Get<W>()) window->Disappear(std::nullopt, std::nullopt, true);
}
}  // namespace

void GameStateWindows::Show(GameScreen screen) {
    WindowSystem* windows = Core::Tolvar::FindSystem<WindowSystem>();
    if (!windows) return;
    // There is no default, so a GameScreen value without a case shows nothing; a new screen needs
    // a case here and in Hide.
    switch (screen) {
        case GameScreen::MainMenu: return ShowScreen<MainMenuWindow>(*windows);
        case GameScreen::GamePlay: return ShowScreen<GamePlayWindow>(*windows);
        case GameScreen::GameWon: return ShowScreen<GameWonWindow>(*windows);
        case GameScreen::GameFailed: return ShowScreen<GameFailedWindow>(*windows);
    }
}

void GameStateWindows::Hide(GameScreen screen) {
    WindowSystem* windows = Core::Tolvar::FindSystem<WindowSystem>();
    if (!windows) return;
    switch (screen) {
        case GameScreen::MainMenu: return HideScreen<MainMenuWindow>(*windows);
        case GameScreen::GamePlay: return HideScreen<GamePlayWindow>(*windows);
        case GameScreen::GameWon: return HideScreen<GameWonWindow>(*windows);
        case GameScreen::GameFailed: return HideScreen<GameFailedWindow>(*windows);
    }
}

}  // namespace TolvarGames::Windows
