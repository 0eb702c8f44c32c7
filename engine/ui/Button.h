#pragma once
// A control that calls its click listeners when pressed and released on it while interactable.
//   {"type": "Engine.Button", "fields": {"interactable": true, "pressedColour": [0.8, 0.8, 0.8]}}
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;

    static void DeclareFields(FieldSet<Button>& fields) { DeclareSelectableFields(fields); }
};

}  // namespace engine
