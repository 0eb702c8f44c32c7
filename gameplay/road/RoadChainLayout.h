#pragma once
// Where the parts of a road chain go: each part is laid where the previous one ends, its spline's
// start frame (point and orientation) on the previous spline's end frame, so curves, slopes, bars
// and stairs join without a gap whatever their shape. The first part starts at the chain's origin,
// looking along +Z. Everything is in the chain's own space.
//
// Along the laid road a place is a distance (arc length over all the parts' splines, from the start
// of the first) and a sideways offset and height in the road frame there.
#include <optional>
#include <vector>

#include "engine/content/Template.h"
#include "engine/core/Types.h"
#include "engine/spline/SplinePath.h"

namespace TolvarGames::GamePlay::Road {

struct RoadPose {
    engine::Vec3 position{0, 0, 0};
    engine::Quat rotation{1, 0, 0, 0};
};

class RoadChainLayout {
public:
    // Appends a part whose spline has these points in the part's own space (at least two).
    void Append(const std::vector<engine::Vec3>& localSplinePoints);

    size_t PartCount() const { return parts_.size(); }
    // The pose of a part's root: where its template is instantiated.
    const RoadPose& PartPose(size_t index) const { return parts_[index].pose; }
    // The part's spline as laid, in chain space.
    const engine::SplinePath& PartSpline(size_t index) const { return parts_[index].laid; }
    // Distance from the chain's start to where the part begins.
    float PartStart(size_t index) const { return parts_[index].start; }
    float Length() const;

    // The road frame at `distance` (clamped to the chain), moved `offset` to the right and `height`
    // up in that frame; its rotation is the frame's.
    RoadPose At(float distance, float offset, float height) const;
    // The index of the part holding `distance` (a distance on a joint belongs to the later part).
    size_t PartAt(float distance) const;

    // The spline points of a part template: those of the Engine.Spline on its root, or none when the
    // root has no spline (or an unusable one, with fewer than two points).
    static std::optional<std::vector<engine::Vec3>> SplinePointsOf(const engine::Template& part);

private:
    struct Part {
        RoadPose pose;
        engine::SplinePath laid;
        float start = 0;
    };
    std::vector<Part> parts_;
};

}  // namespace TolvarGames::GamePlay::Road
