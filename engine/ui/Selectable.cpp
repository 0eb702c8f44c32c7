/*
 * Keeps the press state and tint of the controls and turns clicks into events for Button and
 * Toggle. Pointer and enable callbacks change the state, then RefreshTint() puts the matching
 * colour on the target graphic. Presses and clicks are dropped unless IsInteractable() holds.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Toggle.h"

namespace engine {

Graphic* Selectable::TargetGraphic() const {
    if (targetGraphic_) return targetGraphic_.Get();
    return GetComponent<Graphic>();
}

void Selectable::SetInteractable(bool interactable) {
    interactable_ = interactable;
    // Drops a press in progress, so that switching the control on again doesn't bring back the
    // pressed colour.
    if (!interactable_) pressed_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && IsActiveAndEnabled() && CanvasGroup::Resolve(*GetSceneObject()).interactable;
}

void Selectable::RefreshTint() {
    Graphic* graphic = TargetGraphic();
    if (!graphic) return;
    graphic->SetTint(!interactable_ ? disabledColour : pressed_ ? pressedColour : normalColour);
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    RefreshTint();
}

// Not gated by IsInteractable(), so a press still ends if the control was blocked while held.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    RefreshTint();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    pressed_ = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    // The value and the check mark are already updated when the listeners run.
    onValueChanged.Invoke(isOn_);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowCheck();
}

void Toggle::ShowCheck() {
    if (Graphic* check = graphic_.Get()) check->SetEnabled(isOn_);
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowCheck();
}

}  // namespace engine
