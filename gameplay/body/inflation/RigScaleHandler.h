/*
 * A shown value is reduced to a fraction and each entry's bone gets the matching blend of its two
 * sizes as its local scale. The scale is overwritten on every shown value, so anything else that
 * scales the same bone lasts only until the next one.
 */
#pragma once
// Inflation as the local scale of rig bones, between the authored start and end sizes.
//   {"type": "TolvarGames.GamePlay.Player.Body.RigScaleHandler", "fields": {"handlerInfo": [
//       {"rig": "Physical/Head", "startSize": [1, 1, 1], "endSize": [1.6, 1.6, 1.6]}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class RigScaleHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        engine::Ref<engine::Transform> rig;
        engine::Vec3 startSize{1};
        engine::Vec3 endSize{1};
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Required("rig", &Info::rig).Optional("startSize", &Info::startSize).Optional("endSize", &Info::endSize);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        // A swing below 0 holds the bone at startSize and one above 100 holds it at endSize.
        const float t = ClampedFraction(targetInflationRate);
        for (Info& info : handlerInfo) {
            // Blended per axis: from 1 to 1.6, a value of 25 gives 1.15.
            if (info.rig) info.rig->SetLocalScale(info.startSize + (info.endSize - info.startSize) * t);
        }
    }

    static void DeclareFields(engine::FieldSet<RigScaleHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &RigScaleHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
