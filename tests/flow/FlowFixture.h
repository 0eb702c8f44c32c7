#pragma once
// The framework fixture with the game flow's types, and a game state system built in code.
#include "flow/FlowTypes.h"
#include "flow/states/GameStateSystem.h"
#include "framework/events/EventManager.h"
#include "framework/events/GameStateEvents.h"
#include "tests/framework/FrameworkFixture.h"

namespace testsupport {

// The six states in their usual order (Paused last, left out on request), each with its delay in
// seconds (0 unless given).
inline std::vector<std::shared_ptr<TolvarGames::GameStates::BaseGameState>> GameStates(
    std::map<std::string, float> delays = {}, bool withPaused = true) {
    using namespace TolvarGames::GameStates;
    auto make = [&](auto state, const char* name) {
        state->delayForNextState = delays.count(name) ? delays[name] : 0.0f;
        return std::shared_ptr<BaseGameState>(state);
    };
    std::vector<std::shared_ptr<BaseGameState>> states = {
        make(std::make_shared<GameInitialState>(), "Initial"), make(std::make_shared<GameReadyState>(), "Ready"),
        make(std::make_shared<GamePlayingState>(), "Playing"), make(std::make_shared<GameWonState>(), "Won"),
        make(std::make_shared<GameFailedState>(), "Failed")};
    if (withPaused) states.push_back(make(std::make_shared<GamePausedState>(), "Paused"));
    return states;
}

class FlowTest : public FrameworkTest {
protected:
    void RegisterTypes() override { TolvarGames::GameStates::RegisterFlowTypes(); }

    // The six states, each with its delay (seconds), in a system that comes up at once.
    TolvarGames::GameStates::GameStateSystem* PlaceStates(std::map<std::string, float> delays = {},
                                                          bool useHistory = false, bool withPaused = true) {
        using TolvarGames::GameStates::GameStateSystem;
        return Place<GameStateSystem>("GameStateSystem", [&](GameStateSystem& system) {
            system.gameStates = GameStates(delays, withPaused);
            system.useHistoryForInitialState = useHistory;
        });
    }
};

}  // namespace testsupport
