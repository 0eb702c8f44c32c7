#pragma once
// Sent by the player's body when something happens to it that others may answer (its sounds): an
// item taken, a step of a limb on the bars or the stairs, a head obstacle's hit, a burn in lava.
#include <cstdint>
#include "framework/events/CustomEvent.h"

namespace TolvarGames::GamePlay::Player::Body {
class BodyController;
class BaseBodyPart;
enum class BodyPart : int32_t;
}  // namespace TolvarGames::GamePlay::Player::Body

namespace TolvarGames::Events {

// After the item's inflation went to its part (to every part for `All`).
class ItemCollectedEvent final : public CustomEvent {
public:
    static ItemCollectedEvent Create(const GamePlay::Player::Body::BodyController* body,
                                     GamePlay::Player::Body::BodyPart part) {
        ItemCollectedEvent event;
        event.body_ = body;
        event.part_ = part;
        return event;
    }

    const GamePlay::Player::Body::BodyController* Body() const { return body_; }
    GamePlay::Player::Body::BodyPart Part() const { return part_; }

private:
    ItemCollectedEvent() = default;
    const GamePlay::Player::Body::BodyController* body_ = nullptr;
    GamePlay::Player::Body::BodyPart part_{};
};

// A limb that still holds paid for one step: an arm for a bar rung, a leg for a stair.
class LimbStepEvent final : public CustomEvent {
public:
    static LimbStepEvent Create(const GamePlay::Player::Body::BaseBodyPart* limb) {
        LimbStepEvent event;
        event.limb_ = limb;
        return event;
    }

    const GamePlay::Player::Body::BaseBodyPart* Limb() const { return limb_; }

private:
    LimbStepEvent() = default;
    const GamePlay::Player::Body::BaseBodyPart* limb_ = nullptr;
};

// A head obstacle hit the body, after the core paid for it.
class HeadHitEvent final : public CustomEvent {
public:
    static HeadHitEvent Create(const GamePlay::Player::Body::BodyController* body) {
        HeadHitEvent event;
        event.body_ = body;
        return event;
    }

    const GamePlay::Player::Body::BodyController* Body() const { return body_; }

private:
    HeadHitEvent() = default;
    const GamePlay::Player::Body::BodyController* body_ = nullptr;
};

// Lava burnt the parts that had something left to burn.
class LavaBurnEvent final : public CustomEvent {
public:
    static LavaBurnEvent Create(const GamePlay::Player::Body::BodyController* body) {
        LavaBurnEvent event;
        event.body_ = body;
        return event;
    }

    const GamePlay::Player::Body::BodyController* Body() const { return body_; }

private:
    LavaBurnEvent() = default;
    const GamePlay::Player::Body::BodyController* body_ = nullptr;
};

}  // namespace TolvarGames::Events
