#pragma once
// A level is loaded and waits for the first touch.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GameReadyState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GameReadyState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
