#include "flow/states/GameWonState.h"

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameWonState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameWonEvent::Create(this));
}

}  // namespace TolvarGames::GameStates
