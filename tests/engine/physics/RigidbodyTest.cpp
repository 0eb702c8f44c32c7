// Bodies in motion: gravity, drag, the force modes, kinematic moves, frozen axes, teleports, and a
// body added at run time.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using engine::ForceMode;
using engine::Rigidbody;
using engine::Vec3;

namespace {

using physicstest::PhysicsTest;
// Checks how bodies move, mostly against values worked out by hand from the fixed step. This
// constant has to equal the physicsStepSeconds that the fixture writes to project.json, or those
// expected values no longer fit. A test typically builds bodies with the fixture's helpers, sets
// velocities or queues forces and moves, advances the world with PhysicsStep and reads the
// transform or velocity back. Tests that loop over cases destroy their body at the end of each
// round so that it cannot touch the next one.
constexpr float kStep = 0.02f;

TEST_F(PhysicsTest, FreeFallMatchesTheAnalyticResultOfTheFixedStep) {
    Rigidbody* ball = Ball("Ball", Vec3(0, 100, 0));
    Rigidbody* floating = Ball("Floating", Vec3(5, 100, 0), 1, false);
    PhysicsStep(50);
    EXPECT_EQ(World().StepCount(), 50u) << "one simulation step per physics step";
    float t = 50 * kStep;
    EXPECT_NEAR(ball->Velocity().y, -9.81f * t, 1e-3f);
    // Semi-implicit Euler: y = y0 - g dt^2 n(n+1)/2, ahead of the continuous 1/2 g t^2 by g dt t / 2.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 100 - 9.81f * kStep * kStep * 50 * 51 / 2, 1e-3f);
    // With t = 1 s the stepped fall is about 5.003 m and the continuous one 4.905 m. The gap of
    // 0.098 m is the first term of the tolerance, so the bound holds with only the extra 0.001 to
    // spare.
    EXPECT_NEAR(ball->GetTransform()->Position().y, 100 - 0.5f * 9.81f * t * t,
                9.81f * kStep * t / 2 + 1e-3f);
    // Compared exactly: without gravity or any push the position must not change at all.
    EXPECT_EQ(floating->GetTransform()->Position(), Vec3(5, 100, 0));
}

TEST_F(PhysicsTest, DragDecaysVelocityByOnePlusDragTimesStepEachStep) {
    for (float drag : {0.0f, 1.0f, 5.0f}) {
        SCOPED_TRACE(drag);
        Rigidbody* ball = Ball("Ball", Vec3(drag * 100, 0, 0), 1, false);
        ball->SetDrag(drag);
        ball->SetAngularDrag(drag);
        ball->SetVelocity(Vec3(10, 0, 0));
        ball->SetAngularVelocity(Vec3(0, 4, 0));
        PhysicsStep(50);
        // Each step divides the velocity by 1 + drag * step. For drag 1 that is 1.02^-50, about
        // 0.372, so 10 m/s falls to about 3.72; for drag 0 the factor is 1 and the speed stays.
        float factor = std::pow(1 + drag * kStep, -50.0f);
        EXPECT_NEAR(ball->Velocity().x, 10 * factor, 1e-4f);
        EXPECT_NEAR(ball->AngularVelocity().y, 4 * factor, 1e-4f);
        if (drag == 1) {
            EXPECT_NEAR(factor, std::exp(-1.0f), 0.01f) << "drag is about the per-second decay rate";
        }
        engine::DestroyImmediate(ball->GetSceneObject());
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsDocumented) {
    // Mass 2; a ball of radius 0.5 has the inertia 2/5 m r^2 = 0.2.
    struct Case {
        ForceMode mode;
        // Force uses mass and step: 10 / 2 * 0.02 = 0.1, and for the torque 1 / 0.2 * 0.02 = 0.1.
        // Acceleration leaves out mass and inertia (0.2 and 0.02), Impulse leaves out the step (5
        // and 5), and VelocityChange leaves out both (10 and 1).
        float linear;   // velocity after one step from a push of 10
        float angular;  // angular velocity after one step from a torque of 1
    } cases[] = {
        {ForceMode::Force, 10 / 2.0f * kStep, 1 * 5.0f * kStep},
        {ForceMode::Acceleration, 10 * kStep, 1 * kStep},
        {ForceMode::Impulse, 10 / 2.0f, 1 * 5.0f},
        {ForceMode::VelocityChange, 10, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        Rigidbody* ball = Ball("Ball", Vec3(0), 2, false);
        // Angular drag would shrink the spin a little in each step, and the expected values
        // contain no such factor.
        ball->SetAngularDrag(0);
        PhysicsStep();  // the colliders settle into the body
        ball->AddForce(Vec3(10, 0, 0), c.mode);
        ball->AddTorque(Vec3(0, 0, 1), c.mode);
        PhysicsStep();
        EXPECT_NEAR(ball->Velocity().x, c.linear, 1e-4f);
        EXPECT_NEAR(ball->AngularVelocity().z, c.angular, 1e-4f);
        // A second step with no new push; a force that lingered would raise the speed again.
        PhysicsStep();
        EXPECT_NEAR(ball->Velocity().x, c.linear, 1e-4f) << "a force acts for one step only";
        engine::DestroyImmediate(ball->GetSceneObject());
    }
}

TEST_F(PhysicsTest, AForceAtAPointAlsoTurnsTheBody) {
    Rigidbody* ball = Ball("Ball", Vec3(0), 2, false);
    ball->SetAngularDrag(0);
    PhysicsStep();
    // A push along +X above the centre turns the body about -Z.
    ball->AddForceAtPosition(Vec3(10, 0, 0), Vec3(0, 0.5f, 0), ForceMode::Impulse);
    // Read without a step in between, since an impulse changes the velocity during the call: 10 /
    // 2 = 5.
    EXPECT_NEAR(ball->Velocity().x, 5, 1e-4f);
    // The lever arm (0, 0.5, 0) crossed with the push (10, 0, 0) gives -5 about Z, and dividing by
    // the inertia 0.2 makes it -25 rad/s.
    EXPECT_NEAR(ball->AngularVelocity().z, -0.5f * 10 * 5, 1e-3f);
    EXPECT_NEAR(ball->AngularVelocity().x, 0, 1e-6f);
}

// A spinning body's rotation turns smoothly through every angle: its quaternion never jumps to the
// opposite sign between two steps (code that compares rotations component-wise relies on it).
TEST_F(PhysicsTest, ASpinningBodysRotationNeverJumpsToTheOppositeSign) {
    const Vec3 axes[] = {Vec3(1, 0, 0), Vec3(0, 1, 0), glm::normalize(Vec3(1, 1, 0))};
    for (int i = 0; i < 3; ++i) {
        const Vec3 axis = axes[i];
        // Earlier spinners stay in the world, so each gets its own place 3 m along, well clear of
        // a ball of radius 0.5.
        Rigidbody* ball = Ball("Spinner" + std::to_string(i), Vec3(3.0f * i, 0, 0), 1, false);
        ball->SetAngularDrag(0);
        PhysicsStep();
        ball->SetAngularVelocity(axis * 3.0f);  // two full turns in about 4 s
        engine::Quat previous = ball->GetTransform()->Rotation();
        // 220 steps of 0.06 rad make 13.2 rad, just past the 12.57 rad of two full turns. A
        // quaternion needs both turns to come back to its own sign, so the whole cycle is covered.
        for (int step = 0; step < 220; ++step) {
            PhysicsStep();
            const engine::Quat now = ball->GetTransform()->Rotation();
            // Neighbouring steps differ by 0.06 rad, which gives a dot product of about 0.9995; a
            // flip of sign would give nearly -1.
            ASSERT_GT(glm::dot(previous, now), 0.9f) << "step " << step;
            previous = now;
        }
    }
}

TEST_F(PhysicsTest, AKinematicMoveLandsExactlyOnItsTargetAtTheNextStep) {
    // Gravity stays switched on for this body, which gives the last check its meaning.
    Rigidbody* body = Ball("Mover", Vec3(0), 1);
    body->SetKinematic(true);
    PhysicsStep();
    Vec3 target(3.25f, 1.5f, -2);
    engine::Quat turn = engine::EulerToQuat(Vec3(0, 90, 0));
    body->MovePosition(target);
    body->MoveRotation(turn);
    EXPECT_EQ(body->GetTransform()->Position(), Vec3(0)) << "nothing moves before the step";
    PhysicsStep();
    EXPECT_EQ(body->GetTransform()->Position(), target);
    // The absolute value is taken because a quaternion and its negative stand for the same
    // rotation.
    EXPECT_NEAR(std::abs(glm::dot(body->GetTransform()->Rotation(), turn)), 1, 1e-6f);
    PhysicsStep(5);
    EXPECT_EQ(body->GetTransform()->Position(), target) << "gravity does not move kinematic bodies";
}

TEST_F(PhysicsTest, AKinematicBodyPushesADynamicOne) {
    Rigidbody* pusher = Ball("Pusher", Vec3(-2, 0, 0));
    pusher->SetKinematic(true);
    Rigidbody* ball = Ball("Ball", Vec3(0, 0, 0), 1, false);
    for (int i = 1; i <= 25; ++i) {
        // The pusher advances 0.1 m per step, from -2 to 0.5. Two balls of radius 0.5 touch when
        // their centres are 1 m apart, so contact comes at about x = -1, in the tenth step, and
        // the rest of the travel pushes.
        pusher->MovePosition(Vec3(-2 + 0.1f * i, 0, 0));
        PhysicsStep();
    }
    EXPECT_GT(ball->GetTransform()->Position().x, 0.3f);
}

TEST_F(PhysicsTest, FrozenAxesStayFrozenUnderForcesTorquesAndGravity) {
    using namespace engine;
    struct Case {
        uint32_t freeze;
    } cases[] = {{kFreezePositionX},
                 {kFreezePositionY},
                 {kFreezePositionX | kFreezePositionZ | kFreezeRotation},
                 {kFreezeRotationY},
                 {kFreezePosition | kFreezeRotationX | kFreezeRotationZ},
                 {kFreezeAll}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.freeze);
        Rigidbody* body = Ball("Body", Vec3(1, 2, 3));
        // A turned start shows that the frozen axes are those of the world and that a frozen
        // rotation keeps its starting value instead of going back to identity.
        body->GetTransform()->SetRotation(EulerToQuat(Vec3(0, 30, 0)));
        body->SetConstraints(c.freeze);
        Quat start = body->GetTransform()->Rotation();
        for (int i = 0; i < 20; ++i) {
            // All three axes are pushed and twisted in each step, so an axis that stays put does
            // so because of its constraint.
            body->AddForce(Vec3(50, 50, 50));
            body->AddForce(Vec3(1, 1, 1), ForceMode::VelocityChange);
            body->AddTorque(Vec3(5, 5, 5));
            PhysicsStep();
        }
        Vec3 position = body->GetTransform()->Position();
        Vec3 spin = body->AngularVelocity();
        for (int axis = 0; axis < 3; ++axis) {
            // Shifting the X flag by the axis number picks the Y or Z flag, which relies on the
            // three bits being adjacent and in that order.
            bool positionFrozen = c.freeze & (kFreezePositionX << axis);
            bool rotationFrozen = c.freeze & (kFreezeRotationX << axis);
            // The equality works both ways: a frozen axis must hold its exact start value, and a
            // free one must have moved.
            EXPECT_EQ(position[axis] == Vec3(1, 2, 3)[axis], positionFrozen) << axis;
            EXPECT_EQ(spin[axis] == 0, rotationFrozen) << axis;
        }
        // Compared with the full mask because a plain non-zero test would also accept a body with
        // just one rotation axis frozen.
        if ((c.freeze & kFreezeRotation) == kFreezeRotation) {
            EXPECT_NEAR(std::abs(glm::dot(body->GetTransform()->Rotation(), start)), 1, 1e-6f);
        }
        engine::DestroyImmediate(body->GetSceneObject());
    }
}

TEST_F(PhysicsTest, ABodySwitchesBetweenKinematicAndDynamicAtRunTime) {
    // Direct following and back: kinematic moves, then forces and gravity again.
    Rigidbody* bone = Ball("Bone", Vec3(0, 10, 0));
    PhysicsStep(10);
    float falling = bone->Velocity().y;
    // Ten steps of free fall give about -1.96 m/s, so the body really is moving when it turns
    // kinematic.
    ASSERT_LT(falling, 0);
    bone->SetCollisionDetection(engine::CollisionDetectionMode::ContinuousSpeculative);
    bone->SetKinematic(true);
    Vec3 held = bone->GetTransform()->Position();
    PhysicsStep(5);
    EXPECT_EQ(bone->GetTransform()->Position(), held);
    // Lifting the body by 1 m gives a known height from which the later fall can be measured.
    bone->MovePosition(held + Vec3(0, 1, 0));
    PhysicsStep();
    EXPECT_EQ(bone->GetTransform()->Position(), held + Vec3(0, 1, 0));
    bone->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    bone->SetKinematic(false);
    bone->AddForce(Vec3(0, 0, 10), ForceMode::VelocityChange);
    PhysicsStep(5);
    // Five steps of gravity from rest lower it by about 0.06 m, enough to tell it from the height
    // it was moved to.
    EXPECT_LT(bone->GetTransform()->Position().y, held.y + 1) << "gravity acts again";
    EXPECT_NEAR(bone->Velocity().z, 10, 1e-4f);
}

TEST_F(PhysicsTest, MovingATransformByHandTeleportsItsBodyAndKeepsTheVelocity) {
    Rigidbody* ball = Ball("Ball", Vec3(0), 1, false);
    ball->SetVelocity(Vec3(1, 0, 0));
    PhysicsStep();
    ball->GetTransform()->SetPosition(Vec3(10, 10, 10));
    PhysicsStep();
    // The step starts from the new place and adds one step of the kept velocity: 10 + 1 * 0.02.
    EXPECT_NEAR(ball->GetTransform()->Position().x, 10 + kStep, 1e-5f);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 10, 1e-5f);
    EXPECT_NEAR(ball->Velocity().x, 1, 1e-5f);
}

TEST_F(PhysicsTest, ABodyAddedAtRunTimeTakesOverItsObjectsColliderAndFallsOntoTheGround) {
    // The falling base character: a capsule collider and a body added during play, with drag and
    // only vertical motion allowed, dropping onto the road.
    Box("Ground", Vec3(0, -0.5f, 0), Vec3(20, 1, 20));
    engine::SceneObject* character = Object("Character", Vec3(0, 3, 0));
    character->AddComponent<engine::CapsuleCollider>();
    PhysicsStep(10);
    // The ground's top is at y = 0 (centre -0.5, height 1), so the capsule hangs well above it and
    // would fall if it could.
    EXPECT_EQ(character->GetTransform()->Position().y, 3) << "a collider without a body is static";
    auto* body = character->AddComponent<Rigidbody>();
    body->SetDrag(1);
    body->SetConstraints(engine::kFreezePositionX | engine::kFreezePositionZ | engine::kFreezeRotation);
    // A sideways impulse along the two frozen axes; the exact zeros at the end show that none of
    // it got through.
    body->AddForce(Vec3(100, 0, 100), ForceMode::Impulse);
    PhysicsStep(150);
    ASSERT_EQ(body->AttachedColliders().size(), 1u);
    Vec3 position = character->GetTransform()->Position();
    // The capsule's centre sits half its height above the ground's top at y = 0, hence 1.
    EXPECT_NEAR(position.y, 1, 0.05f) << "the 2 m capsule rests on the ground";
    EXPECT_EQ(position.x, 0);
    EXPECT_EQ(position.z, 0);
}

TEST_F(PhysicsTest, CollidersOnChildObjectsBelongToTheBodyAbove) {
    // The root has a body but no collider of its own; its shapes come from the children, whose
    // positions are given in world space.
    engine::SceneObject* root = Object("Root", Vec3(0, 5, 0));
    auto* body = root->AddComponent<Rigidbody>();
    auto* left = Object("Left", Vec3(-1, 5, 0), root)->AddComponent<engine::SphereCollider>();
    auto* right = Object("Right", Vec3(1, 5, 0), root)->AddComponent<engine::SphereCollider>();
    engine::SceneObject* nested = Object("Nested", Vec3(0, 6, 0), root);
    auto* nestedBody = nested->AddComponent<Rigidbody>();
    auto* nestedBall = nested->AddComponent<engine::SphereCollider>();
    PhysicsStep();
    EXPECT_EQ(left->AttachedRigidbody(), body);
    EXPECT_EQ(right->AttachedRigidbody(), body);
    EXPECT_EQ(nestedBall->AttachedRigidbody(), nestedBody) << "the nearest body wins";
    // Left and right only: the nested ball went to its own body and must not be counted here too.
    EXPECT_EQ(body->AttachedColliders().size(), 2u);
    // Child colliders move with the body that the world writes back.
    PhysicsStep(10);
    EXPECT_LT(left->GetTransform()->Position().y, 5);
    EXPECT_NEAR(left->GetTransform()->Position().x, -1, 1e-4f);
}

TEST_F(PhysicsTest, SwitchingCollisionDetectionAtRunTimeStopsAFastBallTunnelling) {
    Box("Wall", Vec3(0, 0, 0), Vec3(0.1f, 10, 10));
    Rigidbody* ball = Ball("Ball", Vec3(-3, 0, 0), 1, false);
    auto* sphere = ball->GetComponent<engine::SphereCollider>();
    sphere->SetRadius(0.1f);
    ball->SetCollisionDetection(engine::CollisionDetectionMode::Discrete);
    // From -3 the ball lands at 1 after one step, so it overlaps the wall, which spans -0.05 to
    // 0.05, at neither end of that step.
    ball->SetVelocity(Vec3(200, 0, 0));  // 4 m per step
    PhysicsStep(2);
    EXPECT_GT(ball->GetTransform()->Position().x, 0.5f) << "a discrete ball passes a thin wall";

    // Position and velocity are both put back so that the second shot differs from the first in
    // the detection mode alone.
    ball->GetTransform()->SetPosition(Vec3(-3, 0, 0));
    ball->SetVelocity(Vec3(200, 0, 0));
    ball->SetCollisionDetection(engine::CollisionDetectionMode::Continuous);
    PhysicsStep(2);
    EXPECT_LT(ball->GetTransform()->Position().x, 0.0f) << "a continuous one stops at it";
}

}  // namespace
