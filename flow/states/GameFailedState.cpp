#include "flow/states/GameFailedState.h"

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameFailedState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameFailedEvent::Create(this));
}

}  // namespace TolvarGames::GameStates
