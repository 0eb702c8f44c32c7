// The body's components as content authors write them: full names, fields and references, and the
// message a wrong limit type gets.
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/body/BodyParts.h"
#include "gameplay/body/CharacterJointHelper.h"
#include "gameplay/body/Collectable.h"
#include "gameplay/body/inflation/BlendShapeHandler.h"
#include "gameplay/body/inflation/ColliderHandler.h"
#include "gameplay/body/JointLimitTrigger.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "tests/gameplay/body/BodyFixture.h"

namespace bodytest {
namespace {

using namespace TolvarGames::GamePlay::Player::Physics;

// Writes templates as JSON, loads them through the content database and checks what comes out. The
// first two tests instantiate a template, follow its fields and path references to the live
// components, and then run physics steps or a collect call so that the wired parts have to work
// together. The other two load content with a wrong value and compare the complete error text,
// including the file name and the path to the field.
TEST_F(BodyTest, ABoneTemplateWiresFollowerForceAndJointHelper) {
    Write("Arm.json", R"({"template": {"name": "Arm", "children": [
        {"name": "Target"},
        {"name": "Upper", "components": [{"type": "Engine.SphereCollider"}, {"type": "Engine.Rigidbody"}]},
        {"name": "Lower", "position": [0, -1, 0], "components": [
            {"type": "Engine.SphereCollider"},
            {"type": "Engine.Rigidbody", "fields": {"mass": 2}},
            {"type": "TolvarGames.GamePlay.Player.Physics.PhysicallyTargetFollowing",
             "fields": {"targetTransform": "Target", "positionalForcePerMass": 100}},
            {"type": "TolvarGames.GamePlay.Player.Physics.LocalConstantForce",
             "fields": {"localConstantForceMultiplier": [0, 2, 0]}},
            {"type": "TolvarGames.GamePlay.Player.Physics.CharacterJointHelper", "fields": {
                "connectedBody": "Upper", "axis": [0, 1, 0], "swingAxis": [0, 0, 1],
                "lowTwistLimit": -20, "highTwistLimit": 30, "swing1Limit": 40, "swing2Limit": 50,
                "lowTwistLimitRag": -60, "highTwistLimitRag": 70, "swing1LimitRag": 80,
                "swing2LimitRag": 90}}]},
        {"name": "Gate", "components": [
            {"type": "Engine.BoxCollider", "fields": {"isTrigger": true}},
            {"type": "TolvarGames.GamePlay.Player.Physics.JointLimitTrigger",
             "fields": {"limitType": "ragdoll"}}]}]}})");
    SceneObject* arm = engine->Instantiate(*engine->Content().Load<engine::Template>("Arm.json"));
    SceneObject* lower = arm->FindChild("Lower");
    auto* follower = lower->GetComponent<PhysicallyTargetFollowing>();
    // A reference is written as an object's path and resolves to what the field holds: here the
    // transform of "Target", below the Rigidbody of "Upper".
    EXPECT_EQ(follower->targetTransform.Get(), arm->FindChild("Target")->GetTransform());
    // The force is derived from the body's mass: 100 per unit of mass times a mass of 2 gives 200.
    EXPECT_FLOAT_EQ(follower->positionalForce, 200);
    // Scaled by the same mass: a multiplier of (0, 2, 0) times 2 gives (0, 4, 0).
    EXPECT_EQ(lower->GetComponent<LocalConstantForce>()->localConstantForce, Vec3(0, 4, 0));
    auto* helper = lower->GetComponent<CharacterJointHelper>();
    EXPECT_EQ(helper->connectedBody.Get(), arm->FindChild("Upper")->GetComponent<Rigidbody>());
    EXPECT_FLOAT_EQ(helper->swing2LimitRag, 90);
    EXPECT_EQ(arm->FindChild("Gate")->GetComponent<JointLimitTrigger>()->limitType,
              JointLimitTrigger::LimitType::ragdoll);
    // The joint is examined after these steps and not straight after Instantiate(), so it must
    // exist and still be built once the physics has run.
    PhysicsStep(30);
    ASSERT_TRUE(helper->joint);
    EXPECT_TRUE(helper->joint->IsBuilt());
    // Checked last, so that errors reported during the physics steps count as well.
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BodyTest, APartWiresItsBonesAndHandlerRecordsByPath) {
    // The template names Engine.SkinnedMeshRenderer, so the render types have to be known before
    // it is loaded.
    engine::RegisterRenderTypes();
    Write("Leg.json", R"({"template": {"name": "Leg", "children": [
        {"name": "Target"},
        {"name": "Bone", "components": [
            {"type": "Engine.SphereCollider"}, {"type": "Engine.Rigidbody"},
            {"type": "TolvarGames.GamePlay.Player.Physics.PhysicallyTargetFollowing",
             "fields": {"targetTransform": "Target"}}],
         "children": [{"name": "Mesh", "components": [{"type": "Engine.SkinnedMeshRenderer", "fields": {
             "mesh": {"primitive": "Sphere", "size": [1, 1, 1], "inflate": 0.5}, "bones": ["Bone"]}}]}]},
        {"name": "Part", "components": [
            {"type": "TolvarGames.GamePlay.Player.Body.LeftLeg", "fields": {"targetFollower": ["Bone"],
             "inflationMaxRate": 80}},
            {"type": "TolvarGames.GamePlay.Player.Body.BlendShapeHandler", "fields": {
             "inflationType": "exaggerated", "isCore": true, "handlerInfo": [
                {"definition": "thigh", "skinnedMeshRenderer": "Bone/Mesh", "blendShapeEndPercentage": 90}]}},
            {"type": "TolvarGames.GamePlay.Player.Body.ColliderHandler", "fields": {"handlerInfo": [
                {"sCollider": "Bone", "startRadius": 0.1, "endRadius": 0.3}]}}]},
        {"name": "Item", "components": [
            {"type": "TolvarGames.GamePlay.Collectables.Collectable", "fields": {"bodyPart": "All", "inflationValue": 4}}]}]}})");
    SceneObject* leg = engine->Instantiate(*engine->Content().Load<engine::Template>("Leg.json"));
    SceneObject* part = leg->FindChild("Part");
    auto* legPart = part->GetComponent<TolvarGames::GamePlay::Player::Body::LeftLeg>();
    // Stops the test on a wrong size, because the next line indexes the list.
    ASSERT_EQ(legPart->targetFollower.size(), 1u);
    EXPECT_EQ(legPart->targetFollower[0].Get(), leg->FindChild("Bone")->GetComponent<PhysicallyTargetFollowing>());
    EXPECT_FLOAT_EQ(legPart->inflationMaxRate, 80);
    // The JSON lists no inflatables. The two are the blend shape and collider handlers on the same
    // object, which the part finds for itself.
    EXPECT_EQ(legPart->inflatables.size(), 2u);
    auto* blend = part->GetComponent<TolvarGames::GamePlay::Player::Body::BlendShapeHandler>();
    EXPECT_TRUE(blend->isCore);
    // The mesh is a child of the bone, so its reference needs the path "Bone/Mesh", counted from
    // the template's root.
    EXPECT_EQ(blend->handlerInfo.at(0).skinnedMeshRenderer.Get(),
              leg->FindChild("Bone/Mesh")->GetComponent<engine::SkinnedMeshRenderer>());
    auto* item = leg->FindChild("Item")->GetComponent<TolvarGames::GamePlay::Collectables::Collectable>();
    EXPECT_EQ(item->GetBodyPartType(), TolvarGames::GamePlay::Player::Body::BodyPart::All);
    // Not set in the JSON, so this is the component's own default.
    EXPECT_FLOAT_EQ(item->disTime, 0.15f);

    // No frame runs between this call and the radius check, so the collider has to follow within
    // the call.
    legPart->OnCollectBodyPart(50);
    auto* collider = part->GetComponent<TolvarGames::GamePlay::Player::Body::ColliderHandler>();
    // A value of 50 lands halfway between the radii: 0.1 + (0.3 - 0.1) * 0.5 = 0.2. Measured
    // against the maximum rate of 80 it would have been 0.225.
    EXPECT_FLOAT_EQ(collider->handlerInfo.at(0).sCollider->Radius(), 0.2f);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(BodyTest, AnUnknownLimitTypeStopsTheLoadWithItsChoices) {
    Write("bad.json", R"({"template": {"components": [
        {"type": "TolvarGames.GamePlay.Player.Physics.JointLimitTrigger", "fields": {"limitType": "loose"}}]}})");
    try {
        engine->Content().LoadAsset("bad.json");
        // Reached only if nothing was thrown. FAIL() returns from the test and throws nothing, so
        // the handler below cannot swallow it.
        FAIL() << "loaded a bad file";
    } catch (const engine::ContentError& error) {
        // The whole text is compared, since an author needs the file, the path to the field and
        // the permitted choices to mend the content.
        EXPECT_EQ(
            std::string(error.what()),
            "bad.json: /template/components/0/fields/limitType: expected one of free, limited, ragdoll, "
            "found \"loose\"");
    }
}

// Speeds, thresholds and intervals must be above 0, or a follow would make no progress. waitUpdate
// is a whole number that may be 0, so its case has to use a negative value.
TEST_F(BodyTest, ContentAskingForAFollowThatCannotEndIsRejected) {
    const struct {
        const char* component;
        const char* fields;
        const char* message;
    } cases[] = {
        {"LeftArm", R"({"inflationSpeed": 0})", "inflationSpeed: expected a number above 0, found 0"},
        {"BlendShapeHandler", R"({"endSmoothInflationTreshold": -1})",
         "endSmoothInflationTreshold: expected a number above 0, found -1"},
        {"ColliderHandler", R"({"waitUpdate": -2})", "waitUpdate: expected an integer of at least 0, found -2"},
        {"RigScaleHandler", R"({"updateInterval": 0})", "updateInterval: expected a number above 0, found 0"},
    };
    int index = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.component);
        // Each case gets a file of its own, bad0.json to bad3.json, so the name at the start of
        // the message belongs to that case alone.
        const std::string file = "bad" + std::to_string(index++) + ".json";
        // The first piece ends in the namespace prefix, so each case supplies just the short
        // component name and its fields.
        Write(file, std::string(R"({"template": {"components": [{"type": "TolvarGames.GamePlay.Player.Body.)") +
                        c.component + R"(", "fields": )" + c.fields + "}]}}");
        try {
            engine->Content().LoadAsset(file);
            // Unlike FAIL(), this records the failure and goes on, so the remaining cases still
            // run.
            ADD_FAILURE() << "loaded a bad file";
        } catch (const engine::ContentError& error) {
            EXPECT_EQ(std::string(error.what()), file + ": /template/components/0/fields/" + c.message);
        }
    }
}

}  // namespace
}  // namespace bodytest
