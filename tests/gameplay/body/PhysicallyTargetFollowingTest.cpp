// A bone chasing its target: gains from the mass at enable, the force cap, the torque used as
// computed, the lazy switches between forces and kinematic following, the ragdoll and the force cut.
#include <glm/gtc/quaternion.hpp>

#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {
namespace {

using engine::CollisionDetectionMode;
using TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing;

class FollowingTest : public BodyTest {
protected:
    // A ball of radius 0.5 at the origin (inertia 2/5 m r^2) chasing `target`.
    PhysicallyTargetFollowing* Bone(float mass, engine::Transform* target) {
        body = Ball("Bone", Vec3(0), mass, false);
        auto* follower = body->GetSceneObject()->AddComponent<PhysicallyTargetFollowing>();
        follower->targetTransform = target;
        return follower;
    }
    Rigidbody* body = nullptr;
};

TEST_F(FollowingTest, GainsComeFromTheMassAtEnableAndInflationScalesThem) {
    auto* follower = Bone(2, Target("Target", Vec3(0)));
    EXPECT_FLOAT_EQ(follower->positionalForce, 1100);
    EXPECT_FLOAT_EQ(follower->rotationalForce, 140);
    EXPECT_FLOAT_EQ(follower->maxForce, 1650);
    EXPECT_FLOAT_EQ(follower->maxTorque, 77);

    body->SetMass(5);  // inflation changes the mass; the gains stay
    follower->AdjustPositionalForce(1.5f);
    follower->AdjustRotatitionalForce(0.5f);
    follower->AdjustPositionalForce(2);  // always from the value at enable, never compounded
    EXPECT_FLOAT_EQ(follower->positionalForce, 2200);
    EXPECT_FLOAT_EQ(follower->rotationalForce, 70);
    EXPECT_FLOAT_EQ(follower->maxForce, 1650);
}

TEST_F(FollowingTest, PositionalForcePullsTowardTheTargetUpToTheCap) {
    struct Case {
        Vec3 target;
        float force;  // newtons along the direction to the target
    };
    // Mass 2, default gains: 1100 per metre, capped at 1650.
    const Case cases[] = {
        {Vec3(1, 0, 0), 1100}, {Vec3(0, 0, -0.5f), 550}, {Vec3(0, 2, 0), 1650}, {Vec3(30, 0, 40), 1650}};
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(index++);
        Bone(2, Target("Target", c.target));
        PhysicsStep();
        // One step of 0.02 s: dv = F / m * dt; no turn, as the force acts at the centre of mass.
        const Vec3 expected = glm::normalize(c.target) * (c.force / 2 * 0.02f);
        EXPECT_NEAR(glm::length(body->Velocity() - expected), 0, 1e-3f);
        EXPECT_NEAR(glm::length(body->AngularVelocity()), 0, 1e-4f);
        engine->DestroyImmediate(body->GetSceneObject());
    }
}

TEST_F(FollowingTest, TorqueUsesTheQuaternionAsComputedEvenTheLongWayRound) {
    struct Case {
        float degreesAboutY;
        float spinY;  // rad/s after one step
    };
    // q = target * inverse(own) = (0, sin(a/2), 0, cos(a/2)); torque = 140 * q.y; inertia 0.2;
    // dw = torque / 0.2 * 0.02. At 270 degrees q.y is still positive: the bone turns the long way.
    const Case cases[] = {{90, 140 * 0.70711f / 0.2f * 0.02f},
                          {270, 140 * 0.70711f / 0.2f * 0.02f},
                          {-90, -140 * 0.70711f / 0.2f * 0.02f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degreesAboutY);
        Bone(2, Target("Target", Vec3(0), glm::angleAxis(glm::radians(c.degreesAboutY), Vec3(0, 1, 0))));
        PhysicsStep();
        EXPECT_NEAR(body->AngularVelocity().y, c.spinY, 0.05f);
        EXPECT_NEAR(body->AngularVelocity().x, 0, 1e-4f);
        EXPECT_NEAR(body->AngularVelocity().z, 0, 1e-4f);
        engine->DestroyImmediate(body->GetSceneObject());
    }
}

TEST_F(FollowingTest, DirectFollowingSwitchesLazilyAndClosesAFifthEachStep) {
    auto* follower =
        Bone(2, Target("Target", Vec3(10, 0, 0), glm::angleAxis(glm::radians(90.0f), Vec3(0, 0, 1))));
    follower->SetDirectFollow(true);
    EXPECT_FALSE(body->IsKinematic());  // nothing changes before the next physics step
    PhysicsStep();
    EXPECT_TRUE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetection(), CollisionDetectionMode::ContinuousSpeculative);
    EXPECT_NEAR(body->Position().x, 2, 1e-4f);
    PhysicsStep();
    EXPECT_NEAR(body->Position().x, 3.6f, 1e-4f);
    // Two fifths-of-the-way turns toward 90 degrees, by normalised interpolation.
    const float angle = glm::degrees(glm::angle(body->Rotation()));
    EXPECT_GT(angle, 30);
    EXPECT_LT(angle, 34);

    follower->SetDirectFollow(false);
    EXPECT_TRUE(body->IsKinematic());
    PhysicsStep();
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_EQ(body->CollisionDetection(), CollisionDetectionMode::Continuous);
    EXPECT_GT(body->Velocity().x, 0);  // pushed toward the target by force again
}

TEST_F(FollowingTest, ABoneThatDoesNotFollowIsNeitherMovedNorPushed) {
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        auto* follower = Bone(2, Target("Target", Vec3(1, 0, 0), glm::angleAxis(1.0f, Vec3(0, 1, 0))));
        follower->follow = false;
        follower->SetDirectFollow(direct);
        PhysicsStep(3);
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_EQ(body->Position(), Vec3(0));
        EXPECT_EQ(body->Velocity(), Vec3(0));
        EXPECT_EQ(body->AngularVelocity(), Vec3(0));
        engine->DestroyImmediate(body->GetSceneObject());
    }
}

TEST_F(FollowingTest, TurningIntoARagdollLetsAKinematicBoneFallForGood) {
    auto* follower = Bone(2, Target("Target", Vec3(0, 5, 0)));
    follower->SetDirectFollow(true);
    PhysicsStep();
    ASSERT_TRUE(body->IsKinematic());

    follower->TurnIntoRagdoll();
    EXPECT_FALSE(follower->follow);
    EXPECT_FALSE(body->IsKinematic());
    EXPECT_TRUE(body->UseGravity());
    EXPECT_FLOAT_EQ(body->Drag(), 1);
    EXPECT_FLOAT_EQ(body->AngularDrag(), 0.1f);
    EXPECT_EQ(body->CollisionDetection(), CollisionDetectionMode::Continuous);

    follower->SetDirectFollow(false);  // nothing brings it back
    const float start = body->Position().y;
    PhysicsStep(10);
    EXPECT_LT(body->Position().y, start);
    EXPECT_LT(body->Velocity().y, 0);
}

TEST_F(FollowingTest, CuttingTheForceHalvesBothGainsThenRestoresThemOverAnyChange) {
    auto* follower = Bone(2, Target("Target", Vec3(0)));
    follower->CutForce(0.5f);
    EXPECT_FLOAT_EQ(follower->positionalForce, 550);
    EXPECT_FLOAT_EQ(follower->rotationalForce, 70);
    follower->AdjustPositionalForce(3);  // inflation meanwhile
    PhysicsStep(24);                     // 0.48 s
    EXPECT_FLOAT_EQ(follower->positionalForce, 3300);
    PhysicsStep(2);
    EXPECT_FLOAT_EQ(follower->positionalForce, 1100);
    EXPECT_FLOAT_EQ(follower->rotationalForce, 140);
}

TEST_F(FollowingTest, AFollowerWithoutARigidBodySaysSoOnce) {
    auto* follower = Object("Loose")->AddComponent<PhysicallyTargetFollowing>();
    follower->targetTransform = Target("Target", Vec3(1, 0, 0));
    PhysicsStep(3);
    EXPECT_THAT(Errors(), testing::ElementsAre("PhysicallyTargetFollowing on Loose has no rigid body"));
}

}  // namespace
}  // namespace bodytest
