/*
 * Sends the failed event and then shows the failed screen, in the order StartState calls these
 * steps; StopState leads to the same screen being hidden.
 */
#include "flow/states/GameFailedState.h"

#include "flow/states/GameStateScreensLocator.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameFailedState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameFailedEvent::Create(this));
}

void GameFailedState::OnStateStart() {
    GameStateScreensLocator::Show(GameScreen::GameFailed);
}

void GameFailedState::OnStateStop() {
    GameStateScreensLocator::Hide(GameScreen::GameFailed);
}

}  // namespace TolvarGames::GameStates
