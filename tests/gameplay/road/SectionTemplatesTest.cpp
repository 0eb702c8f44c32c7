// The section and obstacle templates the levels place: each section is a road part with its own
// controller and an enter trigger wired to it, the staircase's spline climbs its steps, the lava
// run carries its finish, and the obstacles' triggers sit where they act.
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include <functional>

#include "engine/physics/BoxCollider.h"
#include "gameplay/body/obstacles/HeadObstacleTrigger.h"
#include "gameplay/body/obstacles/LavaObstacle.h"
#include "gameplay/body/obstacles/LevelEndGameWinTrigger.h"
#include "gameplay/road/PlayerBarMovementController.h"
#include "gameplay/road/PlayerLevelEndMovementController.h"
#include "gameplay/road/PlayerStairMovementController.h"
#include "gameplay/road/RoadPart.h"
#include "gameplay/road/RoadPartEnterTrigger.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Obstacles::HeadObstacleTrigger;
using TolvarGames::GamePlay::Obstacles::LavaObstacle;
using TolvarGames::GamePlay::Obstacles::LevelEndGameWinTrigger;
using TolvarGames::GamePlay::Road::BaseRoadMovementController;
using TolvarGames::GamePlay::Road::PlayerBarMovementController;
using TolvarGames::GamePlay::Road::PlayerLevelEndMovementController;
using TolvarGames::GamePlay::Road::PlayerStairMovementController;
using TolvarGames::GamePlay::Road::RoadPart;
using TolvarGames::GamePlay::Road::RoadPartEnterTrigger;

// Builds the engine over PUFFRUN_CONTENT_DIR in place of the tests' own content folder, so the
// templates under test are the ones kept there. A renamed template or changed layout in that
// folder shows up as a failure here.
class SectionTemplatesTest : public RoadTest {
protected:
    // EngineTest::SetUp asks for this while it fills the engine's config, so the override takes
    // effect before the engine is created.
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        RoadTest::SetUp();
        // Comes after the base SetUp because that call creates the engine used here.
        engine->LoadProjectSettings();
    }
    // Gives null when the load yields nothing, so a caller can tell a template that did not load
    // from one that lacks a component.
    SceneObject* Place(const std::string& path) {
        auto source = engine->Content().Load<engine::Template>(path);
        return source ? engine->Instantiate(*source) : nullptr;
    }
    // Looked up by name, so the tests hold no layer number that a reordering of the layers would
    // break.
    int TriggersLayer() const { return engine->Content().LayerIndex("Triggers"); }
};

// Runs the same checks over a table. A new section needs one row: its path, how to find its
// controller, and how far its spline reaches along z and y.
TEST_F(SectionTemplatesTest, EachSectionIsARoadPartWithItsOwnController) {
    struct Case {
        const char* path;
        // Returns the base type so that three different controller classes fit in one table, while
        // each lambda still searches for its own concrete class.
        std::function<BaseRoadMovementController*(SceneObject&)> controller;
        float length;  // along z
        float rise;
    };
    const Case cases[] = {
        {"road/Bars.json", [](SceneObject& part) { return part.GetComponentInChildren<PlayerBarMovementController>(); },
         22, 0},
        {"road/Stairs.json",
         [](SceneObject& part) { return part.GetComponentInChildren<PlayerStairMovementController>(); }, 6.8f, 2.4f},
        {"road/LevelEnd.json",
         [](SceneObject& part) { return part.GetComponentInChildren<PlayerLevelEndMovementController>(); }, 20, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        SceneObject* part = Place(c.path);
        ASSERT_TRUE(part);
        auto* spline = part->GetComponent<engine::Spline>();
        ASSERT_TRUE(spline);
        // Evaluate(1) is the far end of the spline. For the stairs it must lie at z 6.8 and y 2.4,
        // within 0.001; the two level sections have a rise of 0.
        EXPECT_NEAR(spline->Evaluate(1).position.z, c.length, 1e-3f);
        EXPECT_NEAR(spline->Evaluate(1).position.y, c.rise, 1e-3f);
        // A section that carries another section's controller gives null here and stops at the
        // assertion below.
        BaseRoadMovementController* controller = c.controller(*part);
        ASSERT_TRUE(controller);
        // Compares pointers: the road part and the controller must share the very same follower,
        // not merely have one each.
        EXPECT_EQ(part->GetComponent<RoadPart>()->splineFollower.Get(), controller->splineFollower());
        auto* trigger = part->GetComponentInChildren<RoadPartEnterTrigger>();
        ASSERT_TRUE(trigger);
        EXPECT_EQ(trigger->roadMovementController.Get(), controller);
        // Removed at once, so the next section is placed without this one still standing in the
        // scene.
        engine::DestroyImmediate(part);
    }
    // The streamed message is evaluated only if the expectation fails, so front() is not called on
    // an empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(SectionTemplatesTest, TheStairsSplineClimbsOverEveryStep) {
    SceneObject* stairs = Place("road/Stairs.json");
    ASSERT_TRUE(stairs);
    auto* spline = stairs->GetComponent<engine::Spline>();
    int steps = 0;
    for (auto* step : stairs->FindChild("Steps")->GetComponentsInChildren<engine::BoxCollider>()) {
        // The object's position is taken as the middle of its box, so a box 0.3 high centred at y
        // 0.15 has its top at 0.3.
        const Vec3 centre = step->GetTransform()->Position();
        const float top = centre.y + step->Size().y / 2;
        // Where the spline passes over the step's middle it is within a half-step of its top.
        const Vec3 over = spline->Evaluate(spline->Project(Vec3(0, top, centre.z))).position;
        EXPECT_NEAR(over.y, top, 0.2f) << step->Name();
        ++steps;
    }
    // Guards against an empty pass: without step colliders the loop would check nothing and the
    // test would still succeed.
    EXPECT_GE(steps, 8);
}

TEST_F(SectionTemplatesTest, TheLavaRunEndsAtItsFinishAndTheObstaclesTriggersActWhereTheyStand) {
    SceneObject* levelEnd = Place("road/LevelEnd.json");
    ASSERT_TRUE(levelEnd);
    auto* finish = levelEnd->GetComponentInChildren<LevelEndGameWinTrigger>();
    ASSERT_TRUE(finish);
    EXPECT_EQ(finish->levelEnd.Get(), levelEnd->GetComponentInChildren<PlayerLevelEndMovementController>());
    // The run's spline ends at z 20, so the finish has to stand within its last two units or
    // beyond.
    EXPECT_GT(finish->GetTransform()->Position().z, 18);
    EXPECT_TRUE(finish->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(finish->GetSceneObject()->Layer(), TriggersLayer());

    SceneObject* head = Place("obstacles/HeadObstacle.json");
    auto* beam = head->GetComponentInChildren<HeadObstacleTrigger>();
    ASSERT_TRUE(beam);
    // Above the running body's shoulders, within reach of its head.
    EXPECT_GT(beam->GetTransform()->Position().y, 1.5f);
    // Together with the line above this keeps the beam's height strictly between 1.5 and 2.0.
    EXPECT_LT(beam->GetTransform()->Position().y, 2.0f);
    EXPECT_TRUE(beam->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(beam->GetSceneObject()->Layer(), TriggersLayer());

    SceneObject* pool = Place("obstacles/LavaPool.json");
    auto* lava = pool->GetComponentInChildren<LavaObstacle>();
    ASSERT_TRUE(lava);
    EXPECT_FLOAT_EQ(lava->timeInterval, 0.45f);
    EXPECT_TRUE(lava->GetComponent<engine::BoxCollider>()->IsTrigger());
    EXPECT_EQ(lava->GetSceneObject()->Layer(), TriggersLayer());
    // The log has been collecting since SetUp, so an error from placing any of the three templates
    // is caught here.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace roadtest
