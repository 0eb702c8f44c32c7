#pragma once
// What the bar, stair and level-end controllers share: while in control they run the steering step
// each physics step with their own input factor, zero-lag speed and a 2 % forward-offset decay, and
// they handle ExitRoadEvent (the base's enabling). Taking control goes on with the set-up (input on,
// the player told) even when the base step refused a follower that no longer follows; releasing does
// nothing unless in control.
#include "engine/content/Fields.h"
#include "engine/core/Transform.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/road/RoadSteering.h"

namespace TolvarGames::GamePlay::Player {
class PlayerController;
}

namespace TolvarGames::GamePlay::Road {

class PlayerSectionMovementController : public BaseRoadMovementController {
public:
    static constexpr float kForwardOffsetDecay = 0.02f;

    void TakeControl(IRoadFollower& roadFollower) override;
    void ReleaseControl() override;
    void OnPhysicsStep() override;
    // A registration left by a controller destroyed while in control must not outlive it.
    void OnDestroy() override;

    void OnInputEvent(const Events::InputEvent& obj);

    bool IsInputEnable() const { return isInputEnable; }
    const RoadSteering& Steering() const { return steering; }
    // World units of sideways offset per pixel of drag.
    virtual float InputFactor() const = 0;

    engine::Vec2 leftRightOffset{0, 0};

protected:
    // Follow speed at zero lag for this section.
    virtual float ForwardSpeed(const PlayerRoadFollower& follower) const = 0;
    // The section's own set-up after the shared one, and its own steps after release and steering.
    virtual void OnControlTaken(PlayerRoadFollower& follower) = 0;
    virtual void OnControlReleased() {}
    virtual void AfterSteering() {}

    Player::PlayerController* PlayerControllerOf() const { return playerController.Get(); }

private:
    engine::Ref<engine::Transform> splineFollowertr;
    engine::Ref<engine::Transform> physicalCharacterTr;
    engine::Ref<engine::Transform> baseCharacterTr;
    engine::Ref<PlayerRoadFollower> player;
    engine::Ref<Player::PlayerController> playerController;
    RoadSteering steering;
    bool isInputEnable = false;
};

}  // namespace TolvarGames::GamePlay::Road
