#pragma once
// Eases this object's local rotation toward another transform's local rotation every frame: each
// frame closes the frame's duration in seconds of the remaining turn (a soft lag, clamped to a full
// catch-up for frames of a second or more).
//   {"type": "TolvarGames.GamePlay.Player.Physics.DirectRotationFollower", "fields": {"target": "Base/Head"}}
#include <glm/gtc/quaternion.hpp>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace TolvarGames::GamePlay::Player::Physics {

class DirectRotationFollower : public engine::Component {
public:
    void OnEnable() override { thisTr = GetTransform(); }
    void OnUpdate() override {
        if (!target) return;
        const float t = glm::clamp(engine::Time::Get().DeltaTime(), 0.0f, 1.0f);
        thisTr->SetLocalRotation(glm::slerp(thisTr->LocalRotation(), target->LocalRotation(), t));
    }

    static void DeclareFields(engine::FieldSet<DirectRotationFollower>& fields) {
        fields.Required("target", &DirectRotationFollower::target);
    }

    engine::Ref<engine::Transform> target;
    engine::Transform* thisTr = nullptr;
};

}  // namespace TolvarGames::GamePlay::Player::Physics
