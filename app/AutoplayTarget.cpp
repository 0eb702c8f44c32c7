/*
 * Picks the collectable to steer for: Choose drops what InReach rejects, scores the rest through
 * the caller's rank function and settles ties by distance.
 */
#include "app/AutoplayTarget.h"

#include <cmath>

namespace puffrun {

bool AutoplayTarget::InReach(const CollectableAhead& item) {
    if (item.ahead < -kBehindTolerance || item.ahead > kLookAhead) return false;
    // The reach widens with the road left: 5 units ahead it is 0.6 + 0.6 * 5 = 3.6 to either side.
    // For an item already passed, max holds it at 0.6 instead of letting it shrink.
    return std::fabs(item.sideways) <= kTouchReach + kSidewaysPerAhead * std::max(item.ahead, 0.0f);
}

int AutoplayTarget::Rank(BodyPart part, NextObstacle next, bool taken) {
    bool spent = false;
    switch (next) {
        case NextObstacle::Bars:
            spent = part == BodyPart::LeftArm || part == BodyPart::RightArm;
            break;
        case NextObstacle::Stairs:
            spent = part == BodyPart::LeftLeg || part == BodyPart::RightLeg;
            break;
        case NextObstacle::Head:
            spent = part == BodyPart::Core;
            break;
        case NextObstacle::Lava:
        case NextObstacle::None:
            break;
    }
    // Tested before taken, so a part the obstacle spends stays wanted after one has been
    // collected.
    if (spent) return 3;
    if (part == BodyPart::All && next != NextObstacle::None) return 2;
    return taken ? 0 : 1;
}

std::optional<size_t> AutoplayTarget::Choose(const std::vector<CollectableAhead>& items,
                                             const std::function<int(BodyPart)>& rank) {
    std::optional<size_t> best;
    int bestRank = 0;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!InReach(items[i])) continue;
        const int itemRank = rank(items[i].part);
        const bool nearer = best && items[i].ahead < items[*best].ahead;
        // Rank beats distance: a rank 3 item 10 ahead wins over a rank 1 item 2 ahead. On a full
        // tie the earlier entry stays.
        if (!best || itemRank > bestRank || (itemRank == bestRank && nearer)) {
            best = i;
            bestRank = itemRank;
        }
    }
    return best;
}

}  // namespace puffrun
