/*
 * Takes a snapshot of the loaded collectables once, then polls their canEnter flags and counts
 * each item at most once under its body part.
 */
#include "app/CollectableTally.h"

#include "engine/core/Engine.h"

namespace puffrun {

CollectableTally::CollectableTally() {
    for (Collectable* collectable : engine::FindObjectsOfType<Collectable>())
        items_.push_back({collectable, collectable->GetBodyPartType(), false});
}

void CollectableTally::Update() {
    for (Item& item : items_) {
        const Collectable* collectable = item.collectable.Get();
        if (item.taken || !collectable || collectable->canEnter) continue;
        item.taken = true;
        ++counts_[Index(item.part)];
    }
}

}  // namespace puffrun
