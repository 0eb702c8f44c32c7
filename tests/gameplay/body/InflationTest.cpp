// How inflation handlers follow a new rate (direct steps, smooth approach, exaggerated swing), how
// each handler maps a shown value onto the body, and how a body part clamps and hands on its rate.
#include <algorithm>
#include <vector>

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "gameplay/body/BodyParts.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/inflation/BlendShapeHandler.h"
#include "gameplay/body/inflation/ColliderHandler.h"
#include "gameplay/body/inflation/ConstantForceHandler.h"
#include "gameplay/body/inflation/PhysicalFollowerHandler.h"
#include "gameplay/body/inflation/RigScaleHandler.h"
#include "gameplay/body/inflation/RigidbodyHandler.h"
#include "tests/gameplay/body/BodyFixture.h"
#include "tests/support/VectorExpect.h"

namespace bodytest {
namespace {

using namespace TolvarGames::GamePlay::Player::Body;
using testing::ElementsAre;
using testing::FloatEq;
using testing::FloatNear;
using InflationType = BaseInflationRateAdressee::InflationType;

// Each call builds a fresh mesh with a single blend shape, so a test addresses it as index 0 and
// no weights are shared between tests.
std::shared_ptr<engine::Mesh> InflatableSphere() {
    auto mesh = engine::Mesh::Sphere(1, 8, 6);
    mesh->AddInflateShape("inflate", 0.5f);
    return mesh;
}

// Records every value it is told to show, with the frame it came in.
class RecordingHandler : public BaseInflationRateAdressee {
public:
    // The base class calls this for each value it wants shown. Recording it instead of changing a
    // body lets a test compare the whole sequence and its timing.
    void UpdateInflation(float value) override {
        shown.push_back(value);
        frames.push_back(frame);
    }
    // Counts the requests and then lets the base class do the real following. A request need not
    // show anything, so updates and shown can differ.
    void UpdateInflationValue(float target, float speed) override {
        ++updates;
        BaseInflationRateAdressee::UpdateInflationValue(target, speed);
    }
    std::vector<float> shown;
    std::vector<int> frames;
    // Advanced by Settle, or by hand in a test. It stays 0 when a test steps the physics directly,
    // and then the recorded frames say nothing.
    int frame = 0;
    int updates = 0;
};

class InflationTest : public BodyTest {
protected:
    // The value in from is where a smooth or exaggerated follow starts, so a loss can be tested
    // without first running a gain.
    RecordingHandler* Handler(InflationType type, float from = 0, bool isCore = false) {
        auto* handler = Object("Handler")->AddComponent<RecordingHandler>();
        handler->inflationType = type;
        handler->currentSmoothUpdate = from;
        handler->isCore = isCore;
        return handler;
    }
    // Frames one physics step long, until the handler's routine has ended.
    void Settle(RecordingHandler* handler, int maxFrames = 200) {
        // A frame of 0 forces at least one step even if no routine runs yet. The counter rises
        // before the step, so values shown in the first step carry frame 1. The limit ends the
        // loop for a routine that never finishes, and the expectations after it then fail instead
        // of the test hanging.
        for (int i = 0; i < maxFrames && (handler->frame == 0 || handler->smoothInflationCor.IsRunning()); ++i) {
            ++handler->frame;
            PhysicsStep();
        }
    }
};

// Direct handlers work in whole steps of 5 and need no physics step. Rates 2 and 4 stay in step 0
// and show nothing, 5 shows 5, 9.9 is still step 1, 10 shows 10, and 7 falls back to step 1 and
// shows 5. The step number is what currentUpdate holds.
TEST_F(InflationTest, DirectShowsOnlyTheMultiplesItCrosses) {
    RecordingHandler* handler = Handler(InflationType::direct);
    for (float rate : {2.0f, 4.0f, 5.0f, 9.9f, 10.0f, 7.0f}) handler->UpdateInflationValue(rate, 0.5f);
    EXPECT_THAT(handler->shown, ElementsAre(5, 10, 5));
    EXPECT_EQ(handler->currentUpdate, 1);
}

// From 0 toward 2 at speed 0.5 the values are 1, 1.5 and 1.75. The next one is the target itself
// and not 1.875, because the follow snaps to its end once the rest is small enough. Without that
// snap it would approach 2 for a very long time.
TEST_F(InflationTest, SmoothClosesHalfTheDistanceEveryTwoPhysicsSteps) {
    RecordingHandler* handler = Handler(InflationType::smooth);
    handler->UpdateInflationValue(2, 0.5f);
    EXPECT_TRUE(handler->shown.empty()) << "waits a frame first";
    Settle(handler);
    EXPECT_THAT(handler->shown, ElementsAre(1, 1.5, 1.75, 2));
    EXPECT_THAT(handler->frames, ElementsAre(1, 3, 5, 7));
    EXPECT_FLOAT_EQ(handler->currentSmoothUpdate, 2);
}

// With waitUpdate 0 the routine does not pause between its steps, so it must give the frame back
// by itself when it cannot finish. At speed 0 the value never moves. With a threshold of -1 even a
// distance of 0 is not small enough to end the follow.
TEST_F(InflationTest, ASmoothFollowWithoutWaitsThatCannotProgressStillYields) {
    const struct {
        const char* name;
        float speed;
        float threshold;
    } cases[] = {{"speed 0", 0, 0.25f}, {"threshold below 0", 1, -1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RecordingHandler* handler = Handler(InflationType::smooth);
        handler->waitUpdate = 0;
        handler->endSmoothInflationTreshold = c.threshold;
        handler->UpdateInflationValue(2, c.speed);
        for (int i = 0; i < 3; ++i) PhysicsStep();  // before: the first frame never ended
        EXPECT_LE(handler->shown.size(), 4u) << "one step per physics step at most";
        EXPECT_TRUE(handler->smoothInflationCor.IsRunning());
        // Stops the endless routine, so that it does not run on during the next case.
        handler->SetEnabled(false);
    }
    // A follow that does progress still runs to its end within one frame.
    RecordingHandler* handler = Handler(InflationType::smooth);
    // The same four values as with the default wait, but all within a single physics step.
    handler->waitUpdate = 0;
    handler->UpdateInflationValue(2, 0.5f);
    PhysicsStep();
    EXPECT_THAT(handler->shown, ElementsAre(1, 1.5, 1.75, 2));
}

TEST_F(InflationTest, ExaggeratedGainSwingsTowardsItsPeakThenSettles) {
    RecordingHandler* handler = Handler(InflationType::exaggerated);
    handler->UpdateInflationValue(2, 0.5f);  // peak 2 + 2 x 10 = 22
    Settle(handler);
    // An assertion, because the iterators below reach three values in and would run past the end
    // of a shorter list.
    ASSERT_GE(handler->shown.size(), 4u);
    EXPECT_THAT(std::vector<float>(handler->shown.begin(), handler->shown.begin() + 3),
                ElementsAre(FloatEq(5.5f), FloatEq(9.625f), FloatEq(9.625f + (2 - 9.625f) * 0.15f)));
    EXPECT_THAT(std::vector<int>(handler->frames.begin(), handler->frames.begin() + 3), ElementsAre(1, 2, 4))
        << "one physics step apart, and one step of rest at the turn";
    // The check starts at the second value, the top of the swing. From there on no value may be
    // higher than the one before it.
    EXPECT_TRUE(std::is_sorted(handler->shown.begin() + 1, handler->shown.end(), std::greater<float>()));
    EXPECT_FLOAT_EQ(handler->shown.back(), 2);
    EXPECT_FLOAT_EQ(handler->currentSmoothUpdate, 2);
}

TEST_F(InflationTest, ExaggeratedKeepsTheOldStartUntilTheSwingTurns) {
    RecordingHandler* handler = Handler(InflationType::exaggerated);
    handler->UpdateInflationValue(2, 0.5f);
    handler->frame = 1;
    PhysicsStep();
    EXPECT_FLOAT_EQ(handler->currentSmoothUpdate, 0) << "still swinging";
    // A second gain now replaces the routine and starts again from 0: peak 4 + 4 x 10 = 44.
    handler->UpdateInflationValue(4, 0.5f);
    // Only values from after the second request are compared. If the first routine were still
    // alive, its next value, 9.625, would appear beside the 11.
    handler->shown.clear();
    PhysicsStep();
    EXPECT_THAT(handler->shown, ElementsAre(FloatEq(11)));
}

// A fall from 10 to 5 aims at -50 for a limb but only at -20 for the core. The first quarter step
// therefore shows -5 for the limb and 2.5 for the core.
TEST_F(InflationTest, ExaggeratedLossShrinksPastTheRateLessForTheCore) {
    struct Case {
        bool isCore;
        float peak;
    };
    for (Case c : {Case{false, -50}, Case{true, -20}}) {
        SCOPED_TRACE(c.isCore ? "core" : "limb");
        RecordingHandler* handler = Handler(InflationType::exaggerated, 10, c.isCore);
        handler->UpdateInflationValue(5, 0.5f);
        Settle(handler);
        ASSERT_FALSE(handler->shown.empty());
        EXPECT_FLOAT_EQ(handler->shown.front(), 10 + (c.peak - 10) * 0.25f);
        const float lowest = *std::min_element(handler->shown.begin(), handler->shown.end());
        // The swing turns before it reaches its peak, so the lowest value is bounded and not
        // exact. In quarter steps the limb shows -5, -16.25, -24.7, -31 and -35.8, and the last of
        // these is the first below the bound of -33.75.
        EXPECT_LE(lowest, c.peak + 16.25f);
        EXPECT_GT(lowest, c.peak);
        EXPECT_FLOAT_EQ(handler->shown.back(), 5);
    }
}

TEST_F(InflationTest, ANewChangeReplacesTheRunningRoutineAndDisablingStopsIt) {
    RecordingHandler* handler = Handler(InflationType::smooth);
    handler->UpdateInflationValue(50, 0.5f);
    PhysicsStep();
    handler->UpdateInflationValue(0, 0.5f);
    Settle(handler);
    EXPECT_FLOAT_EQ(handler->shown.back(), 0) << "only the second target is reached";
    // The first routine would end by showing exactly 50, so a single 50 in the list would mean
    // that it outlived the second request.
    EXPECT_EQ(std::count(handler->shown.begin(), handler->shown.end(), 50.0f), 0);

    handler->UpdateInflationValue(40, 0.5f);
    PhysicsStep();
    handler->SetEnabled(false);
    const size_t shownBefore = handler->shown.size();
    // Ten steps leave room for several more values at one every two steps, so an unchanged count
    // means the routine has stopped.
    PhysicsStep(10);
    EXPECT_EQ(handler->shown.size(), shownBefore);
}

// The six mappings at values inside, below and beyond 0..100: only blend shapes extrapolate.
TEST_F(InflationTest, HandlersMapTheShownValueOntoTheBody) {
    SceneObject* bone = Object("Bone");
    auto* sphere = bone->AddComponent<engine::SphereCollider>();
    auto* capsule = bone->AddComponent<engine::CapsuleCollider>();
    auto* rb = bone->AddComponent<Rigidbody>();
    auto* follower = bone->AddComponent<TolvarGames::GamePlay::Player::Physics::PhysicallyTargetFollowing>();
    auto* force = bone->AddComponent<TolvarGames::GamePlay::Player::Physics::LocalConstantForce>();
    auto* mesh = bone->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->SetMesh(InflatableSphere());
    // Taken before any handler runs, so the check below would notice if scaling changed the stored
    // starting force.
    const float initialPositional = follower->initialPositionalForce;

    auto* blend = bone->AddComponent<BlendShapeHandler>();
    // The weights at 0 and 100 are 10 and 110. A value of 50 gives 60, -20 gives -10 and 150 gives
    // 160.
    blend->handlerInfo.push_back({"belly", mesh, 0, 10, 110});
    auto* colliders = bone->AddComponent<ColliderHandler>();
    colliders->handlerInfo.push_back({"both", sphere, capsule, 0.2f, 0.6f});
    auto* forces = bone->AddComponent<ConstantForceHandler>();
    forces->handlerInfo.push_back({"lift", force, Vec3(0), Vec3(0, 4, 2)});
    auto* strength = bone->AddComponent<PhysicalFollowerHandler>();
    // The positional factor rises from 1 to 3 while the rotational one falls from 1 to 0.5, so the
    // two ranges must be mapped separately.
    strength->handlerInfo.push_back({"strong", follower, 1, 3, 1, 0.5f});
    auto* scale = bone->AddComponent<RigScaleHandler>();
    scale->handlerInfo.push_back({bone->GetTransform(), Vec3(1), Vec3(2, 1, 1)});
    auto* mass = bone->AddComponent<RigidbodyHandler>();
    mass->handlerInfo.push_back({"heavy", rb, 1, 3, 0, 2, 0.05f, 1.05f});

    struct Case {
        float value, weight, t;
    };
    // The cases run on the same bone, middle first, then low, then high. Each result must depend
    // on the value alone: the mass goes 2, 1, 3 and would drift if changes were added up.
    for (Case c : {Case{50, 60, 0.5f}, Case{-20, -10, 0}, Case{150, 160, 1}}) {
        SCOPED_TRACE(c.value);
        for (BaseInflationRateAdressee* handler :
             std::vector<BaseInflationRateAdressee*>{blend, colliders, forces, strength, scale, mass})
            handler->UpdateInflation(c.value);
        EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), c.weight);
        EXPECT_FLOAT_EQ(sphere->Radius(), 0.2f + 0.4f * c.t);
        EXPECT_FLOAT_EQ(capsule->Radius(), 0.2f + 0.4f * c.t);
        testsupport::ExpectNear(force->localConstantForceMultiplier, Vec3(0, 4, 2) * c.t);
        EXPECT_FLOAT_EQ(follower->positionalForce, initialPositional * (1 + 2 * c.t));
        EXPECT_FLOAT_EQ(follower->rotationalForce, follower->initialRotationalForce * (1 - 0.5f * c.t));
        testsupport::ExpectNear(bone->GetTransform()->LocalScale(), Vec3(1 + c.t, 1, 1));
        EXPECT_FLOAT_EQ(rb->Mass(), 1 + 2 * c.t);
        EXPECT_FLOAT_EQ(rb->Drag(), 2 * c.t);
        EXPECT_FLOAT_EQ(rb->AngularDrag(), 0.05f + c.t);
    }
}

TEST_F(InflationTest, AnExaggeratedLossDipsBlendShapesButNotRadii) {
    SceneObject* bone = Object("Bone");
    auto* sphere = bone->AddComponent<engine::SphereCollider>();
    auto* mesh = bone->AddComponent<engine::SkinnedMeshRenderer>();
    mesh->SetMesh(InflatableSphere());
    auto* blend = bone->AddComponent<BlendShapeHandler>();
    blend->inflationType = InflationType::exaggerated;
    blend->currentSmoothUpdate = 10;
    // With a range of 0 to 100 the weight equals the shown value, so it can be read directly as
    // the course of the swing.
    blend->handlerInfo.push_back({"", mesh, 0, 0, 100});
    auto* radius = bone->AddComponent<ColliderHandler>();
    radius->inflationType = InflationType::exaggerated;
    radius->currentSmoothUpdate = 10;
    // The capsule is left empty, so this entry drives the sphere alone.
    radius->handlerInfo.push_back({"", sphere, {}, 0.3f, 0.8f});
    blend->UpdateInflationValue(5, 0.5f);
    radius->UpdateInflationValue(5, 0.5f);
    // Both start above anything the handlers can produce here, so the first step already replaces
    // them.
    float lowestWeight = 100, lowestRadius = 1;
    for (int i = 0; i < 60; ++i) {
        PhysicsStep();
        lowestWeight = std::min(lowestWeight, mesh->GetBlendShapeWeight(0));
        lowestRadius = std::min(lowestRadius, sphere->Radius());
    }
    // The limb's swing goes down to about -35.8 and the weight follows it below zero. The radius
    // stops at its minimum of 0.3, then ends at 0.325 for a rate of 5.
    EXPECT_LT(lowestWeight, -30);
    EXPECT_FLOAT_EQ(lowestRadius, 0.3f);
    EXPECT_FLOAT_EQ(mesh->GetBlendShapeWeight(0), 5);
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.3f + 0.5f * 0.05f);
}

TEST_F(InflationTest, APartClampsItsRateAndTellsEveryHandlerEveryTime) {
    SceneObject* arm = Object("Arm");
    auto* own = arm->AddComponent<RecordingHandler>();
    SceneObject* child = Object("Mesh", Vec3(0), arm);
    auto* below = child->AddComponent<RecordingHandler>();
    // The part must find its limits already set when it wakes, since it takes its starting rate
    // from the minimum. Both handlers are also in place by then, ready to be collected.
    arm->SetActive(false);
    auto* part = arm->AddComponent<LeftArm>();
    part->inflationMinRate = 2;
    part->inflationMaxRate = 30;
    arm->SetActive(true);
    ASSERT_EQ(part->inflatables.size(), 2u);
    EXPECT_EQ(part->inflatables[0].Get(), own) << "its own object's handlers first, no repeats";
    EXPECT_EQ(part->inflatables[1].Get(), below);
    EXPECT_FLOAT_EQ(part->GetInflationRate(), 2);
    EXPECT_EQ(part->GetBodyPartType(), BodyPart::LeftArm);
    Frame();
    EXPECT_THAT(own->shown, ElementsAre(2)) << "Init with the starting rate on the first frame";

    EXPECT_THAT(below->shown, ElementsAre(2));

    // Drops the starting value, so that the lists below hold only what the collected items caused.
    own->shown.clear();
    below->shown.clear();
    std::vector<float> rates;
    for (float value : {20.0f, 20.0f, 20.0f, -100.0f}) {
        part->OnCollectBodyPart(value);
        rates.push_back(part->GetInflationRate());
    }
    // The sums are clamped each time and the excess is lost: 2 + 20 = 22, 42 becomes 30, 50
    // becomes 30, and 30 - 100 becomes 2.
    EXPECT_THAT(rates, ElementsAre(22, 30, 30, 2));
    // This counter was not cleared with the lists, so exactly 4 also shows that the starting rate
    // did not arrive through UpdateInflationValue.
    EXPECT_EQ(own->updates, 4) << "also told when the clamped rate did not move";
    // Direct handlers show the crossings: 22 -> 20, 30 -> 30, 30 again -> nothing, 2 -> 0.
    EXPECT_THAT(own->shown, ElementsAre(20, 30, 0));
    EXPECT_EQ(below->shown, own->shown);
}

}  // namespace
}  // namespace bodytest
