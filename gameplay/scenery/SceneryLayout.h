#pragma once
// Where a world's props stand along a laid road chain, worked out without a scene: for each prop
// of the world, on each side of the road, one try per stretch of 1 / density metres at a random
// distance within it, a random way out from the kept room, a random turn, scale and colour. A try
// whose prop (at its scale) would reach into the room kept around any part of the road (the
// road's half width plus the world's clearance: a bend brings the road back near a prop) or into
// the keep-out boxes around obstacles is left out. The same seed gives the same props.
// Positions are in the chain's space; props stand on the ground, or on the bank under a raised road.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/Types.h"
#include "gameplay/road/RoadChainLayout.h"
#include "gameplay/scenery/WorldData.h"

namespace TolvarGames::GamePlay::Scenery {

struct PlacedProp {
    size_t prop = 0;        // index in the world's props
    float distance = 0;     // along the road
    int side = 1;           // +1 right, -1 left
    engine::Vec3 position;  // its foot
    float yaw = 0;          // radians about +Y
    float scale = 1;
    engine::Rgba colour;
};

struct KeepOutBox {
    engine::Vec3 low, high;
};

class SceneryLayout {
public:
    static constexpr float kRoadHalfWidth = 2.5f;
    static constexpr float kGroundHeight = -0.05f;  // the game scene's ground plane
    static constexpr float kSampleSpacing = 0.5f;   // of the road's middle line, for the clearance
    static constexpr float kObstacleMargin = 0.5f;

    // A seed from the level's content path and nothing else, so a level always looks the same.
    static uint64_t SeedOf(std::string_view levelPath);

    static std::vector<PlacedProp> Lay(const WorldData& world, const Road::RoadChainLayout& road,
                                       std::span<const KeepOutBox> keepOut, uint64_t seed);

    // The height of the ground `out` metres beyond the road's edge where the road's middle stands
    // `roadHeight` up: on the bank while it reaches that far, else the ground plane.
    static float GroundAt(const UnderRoad& under, float roadHeight, float out);
};

}  // namespace TolvarGames::GamePlay::Scenery
