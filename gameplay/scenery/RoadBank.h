#pragma once
// What stands under a raised road: a bank falling from both edges of the road to the ground,
// `spread` metres out per metre of height (steep cliffs to gentle hills), with a face across each
// end of the road where it ends up in the air. Built as one mesh per stretch of road, in the
// chain's space, so the renderer can leave out the stretches it does not see; a stretch whose road
// lies on the ground gives an empty mesh.
#include <memory>

#include "engine/render/Mesh.h"
#include "gameplay/road/RoadChainLayout.h"
#include "gameplay/scenery/WorldData.h"

namespace TolvarGames::GamePlay::Scenery {

class RoadBank {
public:
    static constexpr float kStep = 1.0f;  // metres of road between the bank's cross-sections

    static std::shared_ptr<engine::Mesh> Build(const Road::RoadChainLayout& road, const UnderRoad& under,
                                               float from, float to);
};

}  // namespace TolvarGames::GamePlay::Scenery
