#pragma once
// Inflation as the constant push on bones (an inflated part floats), between the authored start and end.
//   {"type": "TolvarGames.GamePlay.Player.Body.ConstantForceHandler", "fields": {"handlerInfo": [
//       {"constantForceScript": "Physical/Spine", "startForce": [0, 0, 0], "endForce": [0, 4, 0]}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "gameplay/body/LocalConstantForce.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class ConstantForceHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        std::string definition;
        engine::Ref<Physics::LocalConstantForce> constantForceScript;
        engine::Vec3 startForce{0};  // per unit mass along the base character's right, up, forward
        engine::Vec3 endForce{0};
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Optional("definition", &Info::definition)
                .Required("constantForceScript", &Info::constantForceScript)
                .Optional("startForce", &Info::startForce)
                .Optional("endForce", &Info::endForce);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        const float t = ClampedFraction(targetInflationRate);
        for (Info& info : handlerInfo) {
            if (info.constantForceScript)
                info.constantForceScript->SetLocalConstantForce(info.startForce + (info.endForce - info.startForce) * t);
        }
    }

    static void DeclareFields(engine::FieldSet<ConstantForceHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &ConstantForceHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
