#include "gameplay/road/RoadChainLayout.h"

#include <algorithm>

#include "engine/content/LoadContext.h"
#include "engine/spline/Spline.h"

namespace TolvarGames::GamePlay::Road {

void RoadChainLayout::Append(const std::vector<engine::Vec3>& localSplinePoints) {
    const engine::SplinePath local(localSplinePoints, false);
    const engine::SplineSample localStart = local.Evaluate(0);
    RoadPose end;  // the first part starts at the origin, looking along +Z
    float start = 0;
    if (!parts_.empty()) {
        const engine::SplineSample previousEnd = parts_.back().laid.Evaluate(1);
        end = {previousEnd.position, previousEnd.Rotation()};
        // Taken before the new part is stored, so it is the length of the road so far.
        start = Length();
    }
    // Turn the part so its start frame lies on the end frame, then move its start point onto it.
    Part part;
    // With turns about one axis: if the road ends at 90 degrees and the part's spline starts at
    // 30, the part turns by 60.
    part.pose.rotation = glm::normalize(end.rotation * glm::inverse(localStart.Rotation()));
    // Without rotation, a road end at z = 20 and a local start at z = -5 put the root at z = 25.
    part.pose.position = end.position - part.pose.rotation * localStart.position;
    std::vector<engine::Vec3> laid;
    laid.reserve(localSplinePoints.size());
    for (const engine::Vec3& point : localSplinePoints)
        laid.push_back(part.pose.position + part.pose.rotation * point);
    part.laid = engine::SplinePath(std::move(laid), false);
    part.start = start;
    parts_.push_back(std::move(part));
}

float RoadChainLayout::Length() const {
    return parts_.empty() ? 0.0f : parts_.back().start + parts_.back().laid.Length();
}

size_t RoadChainLayout::PartAt(float distance) const {
    // The starts grow along the road: the last part starting at or before the distance.
    const auto after = std::upper_bound(parts_.begin(), parts_.end(), distance,
                                        [](float at, const Part& part) { return at < part.start; });
    return after == parts_.begin() ? 0 : static_cast<size_t>(after - parts_.begin()) - 1;
}

RoadPose RoadChainLayout::At(float distance, float offset, float height) const {
    // Without parts the road counts as straight along +Z, so offset maps to x and height to y.
    if (parts_.empty()) return {{offset, height, distance}, {1, 0, 0, 0}};
    const Part& part = parts_[PartAt(distance)];
    const float along = std::clamp(distance - part.start, 0.0f, part.laid.Length());
    const engine::SplineSample frame = part.laid.EvaluateAtDistance(along);
    return {frame.position + frame.right * offset + frame.up * height, frame.Rotation()};
}

std::optional<std::vector<engine::Vec3>> RoadChainLayout::SplinePointsOf(const engine::Template& part) {
    const auto& nodes = part.GetBlueprint().Nodes();
    const engine::TypeInfo* splineType = engine::TypeRegistry::Find<engine::Spline>();
    if (nodes.empty() || !splineType) return std::nullopt;
    // Only the root node is searched, and its first spline decides, even if another follows.
    for (const auto& spec : nodes.front().components) {
        if (spec.type != splineType) continue;
        // The spline's fields are plain values: read them into a spline of our own.
        auto probe = splineType->createComponent();
        engine::InstanceContext noObjects({});
        if (spec.apply) spec.apply(*probe, noObjects);
        const auto& spline = static_cast<const engine::Spline&>(*probe);
        // A closed spline has no separate end for the next part to join.
        if (spline.Points().size() < 2 || spline.Closed()) return std::nullopt;
        return spline.Points();
    }
    return std::nullopt;
}

}  // namespace TolvarGames::GamePlay::Road
