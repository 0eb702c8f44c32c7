#pragma once
// One inflatable part of the body: takes a change of its inflation rate and names its kind.
#include "gameplay/body/BodyPart.h"

namespace TolvarGames::GamePlay::Player::Body {

class IBodyPart {
public:
    virtual ~IBodyPart() = default;
    virtual void OnCollectBodyPart(float inflationValue) = 0;
    virtual BodyPart GetBodyPartType() const = 0;
};

}  // namespace TolvarGames::GamePlay::Player::Body
