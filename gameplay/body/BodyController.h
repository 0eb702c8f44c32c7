#pragma once
// The single way in to the five body parts: routes collected items to their part, spends arm
// inflation hand over hand on monkey bars and leg inflation leg over leg on stairs (a limb below
// kSturdyRate gives out for good; both of a pair fail the player), applies the head-obstacle and lava
// hits, and switches parts between physical and direct following of the animation.
//   {"type": "TolvarGames.GamePlay.Player.Body.BodyController", "fields": {"core": "Parts/Core",
//    "rightLeg": "Parts/RightLeg", "leftLeg": "Parts/LeftLeg", "rightArm": "Parts/RightArm",
//    "leftArm": "Parts/LeftArm"}}
// Sits on the bones' object or above it: items look for it upward from the collider that touched them.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "gameplay/body/BodyParts.h"
#include "gameplay/body/IBodyController.h"

namespace TolvarGames::GamePlay::Player {
class PlayerController;
}

namespace TolvarGames::GamePlay::Player::Body {

class BodyController : public engine::Component, public IBodyController {
public:
    static constexpr float kStepCost = 5;      // one bar or stair step
    static constexpr float kSturdyRate = 10;   // a limb below this gives out
    static constexpr float kHeadHitCost = 4;
    static constexpr float kHeadFailRate = 3;  // the core below this after a head hit fails
    static constexpr float kSpentRate = 3;     // lava counts a part at or below this as spent
    static constexpr float kLavaDamage = 7;    // plus one for each spent part
    static constexpr int kBarFirstStepWait = 80;  // physics steps
    static constexpr int kBarStepWait = 37;
    static constexpr int kStairStepWait = 38;

    void OnEnable() override;
    void OnDisable() override;

    void OnCollectBodyPart(IBodyPartCollectable& collectable) override;
    // The part of that kind; null for `All`, an unknown kind or a part content left out.
    BaseBodyPart* Part(BodyPart kind) const;

    void OnEnterStairs();
    void OnExitStair();
    engine::Routine StairMovementCor();
    void CheckStairMovement();
    void OnStairFail();

    void OnEnterBars();
    void OnExitBars();
    engine::Routine BarMovementCor();
    void CheckBarMovement();
    void OnBarsFail();

    void OnHitBeseball();
    void HitAllBody();
    // A blow against the runner: every bone loses its speed along the way the runner faces and goes
    // `backward` metres a second the other way instead, and `upward` faster up (the limbs half of
    // both, so the upper body rocks back); a bone still following the animation then follows it at
    // half strength for `staggerSeconds`. A ragdoll only takes the push, and falls with it.
    void KnockBack(float backward, float upward, float staggerSeconds);

    static void DeclareFields(engine::FieldSet<BodyController>& fields) {
        fields.Required("core", &BodyController::core)
            .Required("rightLeg", &BodyController::rightLeg)
            .Required("leftLeg", &BodyController::leftLeg)
            .Required("rightArm", &BodyController::rightArm)
            .Required("leftArm", &BodyController::leftArm);
    }

    engine::Ref<PlayerController> playerController;
    engine::Ref<Core> core;
    engine::Ref<RightLeg> rightLeg;
    engine::Ref<LeftLeg> leftLeg;
    engine::Ref<RightArm> rightArm;
    engine::Ref<LeftArm> leftArm;
    engine::RoutineHandle stairMovementCor;
    bool isLeftLegSturdy = true;
    bool isRightLegSturdy = true;
    engine::RoutineHandle barMovementCor;
    bool isLeftHandSturdy = true;
    bool isRightHandSturdy = true;

private:
    // One step of a limb: it pays kStepCost and the phone buzzes, unless the limb gave out already.
    static void PayStep(bool sturdy, BaseBodyPart* limb);
    static void SetDirectFollow(BaseBodyPart* part, bool direct);
};

}  // namespace TolvarGames::GamePlay::Player::Body
