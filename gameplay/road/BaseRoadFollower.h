#pragma once
// A road follower component: remembers the controller it was last handed to and releases that one
// before the next takes over. Handing it to its current controller again releases and retakes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/road/IRoadFollower.h"
#include "gameplay/road/IRoadMovementController.h"

namespace TolvarGames::GamePlay::Road {

class BaseRoadFollower : public engine::Component, public IRoadFollower {
public:
    bool Follow() const override { return follow; }
    engine::Transform* GetTransform() override { return engine::Component::GetTransform(); }
    void TakeRoadFollowerControl(IRoadMovementController& movementController) override;

    // The controller last handed to; null at start or once its road part is gone.
    IRoadMovementController* CurrentRoadMovementController() const;

    // Cleared when the player fails or wins; nothing sets it back.
    bool follow = true;

private:
    // Controllers are components; held weakly so a destroyed road part leaves no dangling pointer.
    engine::Ref<engine::Component> currentRoadMovementController_;
};

}  // namespace TolvarGames::GamePlay::Road
