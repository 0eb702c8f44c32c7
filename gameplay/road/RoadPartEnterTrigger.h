#pragma once
// The trigger volume at the start of a road part: the first road follower whose collider enters it
// is handed to the part's controller. It hands over once per enabling, however many colliders of
// the body pass; a collider without a follower among its ancestors leaves it armed.
//   {"type": "TolvarGames.GamePlay.Road.RoadPartEnterTrigger", "fields": {"roadMovementController":
//   "Controller"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "gameplay/road/BaseRoadMovementController.h"

namespace TolvarGames::GamePlay::Road {

class RoadPartEnterTrigger : public engine::Component {
public:
    void OnEnable() override { canEnter = true; }
    void OnTriggerEnter(engine::Collider& other) override;

    static void DeclareFields(engine::FieldSet<RoadPartEnterTrigger>& fields) {
        fields.Required("roadMovementController", &RoadPartEnterTrigger::roadMovementController);
    }

    engine::Ref<BaseRoadMovementController> roadMovementController;
    bool canEnter = true;
};

}  // namespace TolvarGames::GamePlay::Road
