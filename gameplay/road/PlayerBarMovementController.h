#pragma once
// The controller of a monkey-bar section: the steering step at the player's barForwardSpeed, drags
// at 0.0055 world units per pixel. Taking control starts the player's bar movement (the hand over
// hand animation and the body's arm-strength routine); releasing it stops that movement.
//   {"type": "TolvarGames.GamePlay.Road.PlayerBarMovementController",
//    "fields": {"leftRightOffset": [-0.5, 0.5], "hangDepth": 0.3}}
// While crossing, the base character hangs `hangDepth` below the road frame, eased in over a few
// tenths of a second from the height it arrived at: the hanging body, whose head is as high as its
// hands, then passes under the rungs instead of through them, however puffed up its head.
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "gameplay/road/PlayerSectionMovementController.h"

namespace TolvarGames::GamePlay::Road {

class PlayerBarMovementController : public PlayerSectionMovementController {
public:
    static constexpr float kInputFactor = 0.0055f;  // world units per pixel
    // Share of the remaining way down the base character goes each physics step.
    static constexpr float kHangEase = 0.1f;

    float InputFactor() const override { return kInputFactor; }
    // How far below the road frame the base character hangs now.
    float CurrentHangDepth() const { return currentHangDepth; }

    static void DeclareFields(engine::FieldSet<PlayerBarMovementController>& fields) {
        fields.Required("leftRightOffset", &PlayerBarMovementController::leftRightOffset)
            .Optional("hangDepth", &PlayerBarMovementController::hangDepth, engine::AtLeast(0));
    }

    float hangDepth = 0;

protected:
    float ForwardSpeed(const PlayerRoadFollower& follower) const override { return follower.barForwardSpeed(); }
    void OnControlTaken(PlayerRoadFollower& follower) override;
    void OnControlReleased() override;
    void AfterSteering() override;

private:
    engine::Ref<engine::Transform> baseCharacter;
    float currentHangDepth = 0;
};

}  // namespace TolvarGames::GamePlay::Road
