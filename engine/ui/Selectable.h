#pragma once
// Base of the controls a player presses (Button, Toggle): an interactable flag, a target graphic
// (by default the graphic on the same object) tinted by state, and the press bookkeeping.
// A control takes presses only when it is interactable and every canvas group above allows it.
#include "engine/content/Fields.h"
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"

namespace engine {

class Graphic;

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    Rgba normalColour{1, 1, 1, 1};
    Rgba pressedColour{0.78f, 0.78f, 0.78f, 1};
    Rgba disabledColour{0.78f, 0.78f, 0.78f, 0.5f};

    bool Interactable() const { return interactable_; }
    void SetInteractable(bool interactable);
    // Interactable here and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { targetGraphic_ = graphic; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnEnable() override;
    void OnDisable() override;

    template <class T>
    static void DeclareSelectableFields(FieldSet<T>& fields) {
        fields.Optional("interactable", &Selectable::interactable_)
            .Optional("targetGraphic", &Selectable::targetGraphic_)
            .Optional("normalColour", &Selectable::normalColour)
            .Optional("pressedColour", &Selectable::pressedColour)
            .Optional("disabledColour", &Selectable::disabledColour);
    }

protected:
    void RefreshTint();

private:
    bool interactable_ = true;
    Ref<Graphic> targetGraphic_;
    bool pressed_ = false;
};

}  // namespace engine
