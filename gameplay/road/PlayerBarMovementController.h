#pragma once
// The controller of a monkey-bar section: the steering step at the player's barForwardSpeed, drags
// at 0.0055 world units per pixel. Taking control starts the player's bar movement (the hand over
// hand animation and the body's arm-strength routine); releasing it stops that movement.
//   {"type": "TolvarGames.GamePlay.Road.PlayerBarMovementController", "fields": {"leftRightOffset": [-0.5, 0.5]}}
#include "gameplay/road/PlayerSectionMovementController.h"

namespace TolvarGames::GamePlay::Road {

class PlayerBarMovementController : public PlayerSectionMovementController {
public:
    static constexpr float kInputFactor = 0.0055f;  // world units per pixel

    float InputFactor() const override { return kInputFactor; }

    static void DeclareFields(engine::FieldSet<PlayerBarMovementController>& fields) {
        fields.Required("leftRightOffset", &PlayerBarMovementController::leftRightOffset);
    }

protected:
    float ForwardSpeed(const PlayerRoadFollower& follower) const override { return follower.barForwardSpeed(); }
    void OnControlTaken(PlayerRoadFollower& follower) override;
    void OnControlReleased() override;
};

}  // namespace TolvarGames::GamePlay::Road
