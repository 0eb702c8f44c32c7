#pragma once
// What stands under a raised road: a bank falling from both edges of the road to the ground,
// `spread` metres out per metre of height (steep cliffs to gentle hills), with a face across each
// end of the road where it ends up in the air. Built as one mesh per stretch of road, in the
// chain's space, so the renderer can leave out the stretches it does not see; a stretch whose road
// lies on the ground gives an empty mesh. A straight, even run of road gets one face a side.
#include <memory>

#include "engine/render/Mesh.h"
#include "gameplay/road/RoadChainLayout.h"
#include "gameplay/scenery/WorldData.h"

namespace TolvarGames::GamePlay::Scenery {

class RoadBank {
public:
    static constexpr float kStep = 1.0f;  // metres of road between the bank's cross-sections
    // Cross-sections that lie this close to the line between their neighbours are left out, so a
    // straight, even stretch is one face a side (under the 2 cm the bank's top keeps below the road).
    static constexpr float kStraightTolerance = 0.01f;

    static std::shared_ptr<engine::Mesh> Build(const Road::RoadChainLayout& road, const UnderRoad& under,
                                               float from, float to);
};

}  // namespace TolvarGames::GamePlay::Scenery
