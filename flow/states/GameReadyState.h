#pragma once
// A level is loaded and waits for the first touch. The in-game screen comes up already, so the
// player sees the level's number and the coins while the hand shows how to start; the playing
// state keeps it up.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GameReadyState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GameReadyState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
