// A constant push along the base character's own axes: off until the first touch (and then only for
// a non-zero multiplier), set at any time by inflation, gone with the component.
#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/road/PlayerRoadFollower.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {
namespace {

using TolvarGames::Events::EventManager;
using TolvarGames::Events::FirstInputEvent;
using TolvarGames::GamePlay::Player::Physics::LocalConstantForce;

class ConstantForceTest : public BodyTest {
protected:
    void SetUp() override {
        BodyTest::SetUp();
        // The base character is turned a quarter about z: its up is world -x, its right world +y.
        base = Target("Base", Vec3(0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1)));
        auto* follower = Object("Player")->AddComponent<TolvarGames::GamePlay::Road::PlayerRoadFollower>();
        follower->baseCharacter = base;
    }
    LocalConstantForce* PushedBone(float mass, Vec3 multiplier) {
        body = Ball("Bone", Vec3(0), mass, false);
        body->GetSceneObject()->SetActive(false);
        auto* push = body->GetSceneObject()->AddComponent<LocalConstantForce>();
        push->localConstantForceMultiplier = multiplier;
        body->GetSceneObject()->SetActive(true);
        return push;
    }
    // Velocity gained over one 0.02 s step, in world space.
    Vec3 VelocityGainedInOneStep() {
        const Vec3 before = body->Velocity();
        PhysicsStep();
        return body->Velocity() - before;
    }
    engine::Transform* base = nullptr;
    Rigidbody* body = nullptr;
};

void ExpectNear(Vec3 actual, Vec3 expected) {
    EXPECT_NEAR(glm::length(actual - expected), 0, 1e-4f) << actual.x << " " << actual.y << " " << actual.z;
}

TEST_F(ConstantForceTest, TheAuthoredForceWaitsForTheFirstInputAndTakesTheMassThen) {
    auto* push = PushedBone(2, Vec3(0, 1, 2));
    EXPECT_FALSE(push->applyForce);
    ExpectNear(push->localConstantForce, Vec3(0, 2, 4));
    ExpectNear(VelocityGainedInOneStep(), Vec3(0));

    body->SetMass(4);
    EventManager::Send(FirstInputEvent::Create());
    EXPECT_TRUE(push->applyForce);
    ExpectNear(push->localConstantForce, Vec3(0, 4, 8));
    // up * 4 + forward * 8 = world -x * 4 + z * 8, over mass 4, for 0.02 s.
    ExpectNear(VelocityGainedInOneStep(), Vec3(-4, 0, 8) / 4.0f * 0.02f);
}

TEST_F(ConstantForceTest, AZeroMultiplierAtTheFirstInputChangesNothing) {
    auto* push = PushedBone(2, Vec3(0));
    EventManager::Send(FirstInputEvent::Create());
    EXPECT_FALSE(push->applyForce);
    ExpectNear(VelocityGainedInOneStep(), Vec3(0));
}

TEST_F(ConstantForceTest, SettingTheForceActsAtOnceAndANearZeroVectorStopsIt) {
    auto* push = PushedBone(3, Vec3(0));
    push->SetLocalConstantForce(Vec3(0, 1, 0));  // before any input
    EXPECT_TRUE(push->applyForce);
    // 3 units along the base character's up (world -x) every step, whatever the mass.
    ExpectNear(VelocityGainedInOneStep(), Vec3(-3, 0, 0) / 3.0f * 0.02f);
    ExpectNear(VelocityGainedInOneStep(), Vec3(-3, 0, 0) / 3.0f * 0.02f);

    push->SetLocalConstantForce(Vec3(std::sqrt(1e-11f), 0, 0));  // squared length 1e-11
    EXPECT_FALSE(push->applyForce);
    ExpectNear(VelocityGainedInOneStep(), Vec3(0));
}

TEST_F(ConstantForceTest, ADisabledComponentNeitherPushesNorListens) {
    auto* push = PushedBone(1, Vec3(1, 0, 0));
    ASSERT_EQ(EventManager::HandlerCount<FirstInputEvent>(), 1u);
    EventManager::Send(FirstInputEvent::Create());
    push->SetEnabled(false);
    EXPECT_EQ(EventManager::HandlerCount<FirstInputEvent>(), 0u);
    ExpectNear(VelocityGainedInOneStep(), Vec3(0));
}

TEST_F(BodyTest, AConstantForceWithoutARoadPlayerSaysSoAndPushesNothing) {
    Rigidbody* body = Ball("Bone", Vec3(0), 1, false);
    auto* push = body->GetSceneObject()->AddComponent<LocalConstantForce>();
    push->SetLocalConstantForce(Vec3(0, 1, 0));
    PhysicsStep();
    EXPECT_EQ(body->Velocity(), Vec3(0));
    EXPECT_THAT(
        log->Messages(engine::LogLevel::Warning),
        testing::ElementsAre("LocalConstantForce on Bone finds no base character of a PlayerRoadFollower"));
}

}  // namespace
}  // namespace bodytest
