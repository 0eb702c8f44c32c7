/*
 * Each shown value becomes one fraction, and every entry blends its two multiplier pairs by it and
 * passes the results to its follower, position first and then rotation. The base class decides
 * when values arrive and whether they jump or glide; this class only maps them. It stores no
 * multiplier of its own, so a follower changes only when a new value is shown.
 */
#pragma once
// Inflation as the strength with which bones chase their animated targets: multiples of the gains
// each follower took from its mass when it was enabled.
//   {"type": "TolvarGames.GamePlay.Player.Body.PhysicalFollowerHandler", "fields": {"handlerInfo": [
//       {"follower": "Physical/UpperArmL", "endPositionalForceMultiplier": 1.5}]}}
#include <string>
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Object.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class PhysicalFollowerHandler final : public BaseInflationRateAdressee {
public:
    struct Info {
        std::string definition;
        engine::Ref<Physics::PhysicallyTargetFollowing> follower;
        // An omitted pair stays at 1 for every value. Authoring only an end of 1.5 ramps up from
        // 1, so a value of 50 gives 1.25.
        float startPositionalForceMultiplier = 1;
        float endPositionalForceMultiplier = 1;
        float startRotationalForceMultiplier = 1;
        float endRotationalForceMultiplier = 1;
        static void DeclareFields(engine::FieldSet<Info>& fields) {
            fields.Optional("definition", &Info::definition)
                .Required("follower", &Info::follower)
                .Optional("startPositionalForceMultiplier", &Info::startPositionalForceMultiplier)
                .Optional("endPositionalForceMultiplier", &Info::endPositionalForceMultiplier)
                .Optional("startRotationalForceMultiplier", &Info::startRotationalForceMultiplier)
                .Optional("endRotationalForceMultiplier", &Info::endRotationalForceMultiplier);
        }
    };

    void UpdateInflation(float targetInflationRate) override {
        const float t = ClampedFraction(targetInflationRate);
        for (Info& info : handlerInfo) {
            // An entry whose follower is empty is skipped without stopping the ones after it.
            if (!info.follower) continue;
            // Worked out from the authored ends and never from the previous multiplier, so
            // repeated values do not compound here.
            info.follower->AdjustPositionalForce(
                info.startPositionalForceMultiplier +
                (info.endPositionalForceMultiplier - info.startPositionalForceMultiplier) * t);
            // Rotation shares t but has its own ends, so it may weaken while position strengthens.
            info.follower->AdjustRotatitionalForce(
                info.startRotationalForceMultiplier +
                (info.endRotationalForceMultiplier - info.startRotationalForceMultiplier) * t);
        }
    }

    static void DeclareFields(engine::FieldSet<PhysicalFollowerHandler>& fields) {
        DeclareBaseFields(fields);
        fields.Optional("handlerInfo", &PhysicalFollowerHandler::handlerInfo);
    }

    std::vector<Info> handlerInfo;
};

}  // namespace TolvarGames::GamePlay::Player::Body
