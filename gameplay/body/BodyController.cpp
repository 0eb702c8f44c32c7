/*
 * Turns what happens to the runner into changes of the five parts' inflation: items add, while
 * steps on stairs and bars, head hits and lava subtract, each through the part's own
 * OnCollectBodyPart, which keeps the rate in bounds. Stairs and bars each run an endless routine
 * that charges one limb, waits some physics steps, then checks whether a limb has become too weak.
 * The sturdy flags link the two: a check clears them and PayStep obeys them. Failures go to the
 * PlayerController. Each enter call needs its exit call, which stops the routine and returns the
 * parts to physical following.
 */
#include "gameplay/body/BodyController.h"

#include <array>
#include <vector>

#include "audio/vibration/VibrationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "framework/Tolvar.h"
#include "framework/events/BodyEvents.h"
#include "framework/events/EventManager.h"
#include "gameplay/body/PlayerController.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::GamePlay::Player::Body {

namespace {
// Null while the application quits; a pulse then is simply left out.
AudioSystems::Vibration::VibrationSystem* Vibration() {
    return TolvarGames::Core::Tolvar::GetSystem<AudioSystems::Vibration::VibrationSystem>();
}

// Awaited inside another routine, it holds that routine back for the given number of physics
// steps, so the pace of paying follows simulation time and not the frame rate. Zero steps return
// at once.
engine::Routine WaitPhysicsSteps(int steps) {
    for (int i = 0; i < steps; ++i) co_await engine::NextPhysicsStep{};
}

// The parts in the order given, empty where content left a reference out.
template <class... P>
std::array<BaseBodyPart*, sizeof...(P)> Parts(const engine::Ref<P>&... parts) {
    // The references have five different types; casting them to the base lets one loop treat them
    // alike. Missing parts stay in the array as null, so each loop has to test before use.
    return {static_cast<BaseBodyPart*>(parts.Get())...};
}
}  // namespace

// The only place here that makes limbs sturdy again: refilling a limb that gave out does not bring
// it back.
void BodyController::OnEnable() {
    playerController = GetComponentInParent<PlayerController>();
    stairMovementCor = {};
    barMovementCor = {};
    isLeftLegSturdy = isRightLegSturdy = isLeftHandSturdy = isRightHandSturdy = true;
}

void BodyController::OnDisable() {
    StopRoutine(barMovementCor);
}

BaseBodyPart* BodyController::Part(BodyPart kind) const {
    switch (kind) {
        case BodyPart::Core:
            return core.Get();
        case BodyPart::LeftArm:
            return leftArm.Get();
        case BodyPart::RightArm:
            return rightArm.Get();
        case BodyPart::LeftLeg:
            return leftLeg.Get();
        case BodyPart::RightLeg:
            return rightLeg.Get();
        default:
            return nullptr;
    }
}

void BodyController::OnCollectBodyPart(IBodyPartCollectable& collectable) {
    const BodyPart kind = collectable.GetBodyPartType();
    if (kind == BodyPart::All) {
        // Each part is clamped on its own; the item is asked for its value before every part.
        for (BaseBodyPart* part : Parts(core, rightLeg, leftLeg, rightArm, leftArm))
            if (part) part->OnCollectBodyPart(collectable.InflationValue());
    } else if (BaseBodyPart* part = Part(kind)) {
        part->OnCollectBodyPart(collectable.InflationValue());
    }
    // Sent once per item, after the rates have changed, and also when the item's part is missing.
    Events::EventManager::Send(Events::ItemCollectedEvent::Create(this, kind));
}

void BodyController::PayStep(bool sturdy, BaseBodyPart* limb) {
    if (!sturdy || !limb) return;
    // The part clamps the result, so with the default minimum of 0 a limb at 3 ends at 0, not at
    // -2.
    limb->OnCollectBodyPart(-kStepCost);
    Events::EventManager::Send(Events::LimbStepEvent::Create(limb));
    if (auto* vibration = Vibration()) vibration->TriggerMedium();
}

void BodyController::SetDirectFollow(BaseBodyPart* part, bool direct) {
    if (part) part->SetDirectFollow(direct);
}

// ---- Stairs -------------------------------------------------------------------------------------

void BodyController::OnEnterStairs() {
    // Without this, entering twice would leave two routines charging the legs at once.
    StopRoutine(stairMovementCor);
    stairMovementCor = StartRoutine(StairMovementCor());
    for (BaseBodyPart* part : Parts(rightLeg, leftLeg, rightArm, leftArm, core))
        SetDirectFollow(part, true);
}

void BodyController::OnExitStair() {
    StopRoutine(stairMovementCor);
    for (BaseBodyPart* part : Parts(rightLeg, leftLeg, rightArm, leftArm, core))
        SetDirectFollow(part, false);
}

engine::Routine BodyController::StairMovementCor() {
    co_await engine::NextFrame{};
    // Only stopping the routine ends this loop. With both legs at 22, the payments go right 17,
    // left 17, right 12, left 12, right 7. The next check drops the right leg, the left then pays
    // down to 7, and the check after that fails the player.
    while (true) {
        PayStep(isRightLegSturdy, rightLeg.Get());
        co_await WaitPhysicsSteps(kStairStepWait);
        CheckStairMovement();
        PayStep(isLeftLegSturdy, leftLeg.Get());
        co_await WaitPhysicsSteps(kStairStepWait);
        CheckStairMovement();
    }
}

void BodyController::CheckStairMovement() {
    // A rate of exactly 10 still holds. If both legs are too weak in one check, the right is
    // dropped first while the left still counts as sturdy, so the failure is reported once, by the
    // second block.
    if (isRightLegSturdy && rightLeg && rightLeg->GetInflationRate() < kSturdyRate) {
        isRightLegSturdy = false;
        if (isLeftLegSturdy) {
            if (playerController) playerController->OnLeftLegStairMovement();
        } else {
            OnStairFail();
        }
    }
    if (isLeftLegSturdy && leftLeg && leftLeg->GetInflationRate() < kSturdyRate) {
        isLeftLegSturdy = false;
        if (isRightLegSturdy) {
            if (playerController) playerController->OnRightLegStairMovement();
        } else {
            OnStairFail();
        }
    }
}

void BodyController::OnStairFail() {
    engine::Log::Info("stairFail");
    if (playerController) playerController->OnFailStair();
    // The routine runs on without effect until the stairs release the player.
    for (BaseBodyPart* part : Parts(rightLeg, leftLeg, rightArm, leftArm, core))
        SetDirectFollow(part, false);
}

// ---- Monkey bars --------------------------------------------------------------------------------

void BodyController::OnEnterBars() {
    StopRoutine(barMovementCor);
    barMovementCor = StartRoutine(BarMovementCor());
    // Only the arms switch here, whereas stairs switch all five parts.
    SetDirectFollow(rightArm.Get(), true);
    SetDirectFollow(leftArm.Get(), true);
}

void BodyController::OnExitBars() {
    StopRoutine(barMovementCor);
    SetDirectFollow(rightArm.Get(), false);
    SetDirectFollow(leftArm.Get(), false);
}

engine::Routine BodyController::BarMovementCor() {
    co_await engine::NextFrame{};
    // The first grip takes longer than the rest. Counted from here, the right hand pays at step
    // 80, the left at 117, the right at 154, so each hand pays every 74 steps.
    co_await WaitPhysicsSteps(kBarFirstStepWait);
    PayStep(isRightHandSturdy, rightArm.Get());
    while (true) {
        co_await WaitPhysicsSteps(kBarStepWait);
        CheckBarMovement();
        PayStep(isLeftHandSturdy, leftArm.Get());
        co_await WaitPhysicsSteps(kBarStepWait);
        CheckBarMovement();
        PayStep(isRightHandSturdy, rightArm.Get());
    }
}

// A hand is judged one wait after it paid, so it still completes the step that emptied it. The
// rules are those of the stairs.
void BodyController::CheckBarMovement() {
    if (isRightHandSturdy && rightArm && rightArm->GetInflationRate() < kSturdyRate) {
        isRightHandSturdy = false;
        if (isLeftHandSturdy) {
            if (playerController) playerController->OnLeftHandBarMovement();
        } else {
            OnBarsFail();
        }
    }
    if (isLeftHandSturdy && leftArm && leftArm->GetInflationRate() < kSturdyRate) {
        isLeftHandSturdy = false;
        if (isRightHandSturdy) {
            if (playerController) playerController->OnRightHandBarMovement();
        } else {
            OnBarsFail();
        }
    }
}

void BodyController::OnBarsFail() {
    // The failure releases the bars within this call (OnExitBars has run); then the whole body rides
    // on the falling base character.
    if (playerController) playerController->OnFailBar();
    // Has to come after OnFailBar: the OnExitBars call inside it would otherwise switch both arms
    // back to physical following.
    for (BaseBodyPart* part : Parts(rightLeg, leftLeg, rightArm, leftArm, core))
        SetDirectFollow(part, true);
}

// ---- Obstacles ----------------------------------------------------------------------------------

void BodyController::OnHitBeseball() {
    if (!core) return;
    core->OnCollectBodyPart(-kHeadHitCost);
    Events::EventManager::Send(Events::HeadHitEvent::Create(this));
    // Judged after the cost of 4: a core at 7 drops to 3 and carries on, one at 6 drops to 2 and
    // fails.
    if (core->GetInflationRate() < kHeadFailRate && playerController) playerController->OnBaseBallFail();
}

void BodyController::KnockBack(float backward, float upward, float staggerSeconds) {
    // The runner faces the way the base character does; without one, the way the body does.
    const PlayerController* player = playerController.Get();
    const engine::Transform* base =
        player && player->roadFollower ? player->roadFollower->BaseCharacter() : nullptr;
    engine::Vec3 facing = base ? base->Forward() : GetTransform()->Forward();
    facing.y = 0;
    // Normalizing a zero vector would give NaN and spread it to every bone, so a runner facing
    // straight up or down counts as facing +Z.
    facing = glm::length(facing) > 0 ? glm::normalize(facing) : engine::Vec3(0, 0, 1);
    for (BaseBodyPart* part : Parts(core, rightLeg, leftLeg, rightArm, leftArm)) {
        if (!part) continue;
        const float share = part == core.Get() ? 1.0f : 0.5f;
        for (const auto& bone : part->targetFollower) {
            Physics::PhysicallyTargetFollowing* follower = bone.Get();
            engine::Rigidbody* body = follower ? follower->rb.Get() : nullptr;
            // Forces do not move kinematic bodies, so bones that follow the animation directly are
            // left out.
            if (!body || body->IsKinematic()) continue;
            // The run into the blow stops dead, then the blow throws the bone back.
            const float ahead = glm::dot(body->Velocity(), facing);
            // Adding the speed ahead cancels it first, so the result does not depend on how fast
            // the bone ran. With 6 ahead, backward 4 and upward 2, the core changes by -10 and
            // ends at -4, a limb by -8 and ends at -2; they gain 2 and 1 upward. Sideways speed is
            // kept.
            const engine::Vec3 change = -facing * (ahead + backward * share) + engine::Vec3(0, upward * share, 0);
            body->AddForce(change, engine::ForceMode::VelocityChange);
            if (follower->follow && staggerSeconds > 0) follower->CutForce(staggerSeconds);
        }
    }
}

void BodyController::HitAllBody() {
    // Grows by one for each spent part, so it is final only after the loop; that is why the
    // burning parts are collected first and hit afterwards. With two parts spent, the other three
    // lose 9 each. Missing parts count as neither.
    float damage = kLavaDamage;
    std::vector<BaseBodyPart*> burning;
    for (BaseBodyPart* part : Parts(leftLeg, rightLeg, core, leftArm, rightArm)) {
        if (!part) continue;
        if (part->GetInflationRate() > kSpentRate)
            burning.push_back(part);
        else
            damage += 1;
    }
    if (!burning.empty()) {
        if (auto* vibration = Vibration()) vibration->TriggerMedium();
        for (BaseBodyPart* part : burning) part->OnCollectBodyPart(-damage);
        Events::EventManager::Send(Events::LavaBurnEvent::Create(this));
        return;
    }
    // Nothing left to burn: on the level-end run that is the win, anywhere else the failure.
    auto* levelEnd = engine::FindFirstObjectOfType<Road::PlayerLevelEndMovementController>();
    // Finding the controller is not enough: one that is not in control leaves this a failure.
    if (levelEnd && levelEnd->DoControl()) {
        if (auto* vibration = Vibration()) vibration->TriggerSuccess();
        levelEnd->OnGameWon();
        return;
    }
    if (playerController) playerController->OnLavaFail();
    if (auto* vibration = Vibration()) vibration->TriggerHeavy();
}

}  // namespace TolvarGames::GamePlay::Player::Body
