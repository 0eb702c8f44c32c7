#pragma once
// Builds the character joint of one bone 0.45 s after it is enabled, fully loose, and tells the game
// the player is ready. Later it eases the joint's limits from loose toward the limited or the
// ragdoll set: 40 steps two physics steps apart, each closing a tenth of the remaining distance, so
// the limits end close to the set (about 1.5 % of the way short) without a snap at the end.
//   {"type": "TolvarGames.GamePlay.Player.Physics.CharacterJointHelper",
//    "fields": {"connectedBody": "Physical/Hips", "axis": [1, 0, 0], "swingAxis": [0, 1, 0],
//               "lowTwistLimit": -20, "highTwistLimit": 30, "swing1Limit": 40, "swing2Limit": 40,
//               "lowTwistLimitRag": -60, "highTwistLimitRag": 60, "swing1LimitRag": 80,
//               "swing2LimitRag": 80}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"

namespace TolvarGames::GamePlay::Player::Physics {

class CharacterJointHelper : public engine::Component {
public:
    // Loose limits, in degrees: within the joint's plain ball-joint range.
    static constexpr float kLooseLimit = 177;
    static constexpr double kBuildDelaySeconds = 0.45;
    static constexpr int kLimitSteps = 40;
    static constexpr int kPhysicsStepsPerLimitStep = 2;
    static constexpr float kLimitStepFraction = 0.1f;

    void OnEnable() override;
    void OnDisable() override;

    engine::Routine InitJointsCor();
    // Each restarts from the loose limits, stopping whichever limit routine runs.
    void SetLimits();
    void SetRagdollLimits();
    // At once; a running limit routine carries on from its own values at its next step.
    void SetJointsLimitless();
    engine::Routine SetJointsLimitsCor();
    engine::Routine SetJointsRagdollLimitsCor();

    static void DeclareFields(engine::FieldSet<CharacterJointHelper>& fields);

    engine::Ref<engine::Rigidbody> connectedBody;
    engine::Vec3 axis{1, 0, 0};
    engine::Vec3 swingAxis{0, 1, 0};
    float lowTwistLimit = 0;
    float highTwistLimit = 0;
    float swing1Limit = 0;
    float swing2Limit = 0;
    float lowTwistLimitRag = 0;
    float highTwistLimitRag = 0;
    float swing1LimitRag = 0;
    float swing2LimitRag = 0;
    engine::RoutineHandle initJointsCor;
    engine::RoutineHandle setJointsLimitsCor;  // the limited or the ragdoll routine
    engine::Ref<engine::CharacterJoint> joint;

private:
    struct Limits {
        float lowTwist, highTwist, swing1, swing2;
    };
    engine::Routine EaseLimitsCor(Limits target);
    void StartLimitRoutine(engine::Routine routine);
    void ApplyLimits(const Limits& limits);
};

}  // namespace TolvarGames::GamePlay::Player::Physics
