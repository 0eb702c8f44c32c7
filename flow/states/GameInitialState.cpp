#include "flow/states/GameInitialState.h"

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameInitialState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameInitialEvent::Create(this));
}

}  // namespace TolvarGames::GameStates
