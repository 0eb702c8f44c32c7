#pragma once
// Stands in for the physical character until the body is built: every physics step it moves the
// kinematic body on its object onto `target` (the base character), so the road sees no lag, and on
// its first frame it reports the player ready as the body's joints will. Lets a road be driven in
// the window without the body.
//   {"type": "TolvarGames.GamePlay.Road.StandInBody", "fields": {"target": "Player/Base"}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace TolvarGames::GamePlay::Road {

class StandInBody : public engine::Component {
public:
    void OnFirstFrame() override;
    void OnPhysicsStep() override;

    static void DeclareFields(engine::FieldSet<StandInBody>& fields) {
        fields.Required("target", &StandInBody::target).Optional("sendReady", &StandInBody::sendReady);
    }

    engine::Ref<engine::Transform> target;
    bool sendReady = true;
};

}  // namespace TolvarGames::GamePlay::Road
