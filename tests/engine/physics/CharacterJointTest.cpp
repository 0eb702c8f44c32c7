// Character joints: small limits hold, 177-degree limits leave the bone free, limits change every
// step, and a joint added at run time holds a falling body.
#include <cmath>

#include "tests/engine/physics/PhysicsFixture.h"

using engine::CharacterJoint;
using engine::Quat;
using engine::Rigidbody;
using engine::SoftJointLimit;
using engine::Vec3;
using physicstest::PhysicsTest;

namespace {

// A kinematic anchor at the origin and a capsule bone hanging 1 m below it, joined as ragdoll bones
// are: the twist axis along the bone (Y), the swing axis across it (X).
class CharacterJointTest : public PhysicsTest {
protected:
    void Build(float twist, float swing) {
        anchor = Ball("Anchor", Vec3(0, 0, 0), 1, false);
        anchor->SetKinematic(true);
        engine::SceneObject* boneObject = Object("Bone", Vec3(0, -1, 0));
        boneObject->AddComponent<engine::CapsuleCollider>()->SetRadius(0.2f);
        bone = boneObject->AddComponent<Rigidbody>();
        bone->SetUseGravity(false);
        bone->SetAngularDrag(0);
        joint = boneObject->AddComponent<CharacterJoint>();
        joint->SetConnectedBody(anchor);
        joint->SetAnchor(Vec3(0, 1, 0));
        joint->SetAxis(Vec3(0, 1, 0));
        joint->SetSwingAxis(Vec3(1, 0, 0));
        SetLimits(twist, swing);
    }
    void SetLimits(float twist, float swing) {
        joint->SetLowTwistLimit(SoftJointLimit{-twist, 0, 0});
        joint->SetHighTwistLimit(SoftJointLimit{twist, 0, 0});
        joint->SetSwing1Limit(SoftJointLimit{swing, 0, 0});
        joint->SetSwing2Limit(SoftJointLimit{swing, 0, 0});
    }
    // Drives the bone about `axis` (world) for a second with an angular acceleration (rad/s^2) and
    // returns the largest angle reached.
    float Drive(Vec3 axis, float acceleration = 50) {
        float largest = 0;
        for (int i = 0; i < 50; ++i) {
            bone->AddTorque(axis * acceleration, engine::ForceMode::Acceleration);
            PhysicsStep();
            Quat relative = bone->GetTransform()->Rotation();
            largest = std::max(largest, glm::degrees(2 * std::acos(std::min(1.0f, std::abs(relative.w)))));
        }
        return largest;
    }
    Rigidbody* anchor = nullptr;
    Rigidbody* bone = nullptr;
    CharacterJoint* joint = nullptr;
};

// Limits hold within 5 degrees under a torque that would spin a free bone several times round.
constexpr float kTolerance = 5;

TEST_F(CharacterJointTest, SmallLimitsHoldAgainstTwistAndSwing) {
    struct Case {
        Vec3 axis;
        float limit;
    } cases[] = {{Vec3(0, 1, 0), 20}, {Vec3(0, -1, 0), 20}, {Vec3(1, 0, 0), 30}, {Vec3(0, 0, -1), 30}};
    Build(20, 30);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.axis.x << c.axis.y << c.axis.z);
        bone->GetTransform()->SetPositionAndRotation(Vec3(0, -1, 0), Quat(1, 0, 0, 0));
        bone->SetAngularVelocity(Vec3(0));
        float reached = Drive(c.axis);
        EXPECT_LT(reached, c.limit + kTolerance);
        EXPECT_GT(reached, c.limit - kTolerance) << "the bone does move up to its limit";
    }
    // The bone stays on its anchor.
    EXPECT_NEAR(glm::length(bone->GetTransform()->TransformPoint(Vec3(0, 1, 0))), 0, 0.05f);
}

TEST_F(CharacterJointTest, AnUnevenTwistRangeHoldsAtBothEnds) {
    Build(20, 30);
    joint->SetLowTwistLimit(SoftJointLimit{-10, 0, 0});
    joint->SetHighTwistLimit(SoftJointLimit{60, 0, 0});
    // Turning about +axis (right-handed) runs into the high limit, about -axis into the low one.
    EXPECT_NEAR(Drive(Vec3(0, 1, 0)), 60, kTolerance);
    bone->GetTransform()->SetPositionAndRotation(Vec3(0, -1, 0), Quat(1, 0, 0, 0));
    bone->SetAngularVelocity(Vec3(0));
    EXPECT_NEAR(Drive(Vec3(0, -1, 0)), 10, kTolerance);
}

TEST_F(CharacterJointTest, LimitsOf177DegreesLeaveTheBoneFree) {
    Build(177, 177);
    EXPECT_GT(Drive(Vec3(0, 1, 0), 10), 150) << "twist";
    bone->GetTransform()->SetPositionAndRotation(Vec3(0, -1, 0), Quat(1, 0, 0, 0));
    bone->SetAngularVelocity(Vec3(0));
    EXPECT_GT(Drive(Vec3(0, 0, 1), 40), 150) << "swing (about the anchor, so more is needed)";
}

TEST_F(CharacterJointTest, LimitsSetEveryStepTakeHoldAsTheyNarrow) {
    Build(177, 177);
    PhysicsStep();
    float reached = 0;
    // Ease the twist limits from loose toward 10 degrees, as a joint helper does, while pushing.
    float limit = 177;
    for (int i = 0; i < 60; ++i) {
        limit += (10 - limit) * 0.1f;
        SetLimits(limit, 177);
        bone->AddTorque(Vec3(0, 20, 0), engine::ForceMode::Acceleration);
        PhysicsStep();
        Quat q = bone->GetTransform()->Rotation();
        reached = glm::degrees(2 * std::acos(std::min(1.0f, std::abs(q.w))));
    }
    EXPECT_LT(reached, 10 + kTolerance);
}

TEST_F(CharacterJointTest, AJointAddedAtRunTimeCatchesAFallingBody) {
    anchor = Ball("Anchor", Vec3(0, 0, 0), 1, false);
    anchor->SetKinematic(true);
    Rigidbody* body = Ball("Body", Vec3(0, -1, 0));
    PhysicsStep(10);  // falling for a while
    ASSERT_LT(body->GetTransform()->Position().y, -1.05f);
    auto* added = body->GetSceneObject()->AddComponent<CharacterJoint>();
    added->SetConnectedBody(anchor);
    added->SetAutoConfigureConnectedAnchor(false);
    added->SetConnectedAnchor(Vec3(0, -1, 0));
    EXPECT_FALSE(added->IsBuilt()) << "built at the next physics step";
    PhysicsStep();
    EXPECT_TRUE(added->IsBuilt());
    PhysicsStep(100);
    EXPECT_NEAR(body->GetTransform()->Position().y, -1, 0.05f) << "held at the connected anchor";
}

TEST_F(CharacterJointTest, WhenTheConnectedBodyGoesTheJointHoldsToTheWorldWhereItWas) {
    Build(20, 20);
    bone->SetUseGravity(true);
    PhysicsStep(5);
    EXPECT_TRUE(joint->IsBuilt());
    engine::DestroyImmediate(anchor->GetSceneObject());
    EXPECT_EQ(joint->ConnectedBody(), nullptr);
    PhysicsStep(25);
    EXPECT_TRUE(joint->IsBuilt());
    EXPECT_NEAR(bone->GetTransform()->Position().y, -1, 0.05f);
    EXPECT_TRUE(Errors().empty());
}

}  // namespace
