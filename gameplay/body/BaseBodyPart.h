#pragma once
// One inflatable part of the body. It holds the part's inflation rate within its bounds and hands
// every change to its inflation handlers, which are gathered from its own object and its subtree;
// the part itself changes nothing of the body. Its bones can be switched to follow the animation
// directly (kinematically) for stairs and bars.
//   {"type": "TolvarGames.GamePlay.Player.Body.LeftArm", "fields": {"bodyPart": "LeftArm",
//    "inflationMaxRate": 100, "targetFollower": ["Physical/UpperArmL", "Physical/LowerArmL"]}}
#include <vector>

#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "gameplay/body/IBodyPart.h"
#include "gameplay/body/PhysicallyTargetFollowing.h"
#include "gameplay/body/inflation/BaseInflationRateAdressee.h"

namespace TolvarGames::GamePlay::Player::Body {

class BaseBodyPart : public engine::Component, public IBodyPart {
public:
    void OnEnable() override;
    void OnFirstFrame() override;

    BodyPart GetBodyPartType() const override { return bodyPart; }
    float GetInflationRate() const { return inflationRate; }
    // Adds the value (negative deflates) within the bounds and informs every handler, even when the
    // clamped rate did not move.
    void OnCollectBodyPart(float inflationValue) override;
    void SetDirectFollow(bool direct);

    template <class T>
    static void DeclareBodyPartFields(engine::FieldSet<T>& fields) {
        fields.Optional("bodyPart", &BaseBodyPart::bodyPart)
            .Optional("inflationMinRate", &BaseBodyPart::inflationMinRate)
            .Optional("inflationMaxRate", &BaseBodyPart::inflationMaxRate)
            .Optional("inflationSpeed", &BaseBodyPart::inflationSpeed, engine::Above(0))  // 0 never moves
            .Optional("targetFollower", &BaseBodyPart::targetFollower);
    }

    BodyPart bodyPart = BodyPart::Core;
    float inflationRate = 0;
    float inflationMinRate = 0;
    float inflationMaxRate = 100;
    float inflationSpeed = 0.5f;
    std::vector<engine::Ref<BaseInflationRateAdressee>> inflatables;
    std::vector<engine::Ref<Physics::PhysicallyTargetFollowing>> targetFollower;

protected:
    BaseBodyPart() = default;
};

}  // namespace TolvarGames::GamePlay::Player::Body
