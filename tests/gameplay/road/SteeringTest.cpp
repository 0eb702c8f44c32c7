// The road controller's steering step: drags into sideways offset with the lateral damping, lag into
// follow speed, the part's limits, and a hand-over without a jump.
#include <cmath>

#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

class SteeringTest : public RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        player = MakePlayer();
        part = MakeRoadPart("Road", Vec3(0));
        player.follower->TakeRoadFollowerControl(*part.controller);
        ASSERT_TRUE(part.controller->DoControl());
    }
    TestPlayer player;
    TestRoadPart part;
};

struct LateralCase {
    float gap;       // physical character minus base character, across the road
    float expected;  // change of the sideways offset after a 100-pixel drag and one step
};

TEST_F(SteeringTest, ADragIsDampedByTheSidewaysGapAndThePullComesOnTop) {
    const LateralCase cases[] = {
        {0.0f, 0.7f},             // within 0.1: full effect
        {0.1f, 0.7f + 0.006f},    // still full, plus 6 % of the gap
        {-0.4f, 0.35f - 0.024f},  // half-way between 0.1 and 0.7: half the input
        {0.7f, 0.042f},           // cancelled: only the pull
        {-1.5f, -0.09f},          // far beyond: only the pull
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gap);
        const float before = Sideways(player, part);
        player.physical->SetPosition(player.base->Position() + Vec3(c.gap, 0, 0));
        Drag(100);
        PhysicsStep();
        EXPECT_NEAR(Sideways(player, part) - before, c.expected, 1e-4f);
        // Back to the centre line for the next case, with the characters together.
        player.physical->SetPosition(player.base->Position());
        Drag(-Sideways(player, part) / DefaultPlayerRoadMovementController::kInputFactor);
        PhysicsStep();
    }
}

TEST_F(SteeringTest, InputFromSeveralFramesAddsUpAndVerticalMovementIsIgnored) {
    Drag(40, 300);
    Drag(60, -500);
    PhysicsStep();
    EXPECT_NEAR(Sideways(player, part), 0.7f, 1e-4f);
    PhysicsStep();  // nothing pending: only the pull towards the physical character, still at 0
    EXPECT_NEAR(Sideways(player, part), 0.7f - 0.06f * 0.7f, 1e-4f);
}

TEST_F(SteeringTest, TheOffsetNeverLeavesTheRoadPartsLimits) {
    Drag(10000);
    PhysicsStep();
    EXPECT_FLOAT_EQ(Sideways(player, part), 2.0f);
    player.physical->SetPosition(player.base->Position());
    Drag(-30000);
    PhysicsStep();
    EXPECT_FLOAT_EQ(Sideways(player, part), -2.0f);
}

TEST_F(SteeringTest, TheFollowSpeedFallsWithTheForwardLag) {
    const std::pair<float, float> cases[] = {{-0.5f, 6},    {0.0f, 6}, {0.2f, 6}, {0.5f, 3},
                                             {0.65f, 1.5f}, {0.8f, 0}, {2.0f, 0}};
    for (const auto& [lag, speed] : cases) {
        SCOPED_TRACE(lag);
        player.physical->SetPosition(player.base->Position() - part.marker->GetTransform()->Forward() * lag);
        PhysicsStep();
        EXPECT_NEAR(part.marker->FollowSpeed(), speed, 1e-4f);
    }
}

TEST_F(SteeringTest, TheMarkerCarriesTheBaseCharacterAlongTheRoad) {
    const float step = engine->GetTime().PhysicsStepSeconds();
    for (int i = 0; i < 51; ++i) {
        player.physical->SetPosition(player.base->Position());
        PhysicsStep();
    }
    // The first step still ran at the marker's authored speed of 0; fifty more at 6.
    EXPECT_NEAR(player.base->Position().z, 50 * step * 6, 1e-3f);
    EXPECT_NEAR(player.base->Position().x, 0, 1e-5f);
}

TEST_F(SteeringTest, AZeroWidthBandSwitchesAtItsEdgeInsteadOfDividingByZero) {
    player.follower->defaultForwardMovementSlowDownTreshold = 0.5f;
    player.follower->defaultForwardMovementStopTreshold = 0.5f;
    for (const auto& [lag, speed] : {std::pair{0.4f, 6.0f}, std::pair{0.5f, 0.0f}}) {
        SCOPED_TRACE(lag);
        player.physical->SetPosition(player.base->Position() - part.marker->GetTransform()->Forward() * lag);
        PhysicsStep();
        EXPECT_FLOAT_EQ(part.marker->FollowSpeed(), speed);
        EXPECT_FALSE(std::isnan(player.base->Position().z));
    }
}

TEST_F(RoadTest, AtTheHandOverTheBaseCharacterKeepsItsPlaceAndTheForwardOffsetDecays) {
    TestPlayer player = MakePlayer(Vec3(0));
    TestRoadPart first = MakeRoadPart("First", Vec3(0));
    TestRoadPart next = MakeRoadPart("Next", Vec3(0, 0, 10));
    next.root->GetTransform()->SetEulerAngles(Vec3(0, 30, 0));  // bends to the right
    player.follower->TakeRoadFollowerControl(*first.controller);

    const Vec3 where = next.root->GetTransform()->TransformPoint(Vec3(1.5f, 0, 0.8f));
    player.base->SetPosition(where);
    player.physical->SetPosition(where);
    player.follower->TakeRoadFollowerControl(*next.controller);
    EXPECT_FALSE(first.controller->DoControl());
    EXPECT_NEAR(next.controller->Steering().currentOffset, 1.5f, 1e-4f);
    EXPECT_NEAR(next.controller->Steering().currentZOffset, 0.8f, 1e-4f);

    PhysicsStep();  // the marker has not moved yet: the base character stays put
    EXPECT_NEAR(glm::length(player.base->Position() - where), 0, 1e-4f);
    for (int i = 0; i < 9; ++i) {
        player.physical->SetPosition(player.base->Position());
        PhysicsStep();
    }
    EXPECT_NEAR(next.controller->Steering().currentZOffset, 0.8f * std::pow(0.99f, 10), 1e-5f);
    EXPECT_NEAR(Sideways(player, next), 1.5f, 1e-4f);
}

}  // namespace
}  // namespace roadtest
