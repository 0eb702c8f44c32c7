/*
 * Every value the base class shows, whether set at once or stepped by a follow routine, arrives in
 * UpdateInflation, which turns it into a fraction and writes one radius per entry to whichever
 * colliders that entry names. Entries are filled from content and keep nothing between calls, so
 * the last shown value alone decides the radii.
 */
#pragma once
// Inflation as the radius of sphere and capsule colliders, between the authored start and end.
//   {"type": "TolvarGames.GamePlay.Player.Body.ColliderHandler", "fields": {"handlerInfo": [
//       {"cCollider": "Physical/UpperArmL", "startRadius": 0.08, "endRadius": 0.2}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/SphereCollider.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class ColliderHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        std::string definition;
        engine::Ref<engine::SphereCollider> sCollider;  // either may be empty
        engine::Ref<engine::CapsuleCollider> cCollider;
        // Both ends default to 0, so an entry authored without radii sets its colliders to radius
        // 0 at every value.
        float startRadius = 0;
        float endRadius = 0;
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Optional("definition", &Info::definition)
                .Optional("sCollider", &Info::sCollider)
                .Optional("cCollider", &Info::cCollider)
                .Optional("startRadius", &Info::startRadius)
                .Optional("endRadius", &Info::endRadius);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        // An exaggerated swing can peak at 170; clamped, that gives t = 1 and the radius stops at
        // endRadius.
        const float t = ClampedFraction(targetInflationRate);
        for (Info& info : handlerInfo) {
            // From 0.08 to 0.2, a value of 50 gives 0.14.
            const float radius = info.startRadius + (info.endRadius - info.startRadius) * t;
            if (info.sCollider) info.sCollider->SetRadius(radius);
            if (info.cCollider) info.cCollider->SetRadius(radius);
        }
    }

    static void DeclareFields(engine::FieldSet<ColliderHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &ColliderHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
