/*
 * Carries a pop-up from a background tap to its removal: Initialize attaches the tap listener, the
 * tap starts Disappear, and the completion hook starts the routine that destroys the object.
 */
#include "ui/popups/BasePopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace TolvarGames::Windows::PopUp {

engine::RectTransform* BasePopUp::contentsRectTransform() {
    if (!_contentsRectTransform) {
        engine::Transform* transform = GetTransform();
        // A root without children leaves the reference empty, so the caller gets null and the next
        // call looks again.
        if (transform->ChildCount() > 0) _contentsRectTransform = transform->GetChild(0)->GetComponent<engine::RectTransform>();
    }
    return _contentsRectTransform.Get();
}

engine::Graphic* BasePopUp::backgroundGraphic() {
    if (!_backGroundGraphic) _backGroundGraphic = GetComponent<engine::Graphic>();
    return _backGroundGraphic.Get();
}

engine::Button* BasePopUp::backgroundButton() {
    if (!_backgroundButton) _backgroundButton = GetComponentInChildren<engine::Button>();
    return _backgroundButton.Get();
}

void BasePopUp::Initialize() {
    if (engine::Button* button = backgroundButton()) button->onClick.AddListener([this] { OnBackgroundTap(); });
}

void BasePopUp::OnBackgroundTap() {
    Disappear(std::nullopt, std::nullopt, false);
}

void BasePopUp::OnDisappearingComplete() {
    // A second completion while the routine is pending must not start another.
    if (!destroyRoutine.IsRunning()) destroyRoutine = StartRoutine(DestroyAtEndOfFrame());
}

engine::Routine BasePopUp::DestroyAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    // Checked after the wait, because the object may have gone or begun to go in the meantime.
    if (engine::SceneObject* object = GetSceneObject(); object && !object->IsBeingDestroyed()) engine::Destroy(object);
    destroyRoutine = {};
}

}  // namespace TolvarGames::Windows::PopUp
