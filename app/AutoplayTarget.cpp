#include "app/AutoplayTarget.h"

#include <cmath>

namespace puffrun {

bool AutoplayTarget::InReach(const CollectableAhead& item) {
    if (item.ahead < -kBehindTolerance || item.ahead > kLookAhead) return false;
    return std::fabs(item.sideways) <= kTouchReach + kSidewaysPerAhead * std::max(item.ahead, 0.0f);
}

std::optional<size_t> AutoplayTarget::Choose(const std::vector<CollectableAhead>& items,
                                             const std::function<bool(BodyPart)>& taken) {
    std::optional<size_t> best;
    bool bestIsNew = false;
    for (size_t i = 0; i < items.size(); ++i) {
        if (!InReach(items[i])) continue;
        const bool isNew = !taken(items[i].part);
        const bool nearer = best && items[i].ahead < items[*best].ahead;
        if (!best || (isNew && !bestIsNew) || (isNew == bestIsNew && nearer)) {
            best = i;
            bestIsNew = isNew;
        }
    }
    return best;
}

}  // namespace puffrun
