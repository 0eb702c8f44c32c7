// The base character's animator controller: ten bool parameters and nothing else, and every
// combination the animation handler can write leads to its own state, from whatever state played
// before.
#include <initializer_list>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "tests/gameplay/rig/RigFixture.h"

namespace rigtest {
namespace {

const char* const kParameters[] = {"Running",   "BarMove",       "BarRightHand", "BarLeftHand", "BarFail",
                                   "StairMove", "StairRightLeg", "StairLeftLeg", "StairFail",   "Win"};

class RigAnimatorTest : public RigTest {
protected:
    void SetUp() override {
        RigTest::SetUp();
        SpawnPlayer();
        animator = follower->BaseCharacter()->GetSceneObject()->GetComponent<engine::Animator>();
        ASSERT_TRUE(animator);
        ASSERT_TRUE(animator->Controller());
    }
    // Exactly these parameters on, the others off, then a moment for the cross-fade.
    std::string StateWith(std::initializer_list<const char*> on) {
        for (const char* name : kParameters) animator->SetBool(name, false);
        for (const char* name : on) animator->SetBool(name, true);
        PhysicsStep(20);
        return animator->CurrentStateName();
    }

    engine::Animator* animator = nullptr;
};

TEST_F(RigAnimatorTest, TheControllerHasTheTenBoolParametersOnly) {
    const auto& parameters = animator->Controller()->graph.parameters;
    ASSERT_EQ(parameters.size(), std::size(kParameters));
    for (const char* name : kParameters) {
        const int index = animator->Controller()->ParameterIndex(name);
        ASSERT_GE(index, 0) << name;
        EXPECT_EQ(parameters[index].type, engine::AnimatorParameterType::Bool) << name;
    }
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

TEST_F(RigAnimatorTest, EachCombinationOfTheHandlersFlagsReachesItsState) {
    struct Case {
        std::initializer_list<const char*> on;
        const char* state;
    };
    // In the order a level may go through them, each from the one before.
    const Case cases[] = {
        {{"Running"}, "Run"},
        {{"Running", "BarMove"}, "BarBoth"},
        {{"Running", "BarMove", "BarLeftHand"}, "BarLeftHand"},
        {{"Running"}, "Run"},
        {{"Running", "BarMove", "BarRightHand"}, "BarRightHand"},
        {{"Running", "BarMove", "BarRightHand", "BarFail"}, "BarFail"},
        {{"Running", "StairMove"}, "StairBoth"},
        {{"Running", "StairMove", "StairLeftLeg"}, "StairLeftLeg"},
        {{"Running", "StairMove", "StairRightLeg"}, "StairRightLeg"},
        {{"Running", "StairMove", "StairRightLeg", "StairFail"}, "StairFail"},
        {{"Running", "Win"}, "Win"},
        {{"Running", "BarMove", "Win"}, "Win"},
        {{}, "Idle"},
    };
    for (const Case& c : cases) EXPECT_EQ(StateWith(c.on), c.state);
    EXPECT_TRUE(log->Messages(engine::LogLevel::Warning).empty())
        << log->Messages(engine::LogLevel::Warning).front();
}

// Standing on the road, the physical body holds every state's pose without coming apart.
TEST_F(RigAnimatorTest, TheBodyHoldsEveryPose) {
    BuildStraightRoad(1);
    for (auto on : {std::initializer_list<const char*>{},
                    {"Running"},
                    {"BarMove"},
                    {"BarMove", "BarLeftHand"},
                    {"BarMove", "BarRightHand"},
                    {"BarFail"},
                    {"StairMove"},
                    {"StairMove", "StairLeftLeg"},
                    {"StairMove", "StairRightLeg"},
                    {"StairFail"},
                    {"Win"}}) {
        const std::string state = StateWith(on);
        SCOPED_TRACE(state);
        RunRecord record;
        for (int step = 0; step < 150; ++step) {
            PhysicsStep();
            Observe(record);
        }
        EXPECT_TRUE(record.finite);
        EXPECT_LT(record.maxTargetDistance, 0.5f);
        EXPECT_GT(record.minClearance, 0.0f);
        EXPECT_LT(record.maxJointGap, 0.05f);
    }
}

}  // namespace
}  // namespace rigtest
