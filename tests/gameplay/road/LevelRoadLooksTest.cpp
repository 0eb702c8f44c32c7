// Every level of the catalogue, laid out: the drawn road runs from each road part into the next with
// no band of bare ground between them (slopes, stairs, bars and bends alike), its surfaces never sink
// below their ends, and everything drawn as road takes the level's road colour, the water its water
// colour.
#include <algorithm>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/content/ContentDatabase.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/road/LevelLooks.h"
#include "gameplay/road/RoadSurface.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using engine::Rgba;
using TolvarGames::GamePlay::Road::LevelLooks;
using TolvarGames::GamePlay::Road::RoadSurface;

constexpr float kJointTolerance = 0.01f;
constexpr float kHalfRoad = 2.5f;  // the road parts' surfaces are 5 wide
// The water lies a little lower than the road, in the pit the bars cross.
constexpr float kDeepestWater = 0.05f;

std::filesystem::path ContentDir() { return PUFFRUN_CONTENT_DIR; }

nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(ContentDir() / path);
    return nlohmann::json::parse(in);
}

// Something drawn as the top of the road: a road surface, or a part's water.
struct RoadPiece {
    std::string name;
    engine::MeshRenderer* renderer = nullptr;
    bool surface = false;
    std::vector<Vec3> top;  // world points of its upward faces; for a surface, all of it in order
};

std::vector<Vec3> TopOf(engine::MeshFilter& filter, bool all) {
    std::vector<Vec3> top;
    const engine::Mesh& mesh = *filter.GetMesh();
    const engine::Transform& space = *filter.GetTransform();
    for (size_t i = 0; i < mesh.VertexCount(); ++i)
        if (all || glm::normalize(space.TransformDirection(mesh.normals[i])).y > 0.9f)
            top.push_back(space.TransformPoint(mesh.positions[i]));
    return top;
}

std::vector<RoadPiece> PiecesOf(SceneObject& part) {
    std::vector<RoadPiece> pieces;
    for (RoadSurface* surface : part.GetComponentsInChildren<RoadSurface>(true))
        pieces.push_back({surface->GetSceneObject()->Name(), surface->GetComponent<engine::MeshRenderer>(), true,
                          TopOf(*surface->GetComponent<engine::MeshFilter>(), true)});
    for (auto* renderer : part.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (renderer->GetSceneObject()->Name() == LevelLooks::kWaterName)
            pieces.push_back({LevelLooks::kWaterName, renderer, false,
                              TopOf(*renderer->GetComponent<engine::MeshFilter>(), false)});
    return pieces;
}

// A piece's edge at a joint, in the joint's frame: how far along the road it lies (0 on the joint
// line), the stretch across it covers, its height, and for a surface its two corners and normal.
struct Edge {
    const RoadPiece* piece = nullptr;
    float along = 0, left = 0, right = 0, low = 0, high = 0;
    std::vector<Vec3> corners;
};

// The edge of the piece nearest the joint from behind (`ahead` false) or from ahead of it.
Edge EdgeAt(const std::vector<RoadPiece>& pieces, const engine::SplineSample& joint, bool ahead) {
    Edge best;
    float bestAlong = std::numeric_limits<float>::infinity();
    for (const RoadPiece& piece : pieces) {
        if (piece.top.empty()) continue;
        float extreme = ahead ? std::numeric_limits<float>::infinity() : -std::numeric_limits<float>::infinity();
        for (const Vec3& point : piece.top) {
            const float along = glm::dot(point - joint.position, joint.forward);
            extreme = ahead ? std::min(extreme, along) : std::max(extreme, along);
        }
        if (std::abs(extreme) >= std::abs(bestAlong)) continue;
        bestAlong = extreme;
        best = Edge{&piece, extreme, kHalfRoad, -kHalfRoad, 1e9f, -1e9f, {}};
        for (const Vec3& point : piece.top) {
            if (std::abs(glm::dot(point - joint.position, joint.forward) - extreme) > kJointTolerance) continue;
            const float across = glm::dot(point - joint.position, joint.right);
            const float height = glm::dot(point - joint.position, joint.up);
            best.left = std::min(best.left, across);
            best.right = std::max(best.right, across);
            best.low = std::min(best.low, height);
            best.high = std::max(best.high, height);
            best.corners.push_back(point);
        }
    }
    return best;
}

class LevelRoadLooksTest : public RoadTest {
protected:
    std::filesystem::path ContentRoot() const override { return ContentDir(); }
    void SetUp() override {
        RoadTest::SetUp();
        engine->LoadProjectSettings();
    }

    // The level's road chain and looks, as its template has them, laid out on their own (the rest of
    // the template, the player and the rewards, is not the road's business).
    SceneObject* LayOut(const std::string& id, const std::string& templatePath) {
        nlohmann::json components = nlohmann::json::array();
        const nlohmann::json authored = ReadJson(templatePath);
        for (const auto& component : authored["template"]["components"]) {
            const std::string type = component["type"];
            if (type == "TolvarGames.GamePlay.Road.RoadChain" || type == "TolvarGames.GamePlay.Road.LevelLooks")
                components.push_back(component);
        }
        const nlohmann::json document = {{"template", {{"name", id}, {"components", components}}}};
        auto level = std::dynamic_pointer_cast<engine::Template>(
            engine->Content().LoadAsset("levels/RoadOf" + id + ".json", document));
        return level ? engine->Instantiate(*level) : nullptr;
    }
};

TEST_F(LevelRoadLooksTest, EveryLevelsRoadIsDrawnWithoutGapsInItsOwnColours) {
    const nlohmann::json catalogue = ReadJson("levels/AllLevels.json");
    ASSERT_GE(catalogue["fields"]["Levels"].size(), 12u);
    std::set<std::string> partsSeen;
    for (const auto& entry : catalogue["fields"]["Levels"]) {
        const nlohmann::json data = ReadJson(entry.get<std::string>())["fields"];
        const std::string id = data["id"];
        SCOPED_TRACE(id);
        SceneObject* level = LayOut(id, data["levelPrefab"]);
        ASSERT_TRUE(level);
        auto* looks = level->GetComponent<LevelLooks>();
        ASSERT_TRUE(looks) << "every catalogue level has its looks";
        SceneObject* road = level->FindChild("Road");
        ASSERT_TRUE(road && road->ChildCount() > 1);

        std::vector<std::vector<RoadPiece>> pieces;
        for (size_t i = 0; i < road->ChildCount(); ++i) {
            SceneObject* part = road->GetChild(i);
            partsSeen.insert(part->Name());
            pieces.push_back(PiecesOf(*part));
            for (const RoadPiece& piece : pieces.back()) {
                SCOPED_TRACE(part->Name() + "/" + piece.name);
                ASSERT_TRUE(piece.renderer);
                if (!piece.surface) {
                    EXPECT_EQ(piece.renderer->material.colour, looks->waterColour);
                    continue;
                }
                if (!piece.renderer->material.emissive && !piece.renderer->material.emissiveAnimation.enabled) {
                    EXPECT_EQ(piece.renderer->material.colour, looks->roadColour);
                }
                // A surface rises or falls between its ends and no further: a dip below the lower
                // end lets the ground show through the road, a hump floats over the runner's feet.
                ASSERT_GE(piece.top.size(), 4u);
                const auto [lowEnd, highEnd] = std::minmax(piece.top.front().y, piece.top.back().y);
                for (const Vec3& point : piece.top) {
                    EXPECT_GE(point.y, lowEnd - kJointTolerance) << "at " << point.z;
                    EXPECT_LE(point.y, highEnd + kJointTolerance) << "at " << point.z;
                }
            }
        }

        for (size_t i = 0; i + 1 < road->ChildCount(); ++i) {
            SCOPED_TRACE(road->GetChild(i)->Name() + " (part " + std::to_string(i) + ") into " +
                         road->GetChild(i + 1)->Name());
            const engine::SplineSample joint = road->GetChild(i)->GetComponent<engine::Spline>()->Evaluate(1);
            const Edge before = EdgeAt(pieces[i], joint, false);
            const Edge after = EdgeAt(pieces[i + 1], joint, true);
            ASSERT_TRUE(before.piece) << "nothing drawn as road at the end of the part";
            ASSERT_TRUE(after.piece) << "nothing drawn as road at the start of the next part";
            for (const Edge* edge : {&before, &after}) {
                SCOPED_TRACE(edge == &before ? "end of " + before.piece->name : "start of " + after.piece->name);
                EXPECT_LT(std::abs(edge->along), kJointTolerance) << "a band of ground lies between the parts";
                EXPECT_LE(edge->left, -kHalfRoad + kJointTolerance);
                EXPECT_GE(edge->right, kHalfRoad - kJointTolerance);
                EXPECT_LE(edge->high, kJointTolerance);
                EXPECT_GE(edge->low, edge->piece->surface ? -kJointTolerance : -kDeepestWater);
            }
            if (before.piece->surface && after.piece->surface) {
                // Two surfaces meet corner to corner: no wedge open between them.
                ASSERT_EQ(before.corners.size(), 2u);
                ASSERT_EQ(after.corners.size(), 2u);
                const auto byAcross = [&](const Vec3& a, const Vec3& b) {
                    return glm::dot(a - joint.position, joint.right) < glm::dot(b - joint.position, joint.right);
                };
                std::vector<Vec3> a = before.corners, b = after.corners;
                std::sort(a.begin(), a.end(), byAcross);
                std::sort(b.begin(), b.end(), byAcross);
                EXPECT_LT(glm::length(a[0] - b[0]), kJointTolerance);
                EXPECT_LT(glm::length(a[1] - b[1]), kJointTolerance);
            }
        }
        engine::DestroyImmediate(level);
    }
    for (const char* part : {"Start", "Straight", "CurvedLeft", "CurvedRight", "Slope", "Stairs", "Bars", "LevelEnd"})
        EXPECT_TRUE(partsSeen.count(part)) << part << " is in no level";
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

}  // namespace
}  // namespace roadtest
