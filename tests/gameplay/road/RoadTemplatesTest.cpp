// Every road-part template loads, and each instance is a drivable road: a surface laid along its
// spline, ground under it, a controller with the authored limits and (after the start) an enter
// trigger wired to that controller. And a surface with nothing to follow says so.
#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshFilter.h"
#include "gameplay/road/RoadPart.h"
#include "gameplay/road/RoadPartEnterTrigger.h"
#include "gameplay/road/RoadSurface.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Road::RoadPart;
using TolvarGames::GamePlay::Road::RoadPartEnterTrigger;
using TolvarGames::GamePlay::Road::RoadSurface;

class RoadTemplatesTest : public RoadTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        RoadTest::SetUp();
        engine->LoadProjectSettings();
    }
};

struct TemplateCase {
    const char* path;
    bool first;
    float endX;  // where the spline ends, in the part's own space
    float endY;
};

TEST_F(RoadTemplatesTest, EachRoadPartTemplateIsADrivableRoad) {
    const TemplateCase cases[] = {{"road/Start.json", true, 0, 0},
                                  {"road/Straight.json", false, 0, 0},
                                  {"road/CurvedLeft.json", false, -3.5147f, 0},
                                  {"road/CurvedRight.json", false, 3.5147f, 0},
                                  {"road/Slope.json", false, 0, 1.5f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        auto road = engine->Content().Load<engine::Template>(c.path);
        ASSERT_TRUE(road);
        SceneObject* part = engine->Instantiate(*road);
        auto* spline = part->GetComponent<engine::Spline>();
        ASSERT_TRUE(spline);
        EXPECT_NEAR(spline->Evaluate(1).position.x, c.endX, 1e-3f);
        EXPECT_NEAR(spline->Evaluate(1).position.y, c.endY, 1e-3f);

        auto* controller = part->GetComponentInChildren<DefaultPlayerRoadMovementController>();
        ASSERT_TRUE(controller);
        EXPECT_EQ(controller->isFirstRoadPart, c.first);
        EXPECT_EQ(controller->leftRightOffset, Vec2(-2, 2));
        EXPECT_EQ(part->GetComponent<RoadPart>()->splineFollower.Get(), controller->splineFollower());

        // The surface runs along the spline: its vertices lie within half the width of it.
        auto* surface = part->GetComponentInChildren<RoadSurface>();
        ASSERT_TRUE(surface);
        const auto& mesh = surface->GetComponent<engine::MeshFilter>()->GetMesh();
        ASSERT_GT(mesh->VertexCount(), 20u);
        for (const Vec3& local : mesh->positions) {
            const Vec3 world = surface->GetTransform()->TransformPoint(local);
            const Vec3 onSpline = spline->Evaluate(spline->Project(world)).position;
            EXPECT_LE(glm::length(world - onSpline), surface->width / 2 + 1e-3f);
        }
        EXPECT_GE(part->GetComponentsInChildren<engine::BoxCollider>().size(), 2u);

        auto* trigger = part->GetComponentInChildren<RoadPartEnterTrigger>();
        EXPECT_EQ(trigger != nullptr, !c.first);
        if (trigger) {
            EXPECT_EQ(trigger->roadMovementController.Get(), controller);
        }
        engine::DestroyImmediate(part);
    }
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RoadTest, ASurfaceWithoutASplineOrAMeshFilterLogsAndStaysEmpty) {
    auto* bare = SceneObject::Create("Bare");
    bare->SetActive(false);
    bare->AddComponent<engine::MeshFilter>();
    bare->AddComponent<RoadSurface>();
    bare->SetActive(true);
    EXPECT_EQ(bare->GetComponent<engine::MeshFilter>()->GetMesh()->VertexCount(), 0u);

    SceneObject::Create("NoFilter")->AddComponent<RoadSurface>();
    EXPECT_THAT(Errors(), testing::ElementsAre("RoadSurface on Bare has no spline to lay the road along",
                                               "RoadSurface on NoFilter needs a MeshFilter"));
}

}  // namespace
}  // namespace roadtest
