#pragma once
// Keeps track of the current road part: the previous one is released before the next takes over.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/road/BaseRoadPart.h"

namespace TolvarGames::GamePlay::Road {

class RoadManager : public engine::Component {
public:
    BaseRoadPart* CurrentRoadPart() const { return currentRoadPart_.Get(); }
    // Writes the current part without releasing or taking anything.
    void SetCurrentRoadPartValue(BaseRoadPart* roadPart) { currentRoadPart_ = roadPart; }
    // Releases the current part, then lets `roadPart` take over.
    void SetCurrentRoadPart(BaseRoadPart& roadPart);

private:
    engine::Ref<BaseRoadPart> currentRoadPart_;
};

}  // namespace TolvarGames::GamePlay::Road
