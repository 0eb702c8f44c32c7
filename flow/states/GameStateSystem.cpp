/*
 * Moves the game between its authored states. Calls such as StartGame and the level-loaded event
 * name a target class to MoveToState, which either waits on the shared scheduler or goes straight
 * to MoveToStateInstantly. That stops the current state, looks up the next one by class, records
 * it and starts it. The registered name of a state is pushed on the history as it becomes current,
 * and InitializeState can take the game back there on a later run. Counters and history are saved
 * fields, so they have to be loaded before Initialize.
 */
#include "flow/states/GameStateSystem.h"

#include <limits>
#include <stdexcept>

#include "engine/core/Format.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "flow/states/SharedRoutineScheduler.h"
#include "framework/events/EventManager.h"
#include "util/StringExtentions.h"

namespace TolvarGames::GameStates {

namespace {
// Counters come from a file anyone can edit; they stop at the top instead of wrapping.
void CountUp(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}
}  // namespace

// The first state is started before the level handler is registered, so a level event cannot ask
// for a transition until there is a state to leave.
void GameStateSystem::Initialize() {
    BaseSystem::Initialize();
    InitializeState();
    Events::EventManager::RegisterHandler<&GameStateSystem::OnLevelLoaded>(this);
}

void GameStateSystem::DeInitialize() {
    BaseSystem::DeInitialize();
    Events::EventManager::UnregisterHandler<&GameStateSystem::OnLevelLoaded>(this);
}

void GameStateSystem::PreSave() {
    BaseSystem::PreSave();
    ClearHistoryExceptLastOne();
}

void GameStateSystem::StartGame() {
    CountUp(gamesStarted);
    MoveToState<GamePlayingState>();
}
void GameStateSystem::PauseGame() {
    MoveToState<GamePausedState>();
}
void GameStateSystem::ResumeGame() {
    MoveToState<GamePlayingState>();
}
void GameStateSystem::WinGame() {
    CountUp(gamesWon);
    MoveToState<GameWonState>();
}
void GameStateSystem::FailGame() {
    CountUp(gamesFailed);
    MoveToState<GameFailedState>();
}
void GameStateSystem::OnLevelLoaded(const Events::LevelLoadedEvent&) {
    MoveToState<GameReadyState>();
}

void GameStateSystem::MoveToState(std::type_index nextState) {
    BaseGameState* current = CurrentGameState();
    if (!current->IsStateActive()) return;
    if (current->DelayForNextState() > 0) {
        // The target class is fixed now, but the state to leave is read again when the wait ends.
        // Leaving the ready state cancels the wait, because its stop hook calls StopAll on this
        // same scheduler.
        SharedRoutineScheduler::Get().Start(MoveAfterDelay(this, current->DelayForNextState(), nextState));
        return;
    }
    MoveToStateInstantly(nextState);
}

// Static and given a Ref instead of using this, since the system may be destroyed during the wait;
// the test after co_await then drops the move.
engine::Routine GameStateSystem::MoveAfterDelay(engine::Ref<GameStateSystem> system, float delay,
                                                std::type_index nextState) {
    co_await engine::WaitSeconds{delay};
    if (system) system->MoveToStateInstantly(nextState);
}

void GameStateSystem::MoveToStateInstantly(std::type_index nextState) {
    BaseGameState* current = CurrentGameState();
    if (std::type_index(typeid(*current)) == nextState) return;
    current->StopState();
    SetCurrentGameState(TryGetGameState(nextState));
    CurrentGameState()->StartState();
}

BaseGameState* GameStateSystem::CurrentGameState() {
    if (!_currentGameState) {
        _currentGameState = TryGetGameState(typeid(GameInitialState));
        PushHistory(*_currentGameState);
        engine::Log::Info("Newly initialized current state added to history: " +
                          Utilities::StringExtentions::GetLastType(gameStateHistory.back()));
    }
    return _currentGameState;
}

void GameStateSystem::SetCurrentGameState(BaseGameState* state) {
    _currentGameState = state;
    PushHistory(*state);
}

// typeid on a reference to a polymorphic object yields its concrete class, so the name stored is
// that of the derived state, not of BaseGameState.
void GameStateSystem::PushHistory(const BaseGameState& state) {
    gameStateHistory.push_back(engine::TypeRegistry::NameOf(typeid(state)));
}

// Matches the exact class, skips null entries and returns the first hit. The list keeps ownership,
// so the pointer is good only while its entry stays in gameStates.
BaseGameState* GameStateSystem::GetGameState(std::type_index type) const {
    for (const auto& state : gameStates)
        if (state && std::type_index(typeid(*state)) == type) return state.get();
    return nullptr;
}

BaseGameState* GameStateSystem::TryGetGameState(std::type_index type) const {
    if (BaseGameState* state = GetGameState(type)) return state;
    throw std::runtime_error(engine::Format("There is no state for {0} in the Game State List!",
                                            engine::TypeRegistry::NameOf(type)));
}

void GameStateSystem::InitializeState() {
    if (!gameStateHistory.empty() && useHistoryForInitialState) {
        const std::string saved = gameStateHistory.back();
        // Popped first because SetCurrentGameState pushes the same name again; otherwise each
        // restore would add a duplicate. An unknown name stays removed.
        gameStateHistory.pop_back();
        const engine::TypeInfo* type = engine::TypeRegistry::Find(saved);
        if (type && GetGameState(type->type)) {
            SetCurrentGameState(GetGameState(type->type));
            engine::Log::Info("Loaded current state from history.");
        } else {
            // A history from another version (or an edited file) names no state we have.
            engine::Log::Warning("The saved state '" + saved +
                                 "' is not in the Game State List; starting in the initial state.");
        }
    }
    // If nothing was restored, this call to CurrentGameState is what selects the initial state and
    // records it.
    engine::Log::Info("Current state: " + Utilities::StringExtentions::GetLastType(
                                              engine::TypeRegistry::NameOf(typeid(*CurrentGameState()))));
    CurrentGameState()->StartState();
}

// Keeps the newest entry, the one a restore reads: a history of three names shrinks to the last.
// The size check also protects end() - 1, which is undefined on an empty vector.
void GameStateSystem::ClearHistoryExceptLastOne() {
    if (gameStateHistory.size() > 1)
        gameStateHistory.erase(gameStateHistory.begin(), gameStateHistory.end() - 1);
}

}  // namespace TolvarGames::GameStates
