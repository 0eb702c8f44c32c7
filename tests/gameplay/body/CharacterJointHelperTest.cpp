// Joints built loose 0.45 s after enabling and reported ready, limits eased from loose toward the
// limited or ragdoll set without a final snap, and the level triggers that switch them.
#include "engine/physics/CharacterJoint.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/JointLimitTrigger.h"
#include "gameplay/body/PlayerController.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {
namespace {

using engine::CharacterJoint;
using TolvarGames::GamePlay::Player::PlayerController;
using TolvarGames::GamePlay::Player::Physics::CharacterJointHelper;
using TolvarGames::GamePlay::Player::Physics::JointLimitTrigger;

struct LimitSet {
    float lowTwist, highTwist, swing1, swing2;
};

class JointHelperTest : public BodyTest {
protected:
    // A bone hanging from a fixed parent bone, with the limited set (-20, 30, 40, 50) and the
    // ragdoll set (-60, 70, 80, 90).
    CharacterJointHelper* Helper(const std::string& name, Vec3 position) {
        Rigidbody* parent = Ball(name + "Parent", position + Vec3(0, 1, 0), 1, false);
        parent->SetKinematic(true);
        Rigidbody* bone = Ball(name, position, 1, false);
        bone->GetSceneObject()->SetActive(false);
        auto* helper = bone->GetSceneObject()->AddComponent<CharacterJointHelper>();
        helper->connectedBody = parent;
        helper->axis = Vec3(0, 1, 0);
        helper->swingAxis = Vec3(0, 0, 1);
        helper->lowTwistLimit = -20;
        helper->highTwistLimit = 30;
        helper->swing1Limit = 40;
        helper->swing2Limit = 50;
        helper->lowTwistLimitRag = -60;
        helper->highTwistLimitRag = 70;
        helper->swing1LimitRag = 80;
        helper->swing2LimitRag = 90;
        bone->GetSceneObject()->SetActive(true);
        return helper;
    }
    // Frames one physics step long until the joints exist (0.46 s).
    void UntilBuilt() { PhysicsStep(23); }

    static LimitSet Limits(const CharacterJointHelper& helper) {
        const CharacterJoint& joint = *helper.joint;
        return {joint.LowTwistLimit().limit, joint.HighTwistLimit().limit, joint.Swing1Limit().limit,
                joint.Swing2Limit().limit};
    }
    static void ExpectLimits(const CharacterJointHelper& helper, LimitSet expected, float tolerance = 0.01f) {
        const LimitSet actual = Limits(helper);
        EXPECT_NEAR(actual.lowTwist, expected.lowTwist, tolerance);
        EXPECT_NEAR(actual.highTwist, expected.highTwist, tolerance);
        EXPECT_NEAR(actual.swing1, expected.swing1, tolerance);
        EXPECT_NEAR(actual.swing2, expected.swing2, tolerance);
    }
    static constexpr LimitSet kLoose{-177, 177, 177, 177};
};

TEST_F(JointHelperTest, EachHelperBuildsALooseJointAfterAQuarterSecondAndReportsReadyOnce) {
    PlayerEventCounter events;
    CharacterJointHelper* helpers[] = {Helper("Arm", Vec3(0)), Helper("Leg", Vec3(3, 0, 0))};
    helpers[0]->SetJointsLimitless();  // no joint yet: nothing to set, nothing built
    PhysicsStep(22);                   // 0.44 s
    EXPECT_EQ(events.ready, 0);
    for (auto* helper : helpers) EXPECT_FALSE(helper->joint);
    EXPECT_EQ(helpers[0]->GetComponent<CharacterJoint>(), nullptr);

    PhysicsStep();  // 0.46 s
    EXPECT_EQ(events.ready, 2);
    for (auto* helper : helpers) {
        ASSERT_TRUE(helper->joint);
        const CharacterJoint& joint = *helper->joint;
        EXPECT_EQ(joint.GetSceneObject(), helper->GetSceneObject());
        EXPECT_EQ(joint.ConnectedBody(), helper->connectedBody.Get());
        EXPECT_EQ(joint.Axis(), Vec3(0, 1, 0));
        EXPECT_EQ(joint.SwingAxis(), Vec3(0, 0, 1));
        EXPECT_FALSE(joint.AutoConfigureConnectedAnchor());
        // Frozen where the bone hangs, 1 m below its parent, so the joint holds the pose it found.
        EXPECT_NEAR(glm::length(joint.ConnectedAnchor() - Vec3(0, -1, 0)), 0, 1e-5f);
        EXPECT_FLOAT_EQ(joint.Swing1Limit().bounciness, 0);
        EXPECT_FLOAT_EQ(joint.Swing1Limit().contactDistance, 0);
        ExpectLimits(*helper, kLoose);
    }
    PhysicsStep(50);
    EXPECT_EQ(events.ready, 2);
    EXPECT_TRUE(helpers[0]->joint->IsBuilt());
    for (auto* helper : helpers)
        EXPECT_NEAR(glm::distance(helper->GetTransform()->Position(), helper->connectedBody->Position()), 1,
                    1e-3f);
}

TEST_F(JointHelperTest, DisablingStopsTheBuildAndEnablingAgainReusesTheJoint) {
    PlayerEventCounter events;
    auto* helper = Helper("Arm", Vec3(0));
    PhysicsStep(10);
    helper->SetEnabled(false);
    PhysicsStep(30);
    EXPECT_FALSE(helper->joint);
    EXPECT_EQ(events.ready, 0);

    helper->SetEnabled(true);
    UntilBuilt();
    helper->SetLimits();
    helper->SetEnabled(false);  // stops the limit routine too
    PhysicsStep(2);
    ExpectLimits(*helper, {-161.3f, 162.3f, 163.3f, 164.3f});
    helper->SetEnabled(true);
    UntilBuilt();
    EXPECT_EQ(events.ready, 2);
    ExpectLimits(*helper, kLoose);
    EXPECT_EQ(helper->GetSceneObject()->GetComponents<CharacterJoint>().size(), 1u);
}

TEST_F(JointHelperTest, LimitsEaseATenthOfTheWayEveryTwoStepsAndNeverSnap) {
    struct Case {
        const char* name;
        void (CharacterJointHelper::*start)();
        LimitSet first, second, third, fortieth;
    };
    // High twist toward 30: 162.3, 149.07, 137.16, then 30 + 147 * 0.9^40 = 32.17 after the 40th.
    const Case cases[] = {
        {"limited",
         &CharacterJointHelper::SetLimits,
         {-161.3f, 162.3f, 163.3f, 164.3f},
         {-147.17f, 149.07f, 150.97f, 152.87f},
         {-134.45f, 137.16f, 139.87f, 142.58f},
         {-22.32f, 32.17f, 42.03f, 51.88f}},
        {"ragdoll",
         &CharacterJointHelper::SetRagdollLimits,
         {-165.3f, 166.3f, 167.3f, 168.3f},
         {-154.77f, 156.67f, 158.57f, 160.47f},
         {-145.29f, 148.0f, 150.71f, 153.42f},
         {-61.73f, 71.58f, 81.43f, 91.29f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* helper = Helper(c.name, Vec3(0));
        UntilBuilt();
        (helper->*c.start)();
        ExpectLimits(*helper, c.first);  // the first step is set at once
        PhysicsStep();
        ExpectLimits(*helper, c.first);
        PhysicsStep();
        ExpectLimits(*helper, c.second);
        PhysicsStep(2);
        ExpectLimits(*helper, c.third);
        PhysicsStep(74);  // the 40th step, 78 physics steps after the first
        ExpectLimits(*helper, c.fortieth);
        EXPECT_TRUE(helper->setJointsLimitsCor.IsRunning());
        PhysicsStep(10);
        ExpectLimits(*helper, c.fortieth);  // where it ended, not on the target
        EXPECT_FALSE(helper->setJointsLimitsCor.IsRunning());
    }
}

TEST_F(JointHelperTest, ARestartBeginsFromLooseWhateverTheJointHolds) {
    auto* helper = Helper("Arm", Vec3(0));
    UntilBuilt();
    helper->SetLimits();
    PhysicsStep(4);
    ExpectLimits(*helper, {-134.45f, 137.16f, 139.87f, 142.58f});

    // Loose at once; the running routine writes its own next value at its next step.
    helper->SetJointsLimitless();
    ExpectLimits(*helper, kLoose);
    PhysicsStep(2);
    EXPECT_NEAR(Limits(*helper).highTwist, 126.45f, 0.01f);

    // A failure mid-way: the ragdoll routine replaces the limited one and starts from loose.
    helper->SetRagdollLimits();
    ExpectLimits(*helper, {-165.3f, 166.3f, 167.3f, 168.3f});
    PhysicsStep(2);
    ExpectLimits(*helper, {-154.77f, 156.67f, 158.57f, 160.47f});
}

class JointTriggerTest : public JointHelperTest {
protected:
    void SetUp() override {
        JointHelperTest::SetUp();
        arm = Helper("Arm", Vec3(0, 0, 20));
        leg = Helper("Leg", Vec3(3, 0, 20));
        SceneObject* zone = Box("Zone", Vec3(0), Vec3(2, 2, 2), true)->GetSceneObject();
        trigger = zone->AddComponent<JointLimitTrigger>();
        // Two kinematic bones of the player, and a stranger.
        SceneObject* player = Object("Player", Vec3(-10, 0, 0));
        player->AddComponent<PlayerController>();
        for (const char* name : {"Hand", "Foot"}) {
            Rigidbody* bone = Ball(name, Vec3(-10, 0, 0));
            bone->SetKinematic(true);
            bone->GetSceneObject()->GetTransform()->SetParent(player->GetTransform());
            bones.push_back(bone);
        }
        stranger = Ball("Crate", Vec3(-10, 0, 5));
        stranger->SetKinematic(true);
        UntilBuilt();
    }
    void Enter(Rigidbody* body) {
        body->MovePosition(Vec3(0));
        PhysicsStep();  // entered; the routines it started have set their first step
    }
    CharacterJointHelper* arm = nullptr;
    CharacterJointHelper* leg = nullptr;
    JointLimitTrigger* trigger = nullptr;
    std::vector<Rigidbody*> bones;
    Rigidbody* stranger = nullptr;
};

TEST_F(JointTriggerTest, OnlyThePlayersCollidersSwitchEveryJoint) {
    trigger->limitType = JointLimitTrigger::LimitType::limited;
    Enter(stranger);
    ExpectLimits(*arm, kLoose);
    EXPECT_FALSE(arm->setJointsLimitsCor.IsRunning());

    Enter(bones[0]);
    for (auto* helper : {arm, leg}) {
        EXPECT_TRUE(helper->setJointsLimitsCor.IsRunning());
        ExpectLimits(*helper, {-161.3f, 162.3f, 163.3f, 164.3f});
    }
}

TEST_F(JointTriggerTest, EachTypeCallsItsOperationOverARunningLimitedRoutine) {
    struct Case {
        JointLimitTrigger::LimitType type;
        LimitSet entered, oneStepLater;
    };
    // Free sets loose limits at once, which the running routine overwrites at its next step; any
    // value other than free and limited ragdolls.
    const Case cases[] = {
        {JointLimitTrigger::LimitType::free, kLoose, {-147.17f, 149.07f, 150.97f, 152.87f}},
        {JointLimitTrigger::LimitType::ragdoll,
         {-165.3f, 166.3f, 167.3f, 168.3f},
         {-154.77f, 156.67f, 158.57f, 160.47f}},
        {static_cast<JointLimitTrigger::LimitType>(7),
         {-165.3f, 166.3f, 167.3f, 168.3f},
         {-154.77f, 156.67f, 158.57f, 160.47f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        bones[0]->MovePosition(Vec3(-10, 0, 0));
        PhysicsStep();
        trigger->limitType = c.type;
        arm->SetLimits();
        Enter(bones[0]);
        ExpectLimits(*arm, c.entered);
        PhysicsStep();
        ExpectLimits(*arm, c.oneStepLater);
    }
}

TEST_F(JointTriggerTest, EveryBoneThatEntersRestartsTheRoutines) {
    trigger->limitType = JointLimitTrigger::LimitType::limited;
    Enter(bones[0]);
    PhysicsStep(3);  // the arm's routine is at its third step
    ExpectLimits(*arm, {-134.45f, 137.16f, 139.87f, 142.58f});
    Enter(bones[1]);  // the trigger stays armed: back to the first step
    ExpectLimits(*arm, {-161.3f, 162.3f, 163.3f, 164.3f});
    EXPECT_TRUE(trigger->canEnter);
}

}  // namespace
}  // namespace bodytest
