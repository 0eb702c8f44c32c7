// The player's rig running on a straight road from the first touch on: it keeps up with the base
// character, a fully inflated part still runs (the core, which carries the hips the road reads,
// visibly slower), and the body holds together throughout, at 50 Hz physics and at 60 and at 30
// frames per second.
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/Collectable.h"
#include "gameplay/body/LocalConstantForce.h"
#include "tests/gameplay/rig/RigFixture.h"

namespace rigtest {
namespace {

using TolvarGames::GamePlay::Player::Body::BodyPart;
using TolvarGames::GamePlay::Player::Physics::CharacterJointHelper;
using TolvarGames::GamePlay::Player::Physics::LocalConstantForce;

constexpr double kRunSeconds = 6;

// The body neither explodes, nor sinks into the road, nor comes apart at a joint.
void ExpectIntact(const RunRecord& run) {
    EXPECT_TRUE(run.finite);
    EXPECT_LT(run.maxTargetDistance, 1.5f);
    EXPECT_GT(run.minClearance, 0.0f);
    EXPECT_LT(run.maxJointGap, 0.05f);
}

class RigRunTest : public RigTest, public ::testing::WithParamInterface<double> {
protected:
    void SetUp() override {
        RigTest::SetUp();
        UseFrameRate(GetParam());
        BuildStraightRoad(3);
        SpawnPlayer();
    }
};

TEST_P(RigRunTest, AnUninflatedBodyKeepsUpWithTheBaseCharacter) {
    ASSERT_TRUE(StartRunning());
    const RunRecord run = Run(kRunSeconds);
    EXPECT_GE(run.meanFollowSpeed, 0.9 * follower->maxForwardSpeed());
    EXPECT_LT(run.maxLag, follower->forwardMovementSlowDownTreshold());
    ExpectIntact(run);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_P(RigRunTest, JointsEasedToTheirLimitedSetsStillKeepUp) {
    ASSERT_TRUE(StartRunning());
    for (auto* helper : engine::FindObjectsOfType<CharacterJointHelper>()) helper->SetLimits();
    const RunRecord run = Run(kRunSeconds);
    EXPECT_GE(run.meanFollowSpeed, 0.9 * follower->maxForwardSpeed());
    ExpectIntact(run);
}

// A failure mid-run turns the body into a ragdoll: it drops onto the road, never through it, and
// comes to rest there in one piece. (While the ragdoll limits close in on it during the fall, a bone
// may dig into the road or pull at its joint for a moment; both recover.)
TEST_P(RigRunTest, ARagdolledBodyFallsOntoTheRoadAndRestsInOnePiece) {
    ASSERT_TRUE(StartRunning());
    Run(2);
    // The player's ragdoll failure, without the game state machine it then tells.
    follower->follow = false;
    for (auto* force : engine::FindObjectsOfType<LocalConstantForce>()) force->SetEnabled(false);
    for (auto* bone : engine::FindObjectsOfType<PhysicallyTargetFollowing>()) bone->TurnIntoRagdoll();
    for (auto* helper : engine::FindObjectsOfType<CharacterJointHelper>()) helper->SetRagdollLimits();
    RunRecord fall;
    const double start = engine->GetTime().GameTime();
    while (engine->GetTime().GameTime() - start < 6) {
        Frame();
        Observe(fall);
    }
    EXPECT_TRUE(fall.finite);
    EXPECT_GT(fall.minClearance, -1.0f) << "no bone goes through the road";
    RunRecord rest;
    Observe(rest);
    EXPECT_GT(rest.minClearance, 0.5f);
    EXPECT_LT(rest.maxJointGap, 0.02f);
    for (auto* bone : engine::FindObjectsOfType<PhysicallyTargetFollowing>()) {
        EXPECT_LT(bone->GetTransform()->Position().y, 0.8f) << bone->Name() << " lies on the road";
        EXPECT_LT(glm::length(bone->rb->Velocity()), 0.2f) << bone->Name() << " has come to rest";
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

// An item on the road is taken by whichever bone runs into it, and its part puffs up: the meshes'
// inflate shape, the colliders, the bones' masses, all from the template's wiring.
TEST_P(RigRunTest, AnItemOnTheRoadPuffsUpItsPart) {
    SceneObject* item = SceneObject::Create("Item");
    item->GetTransform()->SetPosition(Vec3(0, 1.2f, 6));
    auto* trigger = item->AddComponent<engine::SphereCollider>();
    trigger->SetTrigger(true);
    trigger->SetRadius(0.3f);
    auto* collectable = item->AddComponent<TolvarGames::GamePlay::Collectables::Collectable>();
    collectable->bodyPart = BodyPart::Core;
    collectable->inflationValue = 40;
    ASSERT_TRUE(StartRunning());
    Run(3);
    EXPECT_FLOAT_EQ(Part(BodyPart::Core)->GetInflationRate(), 40);
    EXPECT_FLOAT_EQ(Part(BodyPart::LeftArm)->GetInflationRate(), 0);
    engine::Transform* spine = player->GetTransform()->Find("Physical/Spine");
    ASSERT_TRUE(spine);
    EXPECT_NEAR(spine->Find("Skin")
                    ->GetSceneObject()
                    ->GetComponent<engine::SkinnedMeshRenderer>()
                    ->GetBlendShapeWeight(0),
                40, 1);
    EXPECT_NEAR(spine->GetSceneObject()->GetComponent<engine::CapsuleCollider>()->Radius(),
                0.24f + 0.4f * 0.3f, 0.01f);
    EXPECT_GT(spine->GetSceneObject()->GetComponent<engine::Rigidbody>()->Mass(), 4.0f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(FrameRates, RigRunTest, ::testing::Values(60.0, 30.0), [](const auto& info) {
    return std::to_string(static_cast<int>(info.param)) + "fps";
});

struct InflatedCase {
    double framesPerSecond;
    BodyPart part;
    bool slows;
};

class RigInflatedRunTest : public RigTest, public ::testing::WithParamInterface<InflatedCase> {};

TEST_P(RigInflatedRunTest, AFullyInflatedPartRunsOnAndHoldsTogether) {
    const InflatedCase& c = GetParam();
    UseFrameRate(c.framesPerSecond);
    BuildStraightRoad(3);
    SpawnPlayer();
    ASSERT_TRUE(StartRunning());
    Part(c.part)->OnCollectBodyPart(100);
    const RunRecord run = Run(kRunSeconds);
    EXPECT_FLOAT_EQ(Part(c.part)->GetInflationRate(), 100);
    if (c.slows) {
        EXPECT_LT(run.meanFollowSpeed, 0.8 * follower->maxForwardSpeed());
    }
    EXPECT_GT(run.minFollowSpeed, 0.5 * follower->maxForwardSpeed()) << "the run goes on";
    ExpectIntact(run);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

INSTANTIATE_TEST_SUITE_P(
    Parts, RigInflatedRunTest,
    ::testing::Values(InflatedCase{60, BodyPart::Core, true}, InflatedCase{30, BodyPart::Core, true},
                      InflatedCase{60, BodyPart::LeftArm, false}, InflatedCase{60, BodyPart::RightArm, false},
                      InflatedCase{60, BodyPart::LeftLeg, false},
                      InflatedCase{30, BodyPart::RightLeg, false}),
    [](const auto& info) {
        std::string part;
        for (const auto& [value, name] : engine::EnumNames<BodyPart>::values)
            if (value == info.param.part) part = name;
        return part + "At" + std::to_string(static_cast<int>(info.param.framesPerSecond)) + "fps";
    });

}  // namespace
}  // namespace rigtest
