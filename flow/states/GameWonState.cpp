/*
 * Announces a win with an event and keeps the win screen up for as long as the state lasts.
 */
#include "flow/states/GameWonState.h"

#include "flow/states/GameStateScreensLocator.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameWonState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameWonEvent::Create(this));
}

void GameWonState::OnStateStart() {
    GameStateScreensLocator::Show(GameScreen::GameWon);
}

// Must name the same screen as OnStateStart, or the win screen would stay up.
void GameWonState::OnStateStop() {
    GameStateScreensLocator::Hide(GameScreen::GameWon);
}

}  // namespace TolvarGames::GameStates
