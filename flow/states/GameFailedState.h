/*
 * Fits the failed level's event and screen into BaseGameState's start and stop sequence, with no
 * authored fields beyond the base's.
 */
#pragma once
// The level was failed.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GameFailedState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GameFailedState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
