#pragma once
// The root of the player. It ties the road follower, the base character's animation and the body
// together, turns stairs and bars into animation, and runs the sequences that end a level: the
// stair and bar failures (the player dies), the ragdoll failure of a head obstacle or lava, and the win.
//   {"type": "TolvarGames.GamePlay.Player.PlayerController"}
// Every sequence stops road following, so no movement controller takes the player again, and the
// first sequence is the run's only ending: a later win or failure call does nothing at all, so the
// game hears one result per player.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "framework/events/PlayerEvents.h"
#include "gameplay/body/PlayerEnding.h"

namespace TolvarGames::GamePlay::Road {
class PlayerRoadFollower;
}

namespace TolvarGames::GamePlay::Player {

class BaseCharacterAnimationHandler;
namespace Body {
class BodyController;
}

class PlayerController : public engine::Component {
public:
    // Seconds of game time from a stair failure to leaving the road, then on to the ragdoll.
    static constexpr double kStairFailExitDelay = 0.75;
    static constexpr double kStairFailRagdollDelay = 0.25;
    // Metres a second back down the stairs (and up) that topple the ragdoll whose legs gave out.
    static constexpr float kStairFallPush = 2.5f;
    static constexpr float kStairFallLift = 0.5f;

    bool IsAlive() const { return isAlive; }

    // A player becomes alive each time its component is enabled; nothing here revives a failed one.
    void OnEnable() override;
    void OnDisable() override;

    void OnFirstInput(const Events::FirstInputEvent& event);
    void OnGameStart();
    void OnLevelEnd() {}

    void OnEnterStairs();
    void OnExitStairs();
    void OnLeftLegStairMovement();
    void OnRightLegStairMovement();
    void OnFailStair();

    void OnEnterBars();
    void OnExitBars();
    void OnLeftHandBarMovement();
    void OnRightHandBarMovement();
    void OnFailBar();

    void OnBaseBallFail();
    void OnLavaFail();
    void OnGameWon();

    // The first sequence that ended the run, and the game time it ran at (0 while running).
    PlayerEnding Ending() const { return ending_; }
    // Won or failed: lava burns no more and no other ending follows.
    bool HasEnded() const { return ending_ != PlayerEnding::Running; }
    double EndingSeconds() const { return endingSeconds_; }

    engine::Routine StairFailCor();

    bool isAlive = false;
    engine::Ref<Road::PlayerRoadFollower> roadFollower;
    engine::Ref<BaseCharacterAnimationHandler> animationHandler;
    engine::Ref<Body::BodyController> bodyController;

private:
    void StopRoadFollowing();
    static void SilenceConstantForces();
    static void RagdollBody();
    void RagdollFail();
    static void FailGame();
    // Records the run's ending; false, with nothing recorded, when it had already ended.
    bool BeginEnding(PlayerEnding ending);

    engine::RoutineHandle stairFailCor_;
    PlayerEnding ending_ = PlayerEnding::Running;
    double endingSeconds_ = 0;
};

}  // namespace TolvarGames::GamePlay::Player
