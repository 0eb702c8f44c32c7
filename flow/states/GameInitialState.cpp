/*
 * Announces the initial state on the bus before the main menu is shown, as StartState orders the
 * steps, and hides the menu when the state stops.
 */
#include "flow/states/GameInitialState.h"

#include "flow/states/GameStateScreensLocator.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameInitialState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameInitialEvent::Create(this));
}

void GameInitialState::OnStateStart() {
    GameStateScreensLocator::Show(GameScreen::MainMenu);
}

void GameInitialState::OnStateStop() {
    GameStateScreensLocator::Hide(GameScreen::MainMenu);
}

}  // namespace TolvarGames::GameStates
