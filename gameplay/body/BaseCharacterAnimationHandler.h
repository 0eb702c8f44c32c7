#pragma once
// The only writer of the base character's animation parameters: ten booleans, each set by its own
// call. Only the two Stop calls ever clear any (the whole bar or stair set, one-sided ones included,
// so a later section starts two-handed or two-legged in the animation).
//   {"type": "TolvarGames.GamePlay.Player.BaseCharacterAnimationHandler"}  next to the Engine.Animator
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace TolvarGames::GamePlay::Player {

class BaseCharacterAnimationHandler : public engine::Component {
public:
    static constexpr const char* running = "Running";
    static constexpr const char* barMove = "BarMove";
    static constexpr const char* barRightHand = "BarRightHand";
    static constexpr const char* barLeftHand = "BarLeftHand";
    static constexpr const char* barFail = "BarFail";
    static constexpr const char* stairMove = "StairMove";
    static constexpr const char* stairRightLeg = "StairRightLeg";
    static constexpr const char* stairLeftLeg = "StairLeftLeg";
    static constexpr const char* stairFail = "StairFail";
    static constexpr const char* win = "Win";

    void OnEnable() override { animator = GetComponent<engine::Animator>(); }

    void StartRunning() { Set(running, true); }
    void StartBarMovement() { Set(barMove, true); }
    void StopBarMovement() {
        Set(barMove, false);
        Set(barLeftHand, false);
        Set(barRightHand, false);
    }
    // The right arm gave out: the character hangs from the left hand alone.
    void StartLeftHandBarMovement() { Set(barLeftHand, true); }
    void StartRightHandBarMovement() { Set(barRightHand, true); }
    void OnFailBarMovement() { Set(barFail, true); }
    void StartStairMovement() { Set(stairMove, true); }
    void StopStairMovement() {
        Set(stairMove, false);
        Set(stairLeftLeg, false);
        Set(stairRightLeg, false);
    }
    // The right leg gave out: the character climbs on the left leg alone.
    void StartLeftLegStairMovement() { Set(stairLeftLeg, true); }
    void StartRightLegStairMovement() { Set(stairRightLeg, true); }
    void OnFailStairMovement() { Set(stairFail, true); }
    void OnWinGame() { Set(win, true); }

    engine::Ref<engine::Animator> animator;

private:
    void Set(const char* parameter, bool value) {
        if (animator) animator->SetBool(parameter, value);
    }
};

}  // namespace TolvarGames::GamePlay::Player
