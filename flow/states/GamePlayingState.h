/*
 * Declares the state for active play, which needs both hooks because its screen has to be shown
 * and hidden in pairs.
 */
#pragma once
// The level is being played.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GamePlayingState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GamePlayingState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
