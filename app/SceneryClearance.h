#pragma once
// The validator's check of a level's scenery: no prop the level's world lays stands on the road or
// within the runner's reach. Measured on what is drawn (the box around each prop's instanced
// parts, in world space) against the middle line of every road part as placed (its spline, every
// half metre) and the part's steering limits: the runner's body reaches kRunnerReach beyond the
// furthest offset it can steer to, and never less than the road's half width.
#include <string>
#include <vector>

#include "app/ContentValidator.h"

namespace engine {
class SceneObject;
}

namespace puffrun {

class SceneryClearance {
public:
    static constexpr float kRunnerReach = 1.0f;
    static constexpr float kRoadHalfWidth = 2.5f;

    // One problem per world prop too close, pointing at the prop's entry in its world file.
    static std::vector<ContentProblem> Check(engine::SceneObject& level);
};

}  // namespace puffrun
