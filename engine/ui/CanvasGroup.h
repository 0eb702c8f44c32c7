#pragma once
// Fades and gates a whole UI subtree: `alpha` multiplies down the hierarchy, `interactable` false
// makes buttons and toggles below ignore presses, `blocksRaycasts` false lets pointer input pass
// through every graphic below. `ignoreParentGroups` starts afresh below this group.
//   {"type": "Engine.CanvasGroup", "fields": {"alpha": 1, "interactable": true, "blocksRaycasts": true}}
#include "engine/content/Fields.h"
#include "engine/core/Component.h"

namespace engine {

class SceneObject;

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the groups on `object` and its ancestors add up to.
    struct State {
        float alpha = 1;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State Resolve(const SceneObject& object);
    // Folds this group into a state that stands for its ancestors.
    State Apply(const State& outer) const;

    static void DeclareFields(FieldSet<CanvasGroup>& fields) {
        fields.Optional("alpha", &CanvasGroup::alpha)
            .Optional("interactable", &CanvasGroup::interactable)
            .Optional("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Optional("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }
};

}  // namespace engine
