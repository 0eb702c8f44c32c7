#pragma once
// A patch of lava on an ordinary road part. While a collider stays in its trigger, each physics step
// adds the step's length to `timeInLava`; once that exceeds `timeInterval` (AddLavaStep) the whole
// body takes a lava hit (every part above 3 loses 7 plus one per spent part; with nothing left to
// burn the player fails) and the time starts again from 0. A collider leaving clears `inLava` until
// the next stay notification, and the time is kept between visits. Once the player's run is over,
// won or failed, the time stands: a spent body lying in the lava is not failed again and again, nor
// a won one failed.
//   {"type": "TolvarGames.GamePlay.Obstacles.LavaObstacle", "fields": {"timeInterval": 0.45}}
// The object needs a trigger collider on a layer that meets the bones.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace TolvarGames::GamePlay::Player::Body {
class BodyController;
}

namespace TolvarGames::GamePlay::Obstacles {

class LavaObstacle : public engine::Component {
public:
    void OnEnable() override;
    void OnPhysicsStep() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    static void DeclareFields(engine::FieldSet<LavaObstacle>& fields) {
        fields.Optional("timeInterval", &LavaObstacle::timeInterval);
    }

    float timeInterval = 0.45f;  // seconds
    double timeInLava = 0;  // seconds
    bool inLava = false;
    engine::Ref<Player::Body::BodyController> bodyController;
};

}  // namespace TolvarGames::GamePlay::Obstacles
