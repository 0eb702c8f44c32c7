/*
 * Declares a state that adds only its start event. It has no start or stop hook of its own.
 */
#pragma once
// Play is paused.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GamePausedState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GamePausedState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
};

}  // namespace TolvarGames::GameStates
