/*
 * Declares the state entered through WinGame. Being final, it gives the same answer to an exact
 * class lookup and to IsGameWon's dynamic_cast.
 */
#pragma once
// The level was won.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GameWonState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GameWonState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
