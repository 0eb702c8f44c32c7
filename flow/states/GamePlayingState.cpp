#include "flow/states/GamePlayingState.h"

#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GamePlayingState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GamePlayingEvent::Create(this));
}

void GamePlayingState::OnStateStop() {
    Events::EventManager::Send(Events::GamePlayingEndEvent::Create());
}

}  // namespace TolvarGames::GameStates
