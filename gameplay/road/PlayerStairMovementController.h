#pragma once
// The controller of a staircase: the steering step at the player's stairForwardSpeed up the
// staircase's spline, drags at 0.0055 world units per pixel. Taking control starts the player's
// stair movement (the leg over leg animation and the body's leg-strength routine); releasing it
// stops that movement. Once the legs have given out the runner climbs no further: the base character
// stays where the legs failed (still steered sideways) until the failure takes it off the stairs.
//   {"type": "TolvarGames.GamePlay.Road.PlayerStairMovementController", "fields": {"leftRightOffset": [-1, 1]}}
#include "gameplay/road/PlayerSectionMovementController.h"

namespace TolvarGames::GamePlay::Road {

class PlayerStairMovementController : public PlayerSectionMovementController {
public:
    static constexpr float kInputFactor = 0.0055f;  // world units per pixel

    float InputFactor() const override { return kInputFactor; }

    static void DeclareFields(engine::FieldSet<PlayerStairMovementController>& fields) {
        fields.Required("leftRightOffset", &PlayerStairMovementController::leftRightOffset);
    }

protected:
    float ForwardSpeed(const PlayerRoadFollower& follower) const override;
    void OnControlTaken(PlayerRoadFollower& follower) override;
    void OnControlReleased() override;
};

}  // namespace TolvarGames::GamePlay::Road
