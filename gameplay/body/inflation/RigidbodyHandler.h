/*
 * One fraction per shown value drives three independent ranges on every entry's body. The base
 * class supplies the values, singly or as a routine's steps, and each one overwrites mass, drag
 * and angular drag together. The results depend only on the authored ends and the current value.
 */
#pragma once
// Inflation as the mass, drag and angular drag of rigid bodies, between the authored start and end.
//   {"type": "TolvarGames.GamePlay.Player.Body.RigidbodyHandler", "fields": {"handlerInfo": [
//       {"rb": "Physical/Hips", "startMass": 3, "endMass": 6, "startDrag": 0, "endDrag": 1}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class RigidbodyHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        std::string definition;
        engine::Ref<engine::Rigidbody> rb;
        // The defaults are written like authored values: an entry that names only drag still sets
        // the mass to 1 and the angular drag to 0.05, replacing what the body had.
        float startMass = 1;
        float endMass = 1;
        float startDrag = 0;
        float endDrag = 0;
        float startAngularDrag = 0.05f;
        float endAngularDrag = 0.05f;
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Optional("definition", &Info::definition)
                .Required("rb", &Info::rb)
                .Optional("startMass", &Info::startMass)
                .Optional("endMass", &Info::endMass)
                .Optional("startDrag", &Info::startDrag)
                .Optional("endDrag", &Info::endDrag)
                .Optional("startAngularDrag", &Info::startAngularDrag)
                .Optional("endAngularDrag", &Info::endAngularDrag);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        // Without the clamp, a swing to -50 over masses 1 to 4 would give -0.5; here it stays at
        // 1.
        const float t = ClampedFraction(targetInflationRate);
        for (Info& info : handlerInfo) {
            if (!info.rb) continue;
            // With masses 3 to 6 and drags 0 to 1, a value of 50 gives mass 4.5 and drag 0.5.
            info.rb->SetMass(info.startMass + (info.endMass - info.startMass) * t);
            info.rb->SetDrag(info.startDrag + (info.endDrag - info.startDrag) * t);
            info.rb->SetAngularDrag(info.startAngularDrag + (info.endAngularDrag - info.startAngularDrag) * t);
        }
    }

    static void DeclareFields(engine::FieldSet<RigidbodyHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &RigidbodyHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
