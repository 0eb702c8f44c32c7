#pragma once
// A game state: an authored asset that announces itself on the bus when it starts, then runs its
// entry step; stopping runs its exit step. A transition away from it waits delayForNextState seconds
// of game time when that is above 0.
#include "engine/content/Asset.h"
#include "engine/content/Fields.h"

namespace TolvarGames::GameStates {

class BaseGameState : public engine::DataAsset {
public:
    float DelayForNextState() const { return delayForNextState; }
    bool IsStateActive() const { return isStateActive; }

    void StartState() {
        isStateActive = true;
        InvokeStateStartEvent();
        OnStateStart();
    }
    void StopState() {
        isStateActive = false;
        OnStateStop();
    }

    template <class T>
    static void DeclareStateFields(engine::FieldSet<T>& fields) {
        fields.Required("delayForNextState", &T::delayForNextState);
    }

    float delayForNextState = 0;

protected:
    virtual void InvokeStateStartEvent() = 0;
    virtual void OnStateStart() {}
    virtual void OnStateStop() {}

private:
    bool isStateActive = false;
};

}  // namespace TolvarGames::GameStates
