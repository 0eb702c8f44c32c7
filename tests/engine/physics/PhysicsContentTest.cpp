// Bodies, colliders and joints authored in a template: the fields and references they declare.
#include "engine/content/Template.h"
#include "tests/engine/physics/PhysicsFixture.h"

using engine::Vec3;
using physicstest::PhysicsTest;

namespace {

// Takes physics objects from JSON text to a running simulation. A template is written to the
// content folder, loaded and instantiated, and the copy's components are then compared with the
// authored fields before the world is stepped to see that the joint works. The second test feeds
// in an unknown constraint name and checks that the load error points to it.
TEST_F(PhysicsTest, ATemplateAuthorsBodiesCollidersAndJoints) {
    // The joint names its connected body by object name, and constraints are a list of names.
    // Lower carries two colliders, one of them a trigger, which matters for the count of attached
    // shapes below.
    Write("Arm.json", R"({"template": {"name": "Arm", "layer": "Bones", "children": [
        {"name": "Upper", "components": [
            {"type": "Engine.CapsuleCollider", "fields": {"radius": 0.1, "height": 0.6, "direction": 1}},
            {"type": "Engine.Rigidbody", "fields": {"mass": 2, "isKinematic": true,
                                                    "constraints": ["FreezePositionX", "FreezeRotationZ"]}}]},
        {"name": "Lower", "position": [0, -0.6, 0], "components": [
            {"type": "Engine.SphereCollider", "fields": {"radius": 0.2, "center": [0, 0.1, 0], "isTrigger": true}},
            {"type": "Engine.BoxCollider", "fields": {"size": [0.1, 0.5, 0.1]}},
            {"type": "Engine.Rigidbody", "fields": {"drag": 1, "angularDrag": 0.1, "useGravity": false,
                                                    "collisionDetection": "ContinuousSpeculative"}},
            {"type": "Engine.CharacterJoint", "fields": {"connectedBody": "Upper", "axis": [0, 1, 0],
                "swingAxis": [1, 0, 0], "anchor": [0, 0.3, 0], "autoConfigureConnectedAnchor": false,
                "connectedAnchor": [0, -0.3, 0], "lowTwistLimit": {"limit": -10}, "highTwistLimit": {"limit": 40},
                "swing1Limit": {"limit": 25, "bounciness": 0.5}, "swingLimitSpring": {"spring": 10, "damper": 1}}}]}]}})");
    auto arm = engine->Content().Load<engine::Template>("Arm.json");
    engine::SceneObject* copy = engine->Instantiate(*arm);
    auto* upper = copy->FindChild("Upper")->GetComponent<engine::Rigidbody>();
    auto* lower = copy->FindChild("Lower")->GetComponent<engine::Rigidbody>();
    auto* joint = copy->FindChild("Lower")->GetComponent<engine::CharacterJoint>();
    EXPECT_FLOAT_EQ(upper->Mass(), 2);
    EXPECT_TRUE(upper->IsKinematic());
    // The two authored names combine into one bit mask.
    EXPECT_EQ(upper->Constraints(), engine::kFreezePositionX | engine::kFreezeRotationZ);
    EXPECT_FALSE(lower->UseGravity());
    EXPECT_EQ(lower->CollisionDetection(), engine::CollisionDetectionMode::ContinuousSpeculative);
    // The name resolves to the body inside this copy, so the joint links the two instantiated
    // objects.
    EXPECT_EQ(joint->ConnectedBody(), upper);
    EXPECT_FLOAT_EQ(joint->HighTwistLimit().limit, 40);
    EXPECT_FLOAT_EQ(joint->Swing1Limit().bounciness, 0.5f);
    EXPECT_FLOAT_EQ(joint->SwingLimitSpring().spring, 10);
    EXPECT_EQ(copy->FindChild("Lower")->GetComponent<engine::SphereCollider>()->Center(), Vec3(0, 0.1f, 0));
    PhysicsStep(10);
    // Joints are built by a physics step and not by instantiation, so this is checked after
    // stepping.
    EXPECT_TRUE(joint->IsBuilt());
    EXPECT_EQ(lower->AttachedColliders().size(), 1u) << "the trigger stands apart from the body's shape";
    // The anchors already meet at the start: Lower at -0.6 plus its anchor 0.3 gives -0.3, the
    // same point as Upper's connected anchor, so the joint has nothing to correct.
    EXPECT_NEAR(lower->GetTransform()->Position().y, -0.6f, 0.01f) << "held by the joint at its anchors";
    EXPECT_TRUE(Errors().empty());
}

TEST_F(PhysicsTest, AnAuthoredConstraintNameMustBeKnown) {
    Write("Bad.json", R"({"template": {"name": "Bad", "components": [
        {"type": "Engine.Rigidbody", "fields": {"constraints": ["FreezeEverything"]}}]}})");
    // Caught by hand because the message itself is examined; reaching the line after the load
    // means nothing was thrown.
    try {
        engine->Content().Load<engine::Template>("Bad.json");
        ADD_FAILURE() << "no error";
    } catch (const engine::ContentError& error) {
        // The error carries the path of the offending entry within the document, down to its index
        // in the list.
        EXPECT_THAT(error.what(), testing::HasSubstr("/template/components/0/fields/constraints/0"));
        // It also mentions a valid name, which helps whoever wrote the content.
        EXPECT_THAT(error.what(), testing::HasSubstr("FreezePositionX"));
    }
}

}  // namespace
