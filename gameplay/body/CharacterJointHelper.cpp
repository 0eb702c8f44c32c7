/*
 * Builds the bone's character joint at run time and later eases its limits. Enabling starts a
 * delayed routine that creates or reuses the joint, configures it with loose limits, fixes its
 * anchor and then announces that the player is ready. After that, SetLimits and SetRagdollLimits
 * narrow the joint step by step towards one of two sets from content. One handle holds the easing
 * routine, so the latest request wins.
 */
#include "gameplay/body/CharacterJointHelper.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "framework/events/EventManager.h"
#include "framework/events/PlayerEvents.h"

namespace TolvarGames::GamePlay::Player::Physics {

namespace {
engine::SoftJointLimit Soft(float degrees) {
    return engine::SoftJointLimit{degrees, 0, 0};
}
}  // namespace

void CharacterJointHelper::DeclareFields(engine::FieldSet<CharacterJointHelper>& fields) {
    fields.Optional("connectedBody", &CharacterJointHelper::connectedBody)
        .Optional("axis", &CharacterJointHelper::axis)
        .Optional("swingAxis", &CharacterJointHelper::swingAxis)
        .Required("lowTwistLimit", &CharacterJointHelper::lowTwistLimit)
        .Required("highTwistLimit", &CharacterJointHelper::highTwistLimit)
        .Required("swing1Limit", &CharacterJointHelper::swing1Limit)
        .Required("swing2Limit", &CharacterJointHelper::swing2Limit)
        .Required("lowTwistLimitRag", &CharacterJointHelper::lowTwistLimitRag)
        .Required("highTwistLimitRag", &CharacterJointHelper::highTwistLimitRag)
        .Required("swing1LimitRag", &CharacterJointHelper::swing1LimitRag)
        .Required("swing2LimitRag", &CharacterJointHelper::swing2LimitRag);
}

void CharacterJointHelper::OnEnable() {
    // A build still waiting from an earlier enabling is dropped, so only one runs at a time.
    initJointsCor.Stop();
    initJointsCor = StartRoutine(InitJointsCor());
}

void CharacterJointHelper::OnDisable() {
    // Routines on a component outlive its disabling; these must not.
    initJointsCor.Stop();
    setJointsLimitsCor.Stop();
}

engine::Routine CharacterJointHelper::InitJointsCor() {
    co_await engine::WaitSeconds{kBuildDelaySeconds};
    // Enabled again after the joint exists: rebuild that joint rather than add a second one.
    engine::CharacterJoint* built =
        joint ? joint.Get() : GetSceneObject()->AddComponent<engine::CharacterJoint>();
    joint = built;
    built->SetConnectedBody(connectedBody.Get());
    built->SetAxis(axis);
    built->SetSwingAxis(swingAxis);
    // The joint starts loose so that no limit acts on the bones before one of the sets is asked
    // for.
    ApplyLimits({-kLooseLimit, kLooseLimit, kLooseLimit, kLooseLimit});
    // The connected anchor is frozen where the bones stand now. Switched off without a value, the
    // joint would pull this bone's anchor onto the connected body's origin when it is built.
    const engine::Vec3 anchorWorld = GetTransform()->TransformPoint(built->Anchor());
    engine::Rigidbody* connected = connectedBody.Get();
    // Without a connected body the joint is tied to the world, so the anchor stays in world
    // coordinates.
    built->SetConnectedAnchor(connected ? connected->GetTransform()->InverseTransformPoint(anchorWorld)
                                        : anchorWorld);
    built->SetAutoConfigureConnectedAnchor(false);
    // Sent last, when the joint is fully configured. Each helper sends its own event, and sends it
    // again after a later enabling rebuilds the joint.
    Events::EventManager::Send(Events::PlayerReadyEvent::Create());
}

void CharacterJointHelper::SetLimits() {
    StartLimitRoutine(SetJointsLimitsCor());
}

void CharacterJointHelper::SetRagdollLimits() {
    StartLimitRoutine(SetJointsRagdollLimitsCor());
}

void CharacterJointHelper::SetJointsLimitless() {
    ApplyLimits({-kLooseLimit, kLooseLimit, kLooseLimit, kLooseLimit});
}

engine::Routine CharacterJointHelper::SetJointsLimitsCor() {
    return EaseLimitsCor({lowTwistLimit, highTwistLimit, swing1Limit, swing2Limit});
}

engine::Routine CharacterJointHelper::SetJointsRagdollLimitsCor() {
    return EaseLimitsCor({lowTwistLimitRag, highTwistLimitRag, swing1LimitRag, swing2LimitRag});
}

// Two easings at once would overwrite each other's limits on alternate steps, so the running one
// is stopped first.
void CharacterJointHelper::StartLimitRoutine(engine::Routine routine) {
    setJointsLimitsCor.Stop();
    setJointsLimitsCor = StartRoutine(std::move(routine));
}

// The target is taken by value because the routine outlives the call that made it; a reference to
// the caller's temporary would dangle.
engine::Routine CharacterJointHelper::EaseLimitsCor(Limits target) {
    // Always from the loose set, whatever the joint holds now.
    Limits current{-kLooseLimit, kLooseLimit, kLooseLimit, kLooseLimit};
    for (int step = 0; step < kLimitSteps; ++step) {
        // Each step covers a fixed fraction of what is left, so the change is fast at first and
        // then slows. With a fraction of one half, a limit going from 100 to 20 would pass 60, 40
        // and 30, nearing the target without quite reaching it.
        current.lowTwist += (target.lowTwist - current.lowTwist) * kLimitStepFraction;
        current.highTwist += (target.highTwist - current.highTwist) * kLimitStepFraction;
        current.swing1 += (target.swing1 - current.swing1) * kLimitStepFraction;
        current.swing2 += (target.swing2 - current.swing2) * kLimitStepFraction;
        ApplyLimits(current);
        for (int wait = 0; wait < kPhysicsStepsPerLimitStep; ++wait) co_await engine::NextPhysicsStep{};
    }
}

// An easing started before the joint is built still counts its steps here, so the joint joins it
// at the stage then reached.
void CharacterJointHelper::ApplyLimits(const Limits& limits) {
    engine::CharacterJoint* built = joint.Get();
    if (!built) return;  // before the joint exists there is nothing to set
    built->SetLowTwistLimit(Soft(limits.lowTwist));
    built->SetHighTwistLimit(Soft(limits.highTwist));
    built->SetSwing1Limit(Soft(limits.swing1));
    built->SetSwing2Limit(Soft(limits.swing2));
}

}  // namespace TolvarGames::GamePlay::Player::Physics
