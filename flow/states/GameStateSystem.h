#pragma once
// The game state machine: exactly one current state among the authored ones, transitions on request
// (delayed while the current state asks for it), a saved history of the states entered, and saved
// counters of games started, won and failed.
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Routine.h"
#include "flow/states/BaseGameState.h"
#include "flow/states/GameFailedState.h"
#include "flow/states/GameInitialState.h"
#include "flow/states/GamePausedState.h"
#include "flow/states/GamePlayingState.h"
#include "flow/states/GameReadyState.h"
#include "flow/states/GameWonState.h"
#include "framework/BaseSystem.h"
#include "framework/events/LevelEvents.h"

namespace TolvarGames::GameStates {

class GameStateSystem final : public Core::BaseSystem<GameStateSystem> {
public:
    void Initialize() override;
    void DeInitialize() override;
    void PreSave() override;

    void StartGame();
    void PauseGame();
    void ResumeGame();
    void WinGame();
    void FailGame();
    void OnLevelLoaded(const Events::LevelLoadedEvent& event);

    // Requests a transition: ignored while the current state is inactive, delayed by the current
    // state's delayForNextState on the shared scheduler, otherwise done at once.
    void MoveToState(std::type_index nextState);
    template <class S>
    void MoveToState() {
        MoveToState(std::type_index(typeid(S)));
    }
    // Performs a transition now; nothing when `nextState` is already current.
    void MoveToStateInstantly(std::type_index nextState);

    // Reading with no current state makes the initial state current.
    BaseGameState* CurrentGameState();
    void SetCurrentGameState(BaseGameState* state);

    bool IsGameInitialState() { return Is<GameInitialState>(); }
    bool IsGamePlaying() { return Is<GamePlayingState>(); }
    bool IsGamePaused() { return Is<GamePausedState>(); }
    bool IsGameWon() { return Is<GameWonState>(); }
    bool IsGameFailed() { return Is<GameFailedState>(); }

    int GamesStarted() const { return gamesStarted; }
    int GamesWon() const { return gamesWon; }
    int GamesFailed() const { return gamesFailed; }
    bool IsNewUser() const { return isNewUser; }
    // Registered class names, bottom first; the back is the top of the stack.
    const std::vector<std::string>& GameStateHistory() const { return gameStateHistory; }

    // The state of exactly this class; throws std::runtime_error when the list has none.
    BaseGameState* TryGetGameState(std::type_index type) const;
    BaseGameState* GetGameState(std::type_index type) const;

    static void DeclareFields(engine::FieldSet<GameStateSystem>& fields) {
        fields.Required("gameStates", &GameStateSystem::gameStates)
            .Optional("useHistoryForInitialState", &GameStateSystem::useHistoryForInitialState);
    }
    static void DeclareSaved(Save::SavedFields<GameStateSystem>& saved) {
        saved.Add(Save::SavedAsAttribute("Tolvar.Game.GamesStarted"), &GameStateSystem::gamesStarted)
            .Add(Save::SavedAsAttribute("Tolvar.Game.GamesWon"), &GameStateSystem::gamesWon)
            .Add(Save::SavedAsAttribute("Tolvar.Game.GamesFailed"), &GameStateSystem::gamesFailed)
            .Add(Save::SavedAsAttribute("Tolvar.Game.IsNewUser"), &GameStateSystem::isNewUser)
            .Add(Save::SavedAsAttribute("Tolvar.Game.History"), &GameStateSystem::gameStateHistory);
    }

    std::vector<std::shared_ptr<BaseGameState>> gameStates;
    bool useHistoryForInitialState = false;

private:
    template <class S>
    bool Is() {
        return dynamic_cast<S*>(CurrentGameState()) != nullptr;
    }
    void InitializeState();
    void ClearHistoryExceptLastOne();
    void PushHistory(const BaseGameState& state);
    static engine::Routine MoveAfterDelay(engine::Ref<GameStateSystem> system, float delay,
                                          std::type_index nextState);

    BaseGameState* _currentGameState = nullptr;
    int gamesStarted = 0;
    int gamesWon = 0;
    int gamesFailed = 0;
    bool isNewUser = true;
    std::vector<std::string> gameStateHistory;
};

}  // namespace TolvarGames::GameStates
