/*
 * Announces a pause by sending a GamePausedEvent built with this state; it touches no screen.
 */
#include "flow/states/GamePausedState.h"

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GamePausedState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GamePausedEvent::Create(this));
}

}  // namespace TolvarGames::GameStates
