/*
 * Combines the fade and the input gates of nested groups into one state, by folding each group's
 * own values into what the groups above it left.
 */
#include "engine/ui/CanvasGroup.h"

#include <vector>

#include "engine/core/SceneObject.h"

namespace engine {

CanvasGroup::State CanvasGroup::Apply(const State& outer) const {
    if (!IsActiveAndEnabled()) return outer;
    State base = ignoreParentGroups ? State{} : outer;
    return State{base.alpha * alpha, base.interactable && interactable,
                 base.blocksRaycasts && blocksRaycasts};
}

CanvasGroup::State CanvasGroup::Resolve(const SceneObject& object) {
    // Collect the groups from the object up, then fold them from the top down.
    const CanvasGroup* groups[64];
    size_t count = 0;
    for (const SceneObject* o = &object; o && count < 64; o = o->Parent())
        if (auto* group = o->GetComponent<CanvasGroup>()) {
            groups[count++] = group;
            // Apply starts afresh at such a group, so those above it cannot matter; a disabled one
            // does not end the walk.
            if (group->ignoreParentGroups && group->IsActiveAndEnabled()) break;
        }
    State state;
    while (count > 0) state = groups[--count]->Apply(state);
    return state;
}

}  // namespace engine
