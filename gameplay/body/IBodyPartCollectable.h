#pragma once
// What the body asks of an item it touched: which part it inflates and by how much.
#include "gameplay/body/BodyPart.h"

namespace TolvarGames::GamePlay::Player::Body {

class IBodyPartCollectable {
public:
    virtual ~IBodyPartCollectable() = default;
    virtual float InflationValue() const = 0;
    virtual BodyPart GetBodyPartType() const = 0;
};

}  // namespace TolvarGames::GamePlay::Player::Body
