/*
 * Takes a pop-up from opening to destruction, with game time stopped in between when pausesGame is
 * set. OnPreAppear stores the time scale before stopping time, and ResumeGameTime puts it back,
 * called both when disappearing completes and from OnDestroy. A button tap starts Disappear, whose
 * completion destroys the object at the end of the frame.
 */
#include "ui/popups/BasePopUp.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "framework/Tolvar.h"
#include "framework/app/TimeScaleSystem.h"

namespace TolvarGames::Windows::PopUp {

engine::RectTransform* BasePopUp::contentsRectTransform() {
    if (!_contentsRectTransform) {
        engine::Transform* transform = GetTransform();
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
    // The background lookup can return the close button itself; a second listener there would run
    // OnBackgroundTap twice for one tap.
    if (engine::Button* button = closeButton.Get(); button && button != backgroundButton())
        button->onClick.AddListener([this] { OnBackgroundTap(); });
}

void BasePopUp::OnPreAppear() {
    if (!pausesGame || IsPausingGame()) return;
    // Kept so that a game slowed to 0.5 resumes at 0.5, not 1.
    scaleBeforePause_ = engine::Time::Get().TimeScale();
    if (auto* scales = Core::Tolvar::GetSystem<App::TimeScaleSystem>()) scales->SetTimeScale(0);
}

void BasePopUp::ResumeGameTime() {
    if (!IsPausingGame()) return;
    const float scale = *scaleBeforePause_;
    // Cleared so that a later call from OnDestroy does not apply the old scale again.
    scaleBeforePause_.reset();
    if (auto* scales = Core::Tolvar::GetSystem<App::TimeScaleSystem>()) scales->SetTimeScale(scale);
}

void BasePopUp::OnDestroy() {
    ResumeGameTime();
    BaseWindow::OnDestroy();
}

void BasePopUp::OnBackgroundTap() {
    Disappear(std::nullopt, std::nullopt, false);
}

void BasePopUp::OnDisappearingComplete() {
    ResumeGameTime();
    // A repeated completion must not start a second destroy routine while one is waiting.
    if (!destroyRoutine.IsRunning()) destroyRoutine = StartRoutine(DestroyAtEndOfFrame());
}

engine::Routine BasePopUp::DestroyAtEndOfFrame() {
    co_await engine::EndOfFrame{};
    if (engine::SceneObject* object = GetSceneObject(); object && !object->IsBeingDestroyed()) engine::Destroy(object);
    destroyRoutine = {};
}

}  // namespace TolvarGames::Windows::PopUp
