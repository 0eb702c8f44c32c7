#pragma once
// How much of the level's road the player has behind: the lengths of the road parts, in the
// order the level lays them, up to the marker of the part whose controller carries the player.
// The parts are read once per level (a passed part is destroyed a little after the player leaves
// it, so its length must be known beforehand); after that a reading allocates nothing.
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/spline/SplineFollower.h"
#include "gameplay/road/PlayerRoadFollower.h"

namespace TolvarGames::Windows {

class RoadProgress {
public:
    // Looks for the player and the level's road when either is missing or gone.
    void Track();
    // 0 at the start of the road, 1 at its end; it never goes back within a level.
    float Fraction();
    float TotalLength() const { return totalLength_; }

private:
    struct Part {
        engine::Ref<engine::SplineFollower> marker;
        float start;
        float length;
    };

    std::vector<Part> parts_;
    float totalLength_ = 0;
    float fraction_ = 0;
    engine::Ref<engine::SceneObject> level_;
    engine::Ref<GamePlay::Road::PlayerRoadFollower> player_;
};

}  // namespace TolvarGames::Windows
