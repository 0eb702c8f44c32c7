#include "flow/states/GameReadyState.h"

#include "flow/states/GameStateScreensLocator.h"
#include "flow/states/SharedRoutineScheduler.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"

namespace TolvarGames::GameStates {

void GameReadyState::InvokeStateStartEvent() {
    Events::EventManager::Send(Events::GameReadyEvent::Create(this));
}

void GameReadyState::OnStateStart() {
    GameStateScreensLocator::Show(GameScreen::GamePlay);
}

// Pending delayed transitions and anything else on the shared scheduler end with the ready state.
void GameReadyState::OnStateStop() {
    SharedRoutineScheduler::Get().StopAll();
}

}  // namespace TolvarGames::GameStates
