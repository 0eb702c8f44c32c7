// A world's scenery along a level's road: laid the same way every time a level is made, never on
// the road, within the runner's reach or on an obstacle, and a raised road stands on a bank that
// reaches the ground.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/spline/Spline.h"
#include "gameplay/road/BaseRoadPart.h"
#include "gameplay/road/RoadChain.h"
#include "gameplay/scenery/RoadBank.h"
#include "gameplay/scenery/SceneryLayout.h"
#include "gameplay/scenery/WorldScenery.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Road::BaseRoadPart;
using TolvarGames::GamePlay::Road::RoadChain;
using TolvarGames::GamePlay::Scenery::PlacedProp;
using TolvarGames::GamePlay::Scenery::RoadBank;
using TolvarGames::GamePlay::Scenery::SceneryLayout;
using TolvarGames::GamePlay::Scenery::WorldScenery;

class WorldSceneryTest : public RoadTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        RoadTest::SetUp();
        engine->LoadProjectSettings();
    }

    // A shipped level's road, items and scenery without its player, loaded as `path`.
    std::shared_ptr<engine::Template> LoadLevelScenery(int level, const std::string& path) {
        std::ifstream file(std::string(PUFFRUN_CONTENT_DIR) + "/levels/templates/Level" + std::to_string(level) +
                           ".json");
        nlohmann::json document = nlohmann::json::parse(file);
        document["template"].erase("children");
        nlohmann::json kept = nlohmann::json::array();
        for (const nlohmann::json& component : document["template"]["components"])
            if (component["type"] == "TolvarGames.GamePlay.Road.RoadChain" ||
                component["type"] == "TolvarGames.GamePlay.Scenery.WorldScenery")
                kept.push_back(component);
        document["template"]["components"] = kept;
        return std::dynamic_pointer_cast<engine::Template>(engine->Content().LoadAsset(path, document));
    }

    static std::vector<engine::Spline*> RoadSplines(SceneObject& level) {
        std::vector<engine::Spline*> splines;
        level.ForEachInHierarchy([&](SceneObject& object) {
            if (object.GetComponent<BaseRoadPart>())
                if (auto* spline = object.GetComponent<engine::Spline>()) splines.push_back(spline);
        });
        return splines;
    }
};

TEST_F(WorldSceneryTest, ALevelLaysTheSamePropsEveryTimeAndAnotherLevelOthers) {
    auto level = LoadLevelScenery(1, "levels/SceneryTest.json");
    ASSERT_TRUE(level);
    const auto placedIn = [&](const engine::Template& source) {
        SceneObject* instance = engine->Instantiate(source);
        std::vector<PlacedProp> placed = instance->GetComponent<WorldScenery>()->Placed();
        engine->DestroyImmediate(instance);
        return placed;
    };
    const std::vector<PlacedProp> first = placedIn(*level), second = placedIn(*level);
    ASSERT_GT(first.size(), 50u);
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].prop, second[i].prop);
        EXPECT_EQ(first[i].position, second[i].position) << "prop " << i;
        EXPECT_EQ(first[i].scale, second[i].scale);
    }
    const std::vector<PlacedProp> elsewhere = placedIn(*LoadLevelScenery(1, "levels/OtherSceneryTest.json"));
    size_t same = 0;
    for (size_t i = 0; i < std::min(first.size(), elsewhere.size()); ++i)
        same += first[i].position == elsewhere[i].position ? 1 : 0;
    EXPECT_LT(same, first.size() / 10);
}

// Every shipped level, by the boxes its props are drawn in: none within a metre of where the
// runner can steer (never less than the road's half width), none on an obstacle.
TEST_F(WorldSceneryTest, NoPropOfAnyLevelStandsWithinTheRunnersReachOrOnAnObstacle) {
    for (int number = 1; number <= 12; ++number) {
        SCOPED_TRACE("Level" + std::to_string(number));
        auto level = LoadLevelScenery(number, "levels/templates/Level" + std::to_string(number) + ".scenery.json");
        ASSERT_TRUE(level);
        SceneObject* instance = engine->Instantiate(*level);
        auto* scenery = instance->GetComponent<WorldScenery>();
        ASSERT_TRUE(scenery);
        const std::vector<WorldScenery::PropBox> boxes = scenery->PropBoxes();
        EXPECT_GT(boxes.size(), 30u);
        struct Point {
            engine::Vec2 at;
            float reach;
        };
        std::vector<Point> road;
        for (engine::Spline* spline : RoadSplines(*instance)) {
            const engine::Vec2 limits = spline->GetComponent<BaseRoadPart>()->leftRightOffset;
            const float reach = std::max(2.5f, std::max(std::abs(limits.x), std::abs(limits.y)) + 1.0f);
            for (int i = 0; i <= 200; ++i) {
                const Vec3 p = spline->Evaluate(i / 200.0).position;
                road.push_back({engine::Vec2(p.x, p.z), reach});
            }
        }
        std::vector<std::pair<Vec3, Vec3>> obstacles;
        if (SceneObject* group = instance->FindChild("Obstacles"))
            for (auto* filter : group->GetComponentsInChildren<engine::MeshFilter>(true))
                for (const Vec3& p : filter->GetMesh()->positions) {
                    const Vec3 world = filter->GetTransform()->TransformPoint(p);
                    obstacles.push_back({world, world});
                }
        float nearest = 1e9f;
        for (const auto& box : boxes) {
            for (const Point& point : road) {
                const float dx = std::max({box.low.x - point.at.x, 0.0f, point.at.x - box.high.x});
                const float dz = std::max({box.low.z - point.at.y, 0.0f, point.at.y - box.high.z});
                nearest = std::min(nearest, std::sqrt(dx * dx + dz * dz) - point.reach);
            }
            for (const auto& [p, unused] : obstacles)
                EXPECT_FALSE(p.x > box.low.x && p.x < box.high.x && p.z > box.low.z && p.z < box.high.z)
                    << "a prop at " << box.distance << " m stands on an obstacle";
        }
        EXPECT_GE(nearest, 0.0f) << "a prop stands within the runner's reach";
        engine->DestroyImmediate(instance);
    }
}

// The desert road climbs three staircases to 7.2 units: wherever a level's road is raised, a bank
// falls from its edges to the ground, and a stretch of road on the ground has none.
TEST_F(WorldSceneryTest, ARaisedRoadStandsOnABankDownToTheGround) {
    for (int number : {3, 1}) {
        SCOPED_TRACE("Level" + std::to_string(number));
        SceneObject* instance = engine->Instantiate(*LoadLevelScenery(number, "levels/BankTest.json"));
        const auto layout = instance->GetComponent<RoadChain>()->Layout();
        float lowest = 1e9f, highest = -1e9f;
        int banks = 0;
        instance->ForEachInHierarchy([&](SceneObject& object) {
            if (object.Name() != "Bank") return;
            ++banks;
            for (const Vec3& p : object.GetComponent<engine::MeshFilter>()->GetMesh()->positions) {
                lowest = std::min(lowest, p.y);
                highest = std::max(highest, p.y);
            }
        });
        float roadTop = 0;
        int stretchesUp = 0;
        for (float d = 0; d < layout.Length(); d += WorldScenery::kChunkLength) {
            float top = 0;
            for (float s = d; s <= std::min(d + WorldScenery::kChunkLength, layout.Length()); s += 1)
                top = std::max(top, layout.At(s, 0, 0).position.y);
            roadTop = std::max(roadTop, top);
            stretchesUp += top - SceneryLayout::kGroundHeight >= 0.3f ? 1 : 0;
        }
        if (number == 3) {
            EXPECT_GT(roadTop, 7.0f);
        }
        EXPECT_GT(stretchesUp, 0);
        EXPECT_EQ(banks, stretchesUp);  // one per stretch of road off the ground, none on it
        EXPECT_NEAR(lowest, SceneryLayout::kGroundHeight, 1e-4f);
        EXPECT_NEAR(highest, roadTop - 0.02f, 0.05f);
        engine->DestroyImmediate(instance);
    }
}

// How far `p` lies from the nearest of the mesh's triangles.
float DistanceToMesh(const engine::Mesh& mesh, const Vec3& p) {
    const auto toSegment = [&](const Vec3& a, const Vec3& b) {
        const float t = std::clamp(glm::dot(p - a, b - a) / std::max(glm::dot(b - a, b - a), 1e-12f), 0.0f, 1.0f);
        return glm::distance(p, a + t * (b - a));
    };
    float nearest = 1e9f;
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const Vec3 &a = mesh.positions[mesh.indices[i]], &b = mesh.positions[mesh.indices[i + 1]],
                   &c = mesh.positions[mesh.indices[i + 2]];
        const Vec3 n = glm::normalize(glm::cross(b - a, c - a));
        const Vec3 q = p - glm::dot(p - a, n) * n;  // in the triangle's plane
        const bool inside = glm::dot(glm::cross(b - a, q - a), n) >= 0 && glm::dot(glm::cross(c - b, q - b), n) >= 0 &&
                            glm::dot(glm::cross(a - c, q - c), n) >= 0;
        nearest = std::min(nearest, inside ? std::abs(glm::dot(p - a, n))
                                           : std::min({toSegment(a, b), toSegment(b, c), toSegment(c, a)}));
    }
    return nearest;
}

// The bank takes a face a side for each straight, even run of road and strips a metre long where
// the road bends or climbs, and either way it passes through the road's edge and reaches the
// ground where the slope from that edge lands, at every metre of the raised road.
TEST_F(WorldSceneryTest, ABankFollowsTheRoadsEdgesToTheGroundWithOneFacePerStraightRun) {
    SceneObject* instance = engine->Instantiate(*LoadLevelScenery(3, "levels/BankTest.json"));
    const auto layout = instance->GetComponent<RoadChain>()->Layout();
    const auto& under = instance->GetComponent<WorldScenery>()->world->underRoad;
    size_t triangles = 0, strips = 0;
    for (float from = 0; from < layout.Length(); from += WorldScenery::kChunkLength) {
        const float to = std::min(from + WorldScenery::kChunkLength, layout.Length());
        const auto bank = RoadBank::Build(layout, under, from, to);
        triangles += bank->indices.size() / 3;
        for (float d = from; d <= to; d += RoadBank::kStep) {
            const auto middle = layout.At(d, 0, 0);
            const float raised = middle.position.y - SceneryLayout::kGroundHeight;
            if (raised < under.minHeight) continue;
            strips += 2;
            for (float side : {-1.0f, 1.0f}) {
                SCOPED_TRACE("at " + std::to_string(d) + " m, side " + std::to_string(side));
                const Vec3 edge = layout.At(d, side * SceneryLayout::kRoadHalfWidth, -0.02f).position;
                EXPECT_LT(DistanceToMesh(*bank, edge), 0.02f);
                const float reach = SceneryLayout::kRoadHalfWidth + under.spread * raised;
                const Vec3 down = layout.At(d, side * reach, 0).position;
                EXPECT_LT(DistanceToMesh(*bank, Vec3(down.x, SceneryLayout::kGroundHeight, down.z)), 0.05f);
            }
        }
    }
    EXPECT_GT(strips, 100u);
    EXPECT_LT(triangles, strips);  // strips a metre long would take two triangles each
    engine->DestroyImmediate(instance);
}

}  // namespace
}  // namespace roadtest
