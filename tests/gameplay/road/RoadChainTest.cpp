// A road chain lays the shipped road parts end to start and places items along the road it laid;
// what it cannot place stops the load with the file and JSON location.
#include <array>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/content/ContentDatabase.h"
#include "engine/content/ContentError.h"
#include "engine/content/Template.h"
#include "engine/core/Engine.h"
#include "engine/render/MeshFilter.h"
#include "gameplay/road/RoadChain.h"
#include "gameplay/road/RoadSurface.h"
#include "tests/gameplay/road/RoadFixture.h"

namespace roadtest {
namespace {

using TolvarGames::GamePlay::Road::RoadChain;
using TolvarGames::GamePlay::Road::RoadSurface;

// Loads level templates built in memory around a single RoadChain, using the shipped road parts,
// and checks what the chain lays. LoadChain wraps the fields in a document and hands it to the
// content database; the tests then instantiate the template and measure it through the splines
// that PartSplines gathers from the level's "Road" child. Where items should lie is worked out
// from those same splines instead of being written down as world positions. Fields the chain
// cannot place have to fail inside LoadChain, before there is an instance.
class RoadChainTest : public RoadTest {
protected:
    std::filesystem::path ContentRoot() const override { return PUFFRUN_CONTENT_DIR; }
    void SetUp() override {
        RoadTest::SetUp();
        engine->LoadProjectSettings();
    }

    // A level template holding only a chain with these fields, loaded as `path`.
    std::shared_ptr<engine::Template> LoadChain(const nlohmann::json& fields,
                                                const std::string& path = "levels/ChainTest.json") {
        // The document is passed in directly under the given path. Load errors are expected to
        // quote that path, which is why each failing case brings its own.
        const nlohmann::json document = {
            {"template",
             {{"name", "ChainTest"},
              {"components", {{{"type", "TolvarGames.GamePlay.Road.RoadChain"}, {"fields", fields}}}}}}};
        // The cast gives null if the loaded asset is not a Template, hence the ASSERT_TRUE on the
        // result in the placing tests.
        return std::dynamic_pointer_cast<engine::Template>(engine->Content().LoadAsset(path, document));
    }

    static nlohmann::json Parts(std::initializer_list<const char*> templates) {
        // Made an array explicitly, since a default json value is null and an empty list of
        // templates would then not come out as [].
        nlohmann::json parts = nlohmann::json::array();
        for (const char* path : templates) parts.push_back({{"template", path}});
        return parts;
    }

    // The parts the chain made, in road order.
    static std::vector<engine::Spline*> PartSplines(SceneObject& level) {
        // Stays empty when the level has no "Road" child, so the callers' size checks fail cleanly
        // instead of crashing. Entries keep the index of their child, so splines[i] belongs to
        // GetChild(i).
        std::vector<engine::Spline*> splines;
        SceneObject* road = level.FindChild("Road");
        for (size_t i = 0; road && i < road->ChildCount(); ++i)
            splines.push_back(road->GetChild(i)->GetComponent<engine::Spline>());
        return splines;
    }
};

TEST_F(RoadChainTest, PartsJoinEndToStartAcrossCurvesSlopesBarsAndStairs) {
    auto level = LoadChain({{"parts", Parts({"road/Start.json", "road/CurvedLeft.json", "road/Slope.json",
                                             "road/CurvedRight.json", "road/CurvedRight.json", "road/Stairs.json",
                                             "road/Bars.json", "road/CurvedLeft.json", "road/LevelEnd.json"})}});
    ASSERT_TRUE(level);
    SceneObject* instance = engine->Instantiate(*level);
    const std::vector<engine::Spline*> splines = PartSplines(*instance);
    ASSERT_EQ(splines.size(), 9u);
    EXPECT_EQ(instance->FindChild("Road")->GetChild(8)->Name(), "LevelEnd");
    for (size_t i = 0; i + 1 < splines.size(); ++i) {
        SCOPED_TRACE(instance->FindChild("Road")->GetChild(i + 1)->Name() + " after part " + std::to_string(i));
        ASSERT_TRUE(splines[i] && splines[i + 1]);
        // 1 is the far end of a part's spline and 0 the near end of the next, so the two samples
        // describe the same joint from both sides.
        const engine::SplineSample end = splines[i]->Evaluate(1);
        const engine::SplineSample start = splines[i + 1]->Evaluate(0);
        EXPECT_LT(glm::length(end.position - start.position), 0.01f);
        // Rounding can push the dot product of two equal directions just past 1, where acos gives
        // NaN and the comparison below would fail; the clamp prevents that.
        const float degrees = glm::degrees(std::acos(std::clamp(glm::dot(end.forward, start.forward), -1.0f, 1.0f)));
        EXPECT_LT(degrees, 1.0f);
        // Matching forward directions still allow one part to be rolled about the road's axis
        // against the other; comparing the up vectors rules that out.
        EXPECT_LT(glm::length(end.up - start.up), 0.02f);
        // The road surfaces meet edge to edge, facing the same way: no wedge, no second shade.
        const auto surfaceEnds = [](engine::Spline& spline, bool last) {
            // The surface mesh stores its vertices in left and right pairs along the road, so the
            // first two are the start corners and the last two the end corners: with 20 vertices,
            // the end begins at index 18.
            auto* surface = spline.GetSceneObject()->GetComponentInChildren<RoadSurface>();
            std::array<Vec3, 3> ends{};  // left corner, right corner, normal
            if (!surface) return ends;
            const auto& mesh = *surface->GetComponent<engine::MeshFilter>()->GetMesh();
            const size_t first = last ? mesh.VertexCount() - 2 : 0;
            const engine::Transform& space = *surface->GetTransform();
            return std::array<Vec3, 3>{space.TransformPoint(mesh.positions[first]),
                                       space.TransformPoint(mesh.positions[first + 1]),
                                       space.TransformDirection(mesh.normals[first])};
        };
        // Both parts need a surface. For a part without one surfaceEnds returns zeros, and
        // comparing those with real corners would report a gap that means nothing.
        if (splines[i]->GetSceneObject()->GetComponentInChildren<RoadSurface>() &&
            splines[i + 1]->GetSceneObject()->GetComponentInChildren<RoadSurface>()) {
            const auto before = surfaceEnds(*splines[i], true);
            const auto after = surfaceEnds(*splines[i + 1], false);
            EXPECT_LT(glm::length(before[0] - after[0]), 0.01f);
            EXPECT_LT(glm::length(before[1] - after[1]), 0.01f);
            EXPECT_LT(glm::length(before[2] - after[2]), 0.01f);
        }
    }
    // A left bend, two right ones and a left again: the road heads along +Z once more, 1.5 higher
    // for the slope and 2.4 for the stairs.
    const engine::SplineSample last = splines.back()->Evaluate(0);
    // atan2 of x over z measures the heading from +Z, so 0 means straight ahead. It is sampled at
    // the start of LevelEnd, after all the bends.
    EXPECT_NEAR(glm::degrees(std::atan2(last.forward.x, last.forward.z)), 0.0f, 1.0f);
    EXPECT_NEAR(last.position.y, 3.9f, 0.01f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RoadChainTest, ItemsLieOnTheRoadAtTheirDistance) {
    // A case without a height leaves it out of the JSON, so the chain has to fall back on the
    // default of its list; expectedHeight is the value that should result either way.
    struct Case {
        float distance, offset;
        std::optional<float> height;
        const char* list;
        float expectedHeight;
    };
    // On the start, inside the bend, halfway up the slope (an authored height), past it, at the start.
    const Case cases[] = {{5, -1.3f, {}, "collectables", RoadChain::kCollectableHeight},
                          {24, 1.2f, {}, "collectables", RoadChain::kCollectableHeight},
                          {37.4f, 0, 1.5f, "collectables", 1.5f},
                          {46.5f, -0.5f, {}, "obstacles", RoadChain::kObstacleHeight},
                          {0, 0, {}, "obstacles", RoadChain::kObstacleHeight}};
    nlohmann::json fields = {{"parts", Parts({"road/Start.json", "road/CurvedRight.json", "road/Slope.json",
                                              "road/Straight.json"})}};
    for (const Case& c : cases) {
        // Indexing a list that is not there yet creates it as null, and push_back turns it into an
        // array. Items therefore keep the order of the cases within their own list.
        nlohmann::json at = {{"distance", c.distance}, {"offset", c.offset}};
        if (c.height) at["height"] = *c.height;
        fields[c.list].push_back({{"template", "collectables/Core.json"}, {"at", at}});
    }
    auto level = LoadChain(fields);
    ASSERT_TRUE(level);
    SceneObject* instance = engine->Instantiate(*level);
    const std::vector<engine::Spline*> splines = PartSplines(*instance);
    ASSERT_EQ(splines.size(), 4u);

    // The cases mix two lists that end up under two parents, so each has its own counter: the case
    // at 46.5 is obstacle 0 and the one at 0 is obstacle 1, whatever collectables come before
    // them.
    size_t index[2] = {0, 0};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " at " + std::to_string(c.distance));
        const bool collectable = std::string(c.list) == "collectables";
        SceneObject* item = instance->FindChild(collectable ? "Collectables" : "Obstacles")
                                ->GetChild(index[collectable ? 0 : 1]++);
        // Walk the laid parts by their own lengths to the one holding the distance.
        float along = c.distance;
        // A distance exactly on a joint counts as the start of the next part, because of the >=.
        // The start is 20 long, so 24 becomes 4 along the bend. The last part keeps whatever
        // remains.
        size_t part = 0;
        while (part + 1 < splines.size() && along >= splines[part]->Length()) along -= splines[part++]->Length();
        const engine::SplineSample frame = splines[part]->World().EvaluateAtDistance(along);
        // Offset and height follow the road's own frame, so on the slope the height is measured
        // square to the road and not straight up.
        const Vec3 expected = frame.position + frame.right * c.offset + frame.up * c.expectedHeight;
        EXPECT_LT(glm::length(item->GetTransform()->Position() - expected), 0.01f);
        // Without a rotation of its own, an item faces the way the road runs at its distance.
        EXPECT_LT(glm::length(item->GetTransform()->Forward() - frame.forward), 0.01f);
    }
    // A rotation turns an item within the road frame: a quarter turn inside the bend faces across it.
    auto turned = LoadChain({{"parts", Parts({"road/Start.json", "road/CurvedRight.json"})},
                             {"obstacles", nlohmann::json::parse(R"([{"template": "obstacles/LavaPool.json",
                                                     "at": {"distance": 24}, "rotation": [0, 90, 0]}])")}},
                            "levels/Turned.json");
    SceneObject* pool = engine->Instantiate(*turned)->FindChild("Obstacles")->GetChild(0);
    // The pool's grandparent is the level itself. Distance 24 less the 20 of the start leaves 4
    // along part 1, the bend.
    const engine::SplineSample bend = PartSplines(*pool->Parent()->Parent())[1]->World().EvaluateAtDistance(4);
    // A quarter turn about the up axis takes forward onto the frame's right.
    EXPECT_LT(glm::length(pool->GetTransform()->Forward() - bend.right), 0.01f);
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(RoadChainTest, WhatTheChainCannotPlaceStopsTheLoad) {
    // The length sets the limits tried below: 40.5 is refused, while exactly 40 still loads.
    const nlohmann::json road = Parts({"road/Start.json", "road/LevelEnd.json"});  // 40 long
    // Merges the placement into an otherwise valid entry, so a case can give a distance, a
    // position, both or neither and be refused for that alone.
    const auto item = [](nlohmann::json place) {
        nlohmann::json entry = {{"template", "collectables/Core.json"}};
        entry.update(place);
        return nlohmann::json::array({entry});
    };
    // One more entry than a chain may hold: refused before any of them is read.
    const auto tooMany = [](size_t most, const nlohmann::json& entry) {
        // The count constructor of the array makes most + 1 copies of the entry: for a limit of
        // 100000 that is the 100001 the message has to report.
        return nlohmann::json::array_t(most + 1, entry);
    };
    const nlohmann::json onRoad = {{"template", "collectables/Core.json"}, {"at", {{"distance", 3}}}};
    // location is the JSON pointer below the chain's fields, left empty where the fault lies with
    // the fields as a whole; problem is a piece of the expected message.
    struct Case {
        nlohmann::json fields;
        const char* location;
        const char* problem;
    };
    // Each case breaks one rule and keeps the rest valid, so the refusal can be pinned to one
    // location. The collectable used as a road part exists and loads; it is refused for having no
    // spline to lay.
    const Case cases[] = {
        {{{"parts", Parts({"road/Start.json", "road/NoSuchPart.json"})}}, "/parts/1/template", "NoSuchPart.json"},
        {{{"parts", Parts({"road/Start.json", "collectables/Core.json"})}},
         "/parts/1/template",
         "road part \"collectables/Core.json\" has no Engine.Spline"},
        {{{"parts", road}, {"collectables", item({{"at", {{"distance", -1}}}})}},
         "/collectables/0/at/distance",
         "of at least 0"},
        {{{"parts", road}, {"obstacles", item({{"at", {{"distance", 40.5}}}})}},
         "/obstacles/0/at/distance",
         "at most 40"},
        {{{"parts", road}, {"collectables", item({{"at", {{"distance", 3}}}, {"position", {0, 0, 3}}})}},
         "/collectables/0",
         "found both"},
        {{{"parts", road}, {"collectables", item({{"name", "Lost"}})}}, "/collectables/0", "found neither"},
        {{{"parts", nlohmann::json::parse(R"([{"template": null}])")}}, "/parts/0/template", "found null"},
        {{{"parts", road}, {"obstacles", nlohmann::json::parse(R"([{"template": null, "at": {"distance": 3}}])")}},
         "/obstacles/0/template",
         "found null"},
        {{{"collectables", item({{"at", {{"distance", 3}}}})}}, "", "missing field 'parts'"},
        {{{"parts", tooMany(RoadChain::kMostParts, {{"template", "road/Straight.json"}})}},
         "/parts",
         "expected at most 100000 road parts in a road chain, found 100001"},
        {{{"parts", road}, {"collectables", tooMany(RoadChain::kMostItems, onRoad)}},
         "/collectables",
         "expected at most 100000 collectables in a road chain, found 100001"},
        {{{"parts", road}, {"obstacles", tooMany(RoadChain::kMostItems, onRoad)}},
         "/obstacles",
         "expected at most 100000 obstacles"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields.dump());
        // A path per case, so finding it in the message shows that the error names this document
        // and not an earlier one.
        const std::string path = "levels/Bad" + std::to_string(n++) + ".json";
        try {
            LoadChain(c.fields, path);
            // Reached only if nothing was thrown. An exception of another type is not caught here
            // and fails the test as well.
            ADD_FAILURE() << "loaded";
        } catch (const engine::ContentError& error) {
            const std::string what = error.what();
            EXPECT_THAT(what, testing::HasSubstr(path));
            // The chain is the template's first component, so a bad second part is reported at
            // /template/components/0/fields/parts/1/template.
            EXPECT_THAT(what, testing::HasSubstr("/template/components/0/fields" + std::string(c.location)));
            EXPECT_THAT(what, testing::HasSubstr(c.problem));
        }
    }
    // Right at the end is still on the road.
    EXPECT_TRUE(LoadChain({{"parts", road}, {"obstacles", item({{"at", {{"distance", 40}}}})}}, "levels/End.json"));
}

}  // namespace
}  // namespace roadtest
