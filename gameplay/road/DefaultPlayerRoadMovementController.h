#pragma once
// The controller of ordinary road parts: while in control it runs the steering step each physics
// step at the player's maxForwardSpeed with a 1 % forward-offset decay, and turns drags into
// sideways offset at 0.007 world units per pixel.
//
// The first road part of a level waits for PlayerReadyEvent, then takes the player on the first
// input and sends FirstInputEvent. Its input handler is registered on enabling and again on taking
// control, so while it is in control every drag counts twice. It does not handle ExitRoadEvent.
//   {"type": "TolvarGames.GamePlay.Road.DefaultPlayerRoadMovementController",
//    "fields": {"isFirstRoadPart": true, "leftRightOffset": [-2, 2]}}
#include "engine/content/Fields.h"
#include "engine/core/Transform.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/road/BaseRoadMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "gameplay/road/RoadSteering.h"

namespace TolvarGames::GamePlay::Road {

class DefaultPlayerRoadMovementController : public BaseRoadMovementController {
public:
    static constexpr float kInputFactor = 0.007f;  // world units per pixel
    static constexpr float kForwardOffsetDecay = 0.01f;

    void TakeControl(IRoadFollower& roadFollower) override;
    void ReleaseControl() override;

    // Replace the base's enabling: no ExitRoadEvent handling here.
    void OnEnable() override;
    void OnDisable() override;
    // The first part may still hold a registration here (taken but never released); a destroyed
    // controller must not be called, so every one left goes.
    void OnDestroy() override;
    void OnPhysicsStep() override;

    void OnPlayerReady(const Events::PlayerReadyEvent& obj);
    void OnInputEvent(const Events::InputEvent& obj);

    bool IsInputEnable() const { return isInputEnable; }
    const RoadSteering& Steering() const { return steering; }

    static void DeclareFields(engine::FieldSet<DefaultPlayerRoadMovementController>& fields) {
        fields.Optional("isFirstRoadPart", &DefaultPlayerRoadMovementController::isFirstRoadPart)
            .Required("leftRightOffset", &DefaultPlayerRoadMovementController::leftRightOffset);
    }

    bool isFirstRoadPart = false;
    engine::Vec2 leftRightOffset{0, 0};

private:
    bool IsPlayerAlive(const PlayerRoadFollower& follower) const;

    engine::Ref<engine::Transform> splineFollowertr;
    engine::Ref<engine::Transform> physicalCharacterTr;
    engine::Ref<engine::Transform> baseCharacterTr;
    engine::Ref<PlayerRoadFollower> player;
    RoadSteering steering;
    bool isInputEnable = false;
    bool isFirstInput = true;
};

}  // namespace TolvarGames::GamePlay::Road
