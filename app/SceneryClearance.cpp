/*
 * Turns the level's road into a list of sampled ground points, each with its own reach, then
 * measures each prop box against them. The indices of props that come too close gather in a set,
 * and each index becomes one problem naming the prop's entry in the world file. Height plays no
 * part, so a prop hanging over the road counts like one standing on it.
 */
#include "app/SceneryClearance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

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

// The y of `at` holds the world z, which is why DistanceToBox compares p.y with the box's z range.
struct RoadPoint {
    Vec2 at;      // on the ground plane
    float reach;  // how far from it the runner may be
};

std::string TwoDecimals(float value) {
    char text[32];
    std::snprintf(text, sizeof(text), "%.2f", static_cast<double>(value));
    return text;
}

// The distance on the ground plane from a point to a box.
float DistanceToBox(const Vec2& p, const Vec3& low, const Vec3& high) {
    // Each axis gives zero within the box's range, else the gap to the nearer side: x 5 against 1
    // to 3 gives max(-4, 0, 2) = 2.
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
        // Steering limits of -2 and 2 give max(2.5, 2 + 1) = 3; limits of -1 and 1 give 2, so the
        // half width of 2.5 wins.
        const float reach = std::max(kRoadHalfWidth, std::max(std::abs(limits.x), std::abs(limits.y)) + kRunnerReach);
        // A 10 m spline gets 21 samples, 0.5 m apart with both ends included. At least two are
        // taken, so that a very short spline does not divide by zero below.
        const int samples = std::max(2, static_cast<int>(std::ceil(spline->Length() / 0.5f)) + 1);
        for (int i = 0; i < samples; ++i) {
            const Vec3 p = spline->Evaluate(static_cast<double>(i) / (samples - 1)).position;
            road.push_back({Vec2(p.x, p.z), reach});
        }
    });
    // The world's props (by index) that have a copy too close somewhere along the road.
    std::set<size_t> tooClose;
    for (const WorldScenery::PropBox& box : scenery->PropBoxes())
        for (const RoadPoint& point : road)
            if (DistanceToBox(point.at, box.low, box.high) < point.reach) {
                // Several boxes can share one prop index; the set keeps it once and yields the
                // problems in index order.
                tooClose.insert(box.prop);
                break;
            }
    const std::string& worldFile = scenery->world->Path();
    for (size_t prop : tooClose) {
        const auto& recipe = scenery->world->props[prop].recipe;
        const std::string what = "a prop of '" + (recipe ? recipe->Path() : std::string("?")) + "'";
        problems.push_back({worldFile, "/fields/props/" + std::to_string(prop),
                            what + " stands within the runner's reach beside the road (" + TwoDecimals(kRunnerReach) +
                                " m beyond where the runner can steer, never less than the road's half width): "
                                "lay it further out (its offset, the world's clearance)"});
    }
    return problems;
}

}  // namespace puffrun
