/*
 * Shows the gameplay screen while play runs and announces both the start and the end of play.
 */
#include "flow/states/GamePlayingState.h"

#include "flow/states/GameStateScreensLocator.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GamePlayingState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GamePlayingEvent::Create(this));
}

void GamePlayingState::OnStateStart() {
    GameStateScreensLocator::Show(GameScreen::GamePlay);
}

// The end event goes out before the screen is hidden, so a handler run during Send still finds it
// up.
void GamePlayingState::OnStateStop() {
    Events::EventManager::Send(Events::GamePlayingEndEvent::Create());
    GameStateScreensLocator::Hide(GameScreen::GamePlay);
}

}  // namespace TolvarGames::GameStates
