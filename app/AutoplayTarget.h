#pragma once
// Which collectable the autoplay player heads for.
#include <functional>
#include <optional>
#include <vector>

#include "app/CollectableTally.h"

namespace puffrun {

// A collectable as the player sees it in the road frame: how far ahead of the base character it
// lies and how far to the side (positive: to the right), in world units.
struct CollectableAhead {
    BodyPart part = BodyPart::Core;
    float ahead = 0;
    float sideways = 0;
};

// The kind of the next obstacle ahead, for what it will take of the body.
enum class NextObstacle { None, Bars, Stairs, Head, Lava };

class AutoplayTarget {
public:
    // Items further ahead are not considered yet.
    static constexpr float kLookAhead = 14;
    // An item the base character has just passed is still reachable: the body lags behind it.
    static constexpr float kBehindTolerance = 0.3f;
    // Sideways distance the body can still cover per unit of road ahead, plus what a touch reaches
    // without steering; an item further out is let go.
    static constexpr float kSidewaysPerAhead = 0.6f;
    static constexpr float kTouchReach = 0.6f;

    static bool InReach(const CollectableAhead& item);
    // How much an item of `part` is wanted before `next`: the parts that obstacle spends first (arms
    // for bars, legs for stairs, the core for a head obstacle), then `All` before any obstacle, then
    // parts not taken yet.
    static int Rank(BodyPart part, NextObstacle next, bool taken);
    // A rank this high is an item the next obstacle needs: a part it spends, or All before it.
    static constexpr int kNeeded = 2;
    // The nearest in reach of the items whose part ranks highest (`rank`: higher is wanted more);
    // empty when none is in reach.
    static std::optional<size_t> Choose(const std::vector<CollectableAhead>& items,
                                        const std::function<int(BodyPart)>& rank);
};

}  // namespace puffrun
