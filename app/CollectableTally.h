#pragma once
// The level's collectables as they were when the tally was made, and how many of each body part
// have been taken since: a collectable counts once, when its canEnter is cleared by a touch. It keeps
// its count after the taken item is destroyed.
#include <array>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "gameplay/body/BodyPart.h"
#include "gameplay/body/Collectable.h"

namespace puffrun {

using TolvarGames::GamePlay::Player::Body::BodyPart;
using TolvarGames::GamePlay::Collectables::Collectable;

class CollectableTally {
public:
    // The body parts in the order the report lists them.
    static constexpr std::array<BodyPart, 6> kParts{BodyPart::Core,    BodyPart::LeftArm, BodyPart::RightArm,
                                                    BodyPart::LeftLeg, BodyPart::RightLeg, BodyPart::All};

    struct Item {
        engine::Ref<Collectable> collectable;
        BodyPart part = BodyPart::Core;
        bool taken = false;
    };

    // Every collectable in the loaded scenes now.
    CollectableTally();

    // Counts the collectables taken since the last call.
    void Update();
    int TakenCount(BodyPart part) const { return counts_[Index(part)]; }
    bool Taken(BodyPart part) const { return TakenCount(part) > 0; }
    const std::vector<Item>& Items() const { return items_; }
    // An item that is still there to be taken.
    static bool Available(const Item& item) { return !item.taken && item.collectable && item.collectable->canEnter; }

private:
    static size_t Index(BodyPart part) { return static_cast<size_t>(part); }

    std::vector<Item> items_;
    std::array<int, 8> counts_{};
};

}  // namespace puffrun
