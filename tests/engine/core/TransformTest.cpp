// Local and world transforms, re-parenting, sibling order, point and direction conversions.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/VectorExpect.h"

using engine::EulerToQuat;
using engine::QuatToEuler;
using engine::SceneObject;
using engine::Transform;
using engine::Vec3;

namespace {

using testsupport::ExpectNear;

// Checks how a transform hierarchy turns local values into world values and back. The fixture
// gives its tests a turned and scaled parent with one child, so most expected numbers follow from
// one sum: scale the local point by 2, turn it about Y, then add (10, 0, 0). Tests write through
// one side, local or world, and read through the other. Two of them also write to an ancestor and
// then read a descendant, which fails if a stored world value goes stale. The Euler angle test at
// the end uses no fixture.
class TransformTest : public testsupport::EngineTest {
protected:
    // A parent at (10, 0, 0), turned 90 degrees about Y, scaled 2; its child at local (0, 0, 1).
    void SetUp() override {
        EngineTest::SetUp();
        parent = SceneObject::Create("Parent")->GetTransform();
        parent->SetPosition(Vec3(10, 0, 0));
        parent->SetEulerAngles(Vec3(0, 90, 0));
        parent->SetLocalScale(Vec3(2, 2, 2));
        child = SceneObject::Create("Child", parent->GetSceneObject())->GetTransform();
        child->SetLocalPosition(Vec3(0, 0, 1));
    }
    Transform* parent = nullptr;
    Transform* child = nullptr;
};

TEST_F(TransformTest, TurningAboutYTakesForwardToRight) {
    // +90 about Y turns +Z (forward) into +X (right), as seen from above in a left-handed frame.
    ExpectNear(parent->Forward(), Vec3(1, 0, 0));
    ExpectNear(parent->Right(), Vec3(0, 0, -1));
    ExpectNear(parent->Up(), Vec3(0, 1, 0));
}

TEST_F(TransformTest, WorldValuesComposePositionRotationAndScaleOfTheParents) {
    // Local (0, 0, 1) scales to (0, 0, 2), turns to (2, 0, 0) and then moves by (10, 0, 0).
    ExpectNear(child->Position(), Vec3(12, 0, 0));
    ExpectNear(child->LossyScale(), Vec3(2, 2, 2));
    ExpectNear(child->Forward(), Vec3(1, 0, 0));

    child->SetPosition(Vec3(10, 4, 0));
    // The way back undoes those steps in reverse: less the parent's position it is (0, 4, 0), the
    // turn about Y leaves that alone, and the scale halves it.
    ExpectNear(child->LocalPosition(), Vec3(0, 2, 0));
    // Moving the parent moves the cached world position of the child.
    parent->SetPosition(Vec3(0, 0, 0));
    ExpectNear(child->Position(), Vec3(0, 4, 0));
}

TEST_F(TransformTest, PointsCarryScaleDirectionsDoNotVectorsDo) {
    ExpectNear(parent->TransformPoint(Vec3(0, 0, 1)), Vec3(12, 0, 0));
    ExpectNear(parent->InverseTransformPoint(Vec3(12, 0, 0)), Vec3(0, 0, 1));
    ExpectNear(parent->TransformDirection(Vec3(0, 0, 1)), Vec3(1, 0, 0));
    ExpectNear(parent->InverseTransformDirection(Vec3(1, 0, 0)), Vec3(0, 0, 1));
    // A vector is turned and scaled but not moved, so length 1 becomes 2, where the direction
    // above stays at 1.
    ExpectNear(parent->TransformVector(Vec3(0, 0, 1)), Vec3(2, 0, 0));
    ExpectNear(parent->InverseTransformVector(Vec3(2, 0, 0)), Vec3(0, 0, 1));
}

TEST_F(TransformTest, PositionAndRotationWrittenTogetherLandInTheWorldAndCarryTheSubtree) {
    // A parent scaled unevenly as well as turned, and a grandchild read before and after the write.
    parent->SetLocalScale(Vec3(2, 3, 0.5f));
    Transform* grandchild = SceneObject::Create("Grandchild", child->GetSceneObject())->GetTransform();
    grandchild->SetLocalPosition(Vec3(0, 0, 1));
    // Reading here makes the grandchild work out a world position before the write, so the last
    // check would catch an old one being returned.
    ExpectNear(grandchild->Position(), parent->TransformPoint(Vec3(0, 0, 2)));

    const engine::Quat turn = EulerToQuat(Vec3(0, 0, 90));
    child->SetPositionAndRotation(Vec3(4, 5, 6), turn);
    ExpectNear(child->Position(), Vec3(4, 5, 6));
    // A quaternion and its negative are the same rotation, so a dot product of -1 is as good as 1.
    EXPECT_NEAR(glm::abs(glm::dot(child->Rotation(), turn)), 1.0f, 1e-5f);
    ExpectNear(parent->TransformPoint(child->LocalPosition()), Vec3(4, 5, 6));
    ExpectNear(grandchild->Position(), child->TransformPoint(Vec3(0, 0, 1)));
}

TEST_F(TransformTest, ReparentingKeepsWorldValuesOrLocalValuesAsAsked) {
    Transform* other = SceneObject::Create("Other")->GetTransform();
    other->SetPosition(Vec3(0, 5, 0));

    child->SetParent(other, true);
    ExpectNear(child->Position(), Vec3(12, 0, 0));
    ExpectNear(child->Forward(), Vec3(1, 0, 0));
    ExpectNear(child->LossyScale(), Vec3(2, 2, 2));
    // The new parent is neither turned nor scaled, so the local value is just (12, 0, 0) less (0,
    // 5, 0).
    ExpectNear(child->LocalPosition(), Vec3(12, -5, 0));

    child->SetParent(parent, false);
    ExpectNear(child->LocalPosition(), Vec3(12, -5, 0));
    // With the local value kept, the child jumps in the world: (24, -10, 0) after scaling, (0,
    // -10, -24) after the turn, (10, -10, -24) in the end.
    ExpectNear(child->Position(), parent->TransformPoint(Vec3(12, -5, 0)));

    child->SetParent(nullptr, true);
    EXPECT_EQ(child->Parent(), nullptr);
    ExpectNear(child->Position(), parent->TransformPoint(Vec3(12, -5, 0)));
}

TEST_F(TransformTest, AnObjectCannotBecomeItsOwnDescendantsChild) {
    // The request would close a loop in the hierarchy, so it must leave both links as they were
    // and report one error.
    parent->SetParent(child);
    EXPECT_EQ(parent->Parent(), nullptr);
    EXPECT_EQ(Errors().size(), 1u);
    EXPECT_TRUE(child->IsChildOf(parent));
    EXPECT_FALSE(parent->IsChildOf(child));
}

TEST_F(TransformTest, SiblingOrderCanBeChangedAndFindWalksNames) {
    SceneObject* root = SceneObject::Create("Root");
    SceneObject* a = SceneObject::Create("A", root);
    SceneObject* b = SceneObject::Create("B", root);
    SceneObject* c = SceneObject::Create("C", root);
    SceneObject::Create("Deep", b);
    a->GetTransform()->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(0), b);
    EXPECT_EQ(root->GetChild(2), a);
    // The order is B, C, A by now; moving C to the front pushes B to 1.
    c->GetTransform()->SetSiblingIndex(0);
    EXPECT_EQ(c->SiblingIndex(), 0u);
    EXPECT_EQ(b->SiblingIndex(), 1u);
    EXPECT_EQ(root->GetTransform()->Find("B/Deep")->GetSceneObject()->Name(), "Deep");
    EXPECT_EQ(root->GetTransform()->Find("B/Nope"), nullptr);
}

TEST(EulerAngles, RoundTripAndOrder) {
    const Vec3 cases[] = {{0, 0, 0},    {30, 0, 0},     {0, 45, 0},  {0, 0, 60},
                          {10, 20, 30}, {80, 170, 250}, {300, 10, 5}};
    for (const Vec3& angles : cases) {
        Vec3 back = QuatToEuler(EulerToQuat(angles));
        // The same rotation, whatever equivalent angles come back.
        float dot = std::abs(glm::dot(EulerToQuat(back), EulerToQuat(angles)));
        EXPECT_NEAR(dot, 1.0f, 1e-5f) << angles.x << "," << angles.y << "," << angles.z;
        // An X angle of 300 may come back as an equal turn with other numbers, so only the cases
        // below 90 are compared angle by angle.
        if (angles.x < 90) ExpectNear(back, angles, 1e-3f);
    }
    // Z is applied first, then X, then Y.
    engine::Quat q = EulerToQuat(Vec3(90, 90, 0));
    // X takes +Z to -Y, which the turn about Y leaves alone; with Y first the result would be +X.
    ExpectNear(q * Vec3(0, 0, 1), Vec3(0, -1, 0));
    ExpectNear(q * Vec3(0, 1, 0), Vec3(1, 0, 0));
}

}  // namespace
