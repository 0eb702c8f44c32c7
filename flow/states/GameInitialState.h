#pragma once
// The start-up state with the main menu.
#include "flow/states/BaseGameState.h"

namespace TolvarGames::GameStates {

class GameInitialState final : public BaseGameState {
public:
    static void DeclareFields(engine::FieldSet<GameInitialState>& fields) { DeclareStateFields(fields); }

protected:
    void InvokeStateStartEvent() override;
    void OnStateStart() override;
    void OnStateStop() override;
};

}  // namespace TolvarGames::GameStates
