#include "app/SceneryClearance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "engine/core/SceneObject.h"
#include "engine/spline/Spline.h"
#include "gameplay/road/BaseRoadPart.h"
#include "gameplay/scenery/WorldScenery.h"

namespace puffrun {

namespace {

using engine::Vec2;
using engine::Vec3;
using TolvarGames::GamePlay::Road::BaseRoadPart;
using TolvarGames::GamePlay::Scenery::WorldScenery;

struct RoadPoint {
    Vec2 at;      // on the ground plane
    float reach;  // how far from it the runner may be
};

std::string Metres(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

// The distance on the ground plane from a point to a box.
float DistanceToBox(const Vec2& p, const Vec3& low, const Vec3& high) {
    const float dx = std::max({low.x - p.x, 0.0f, p.x - high.x});
    const float dz = std::max({low.z - p.y, 0.0f, p.y - high.z});
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

std::vector<ContentProblem> SceneryClearance::Check(engine::SceneObject& level) {
    std::vector<ContentProblem> problems;
    auto* scenery = level.GetComponent<WorldScenery>();
    if (!scenery || !scenery->world) return problems;
    std::vector<RoadPoint> road;
    level.ForEachInHierarchy([&](engine::SceneObject& object) {
        auto* part = object.GetComponent<BaseRoadPart>();
        auto* spline = object.GetComponent<engine::Spline>();
        if (!part || !spline) return;
        const Vec2 limits = part->leftRightOffset;
        const float reach = std::max(kRoadHalfWidth, std::max(std::abs(limits.x), std::abs(limits.y)) + kRunnerReach);
        const int samples = std::max(2, static_cast<int>(std::ceil(spline->Length() / 0.5f)) + 1);
        for (int i = 0; i < samples; ++i) {
            const Vec3 p = spline->Evaluate(static_cast<double>(i) / (samples - 1)).position;
            road.push_back({Vec2(p.x, p.z), reach});
        }
    });
    // The closest approach of each world prop: how far inside the reach, and how far from the middle.
    struct Closest {
        float inside = 0, fromMiddle = 0, reach = 0;
    };
    std::map<size_t, Closest> tooClose;
    for (const WorldScenery::PropBox& box : scenery->PropBoxes())
        for (const RoadPoint& point : road) {
            const float distance = DistanceToBox(point.at, box.low, box.high);
            const float inside = point.reach - distance;
            if (inside <= 0) continue;
            Closest& closest = tooClose[box.prop];
            if (inside > closest.inside) closest = {inside, distance, point.reach};
        }
    const std::string& worldFile = scenery->world->Path();
    for (const auto& [prop, closest] : tooClose) {
        const auto& recipe = scenery->world->props[prop].recipe;
        const std::string what = "a prop of '" + (recipe ? recipe->Path() : std::string("?")) + "'";
        const std::string where = closest.fromMiddle < kRoadHalfWidth
                                      ? " stands on the road (within " + Metres(kRoadHalfWidth) + " m of its middle)"
                                      : " stands within the runner's reach (" + Metres(closest.reach) +
                                            " m of the road's middle)";
        problems.push_back({worldFile, "/fields/props/" + std::to_string(prop),
                            what + where + "; lay it further out (its offset, the world's clearance)"});
    }
    return problems;
}

}  // namespace puffrun
