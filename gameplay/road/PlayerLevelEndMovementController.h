#pragma once
// The controller of a level's last road part, the run across lava: the steering step at 1.5 x the
// player's stairForwardSpeed, drags at 0.0045 world units per pixel, and a lava hit on the whole
// body each time the physics time spent in control since the last hit exceeds `timeInterval`
// (AddLavaStep; reset to 0 at each hit, so 0.55 s at 0.02 s steps makes a hit every 28 steps). The
// run is won through OnGameWon: by the LevelEndGameWinTrigger at its far end, or by the body
// controller's lava hit once nothing is left to burn while this controller is in control. A player
// whose run is over (a head beam on the run failed it) keeps the controller but takes no more hits,
// so a failed run is never burnt out into a win.
//   {"type": "TolvarGames.GamePlay.Road.PlayerLevelEndMovementController",
//    "fields": {"leftRightOffset": [-2, 2], "timeInterval": 0.55}}
#include "gameplay/road/PlayerSectionMovementController.h"

namespace TolvarGames::GamePlay::Player::Body {
class BodyController;
}

namespace TolvarGames::GamePlay::Road {

class PlayerLevelEndMovementController : public PlayerSectionMovementController {
public:
    static constexpr float kInputFactor = 0.0045f;  // world units per pixel
    static constexpr float kSpeedFactor = 1.5f;     // of the player's stair speed

    float InputFactor() const override { return kInputFactor; }
    // The player wins; control is released (the road part stays, the player no longer follows).
    void OnGameWon();

    static void DeclareFields(engine::FieldSet<PlayerLevelEndMovementController>& fields) {
        fields.Required("leftRightOffset", &PlayerLevelEndMovementController::leftRightOffset)
            .Optional("timeInterval", &PlayerLevelEndMovementController::timeInterval);
    }

    float timeInterval = 0.55f;  // seconds of physics time between two lava hits
    double timeInLava = 0;       // physics time in control since the last hit

protected:
    float ForwardSpeed(const PlayerRoadFollower& follower) const override {
        return kSpeedFactor * follower.stairForwardSpeed();
    }
    void OnControlTaken(PlayerRoadFollower& follower) override;
    void AfterSteering() override;

private:
    engine::Ref<Player::Body::BodyController> bodyController;
};

}  // namespace TolvarGames::GamePlay::Road
