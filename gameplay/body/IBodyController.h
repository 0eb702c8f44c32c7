#pragma once
// The body as an item sees it: one call hands the item over; the body asks it back for type and value.
#include "gameplay/body/IBodyPartCollectable.h"

namespace TolvarGames::GamePlay::Player::Body {

class IBodyController {
public:
    virtual ~IBodyController() = default;
    virtual void OnCollectBodyPart(IBodyPartCollectable& collectable) = 0;
};

}  // namespace TolvarGames::GamePlay::Player::Body
