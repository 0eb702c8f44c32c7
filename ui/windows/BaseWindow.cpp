/*
 * Runs the appear and disappear sequences as routines on the window and carries its nested windows
 * along. A parent starts its nested windows first, then its own progress hook, and completes only
 * when no nested window still has the matching flag set. Creation initializes the window once, the
 * first frame registers it with the window system, and destruction removes it.
 */
#include "ui/windows/BaseWindow.h"

#include "engine/core/SceneObject.h"
#include "framework/Tolvar.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

engine::CanvasGroup* BaseWindow::CanvasGroup() {
    if (!canvasGroup) canvasGroup = GetComponent<engine::CanvasGroup>();
    return canvasGroup.Get();
}

engine::Canvas* BaseWindow::Canvas() {
    if (!canvas) canvas = GetComponent<engine::Canvas>();
    return canvas.Get();
}

engine::RectTransform* BaseWindow::RectTransform() {
    if (!rectTransform) rectTransform = GetComponent<engine::RectTransform>();
    return rectTransform.Get();
}

// The list is built once, on the first call, so windows added below this one later are not in it.
// A window with the same rect transform is left out, since it sits on the same object rather than
// below it.
const std::vector<engine::Ref<IWindow>>& BaseWindow::Windows() {
    if (!windowsBuilt) {
        windowsBuilt = true;
        engine::RectTransform* own = RectTransform();
        for (IWindow* window : GetSceneObject()->GetComponentsInChildren<IWindow>(true))
            if (window != this && window->RectTransform() != own) windows.emplace_back(window);
    }
    return windows;
}

void BaseWindow::SetActive(bool isActive) {
    GetSceneObject()->SetActive(isActive);
}

void BaseWindow::SetInteractible(bool isInteractible) {
    if (engine::CanvasGroup* group = CanvasGroup()) group->interactable = isInteractible;
}

void BaseWindow::SetBlocksRaycasts(bool blocksRaycasts) {
    if (engine::CanvasGroup* group = CanvasGroup()) group->blocksRaycasts = blocksRaycasts;
}

void BaseWindow::SetCanvasGroupAlpha(float alpha) {
    if (engine::CanvasGroup* group = CanvasGroup()) group->alpha = alpha;
}

void BaseWindow::Appear(std::optional<float> delay, std::optional<float> duration) {
    if (isAppearing) return;
    SetActive(true);
    StartRoutine(AppearSequence(delay, duration));
}

void BaseWindow::Disappear(std::optional<float> delay, std::optional<float> duration, bool disactivate) {
    if (isDisappearing) return;
    StartRoutine(DisappearSequence(delay, duration, disactivate));
}

// The member pointer picks the flag to test, IsAppearing or IsDisappearing. A null ref is passed
// over, so it cannot hold up the parent's sequence.
bool BaseWindow::AnyNested(bool (IWindow::*flag)() const) {
    for (const engine::Ref<IWindow>& window : Windows())
        if (window && (window.Get()->*flag)()) return true;
    return false;
}

engine::Routine BaseWindow::AppearSequence(std::optional<float> delay, std::optional<float> duration) {
    isAppearing = true;
    OnPreAppear();
    SetBlocksRaycasts(true);
    for (const engine::Ref<IWindow>& window : Windows())
        if (window) window->Appear(delay, duration);
    co_await engine::NextFrame{};
    co_await AppearProgress();
    while (AnyNested(&IWindow::IsAppearing)) co_await engine::NextFrame{};
    // Set again because an overlapping disappear may have let touches through during the waits
    // above.
    SetBlocksRaycasts(true);
    // The flags change before the hook runs, so an Appear or Disappear called from it meets a
    // finished appear.
    isVisible = true;
    isAppearing = false;
    OnAppearingComplete();
}

engine::Routine BaseWindow::DisappearSequence(std::optional<float> delay, std::optional<float> duration,
                                              bool disactivate) {
    isDisappearing = true;
    OnPreDisappear();
    for (const engine::Ref<IWindow>& window : Windows())
        if (window) window->Disappear(delay, duration, false);
    SetBlocksRaycasts(false);
    co_await engine::NextFrame{};
    co_await DisappearProgress();
    while (AnyNested(&IWindow::IsDisappearing)) co_await engine::NextFrame{};
    isDisappearing = false;
    isVisible = false;
    OnDisappearingComplete();
    // Repeated because a hook may have blocked touches again, as LoadingWindow does while it fades
    // out.
    SetBlocksRaycasts(false);
    // Deactivation comes last because it stops the routines; the flags are settled and the hook
    // has run by then.
    if (disactivate) SetActive(false);
}

engine::Routine BaseWindow::AppearProgress() {
    co_await engine::NextFrame{};
}

engine::Routine BaseWindow::DisappearProgress() {
    co_await engine::NextFrame{};
}

void BaseWindow::InternalInitialize() {
    if (isInitialized) return;
    Initialize();
    // Set after the call, so IsInitialized still reads false inside Initialize.
    isInitialized = true;
}

void BaseWindow::OnCreate() {
    InternalInitialize();
}

void BaseWindow::OnFirstFrame() {
    if (auto* windowSystem = Core::Tolvar::GetSystem<WindowSystem>()) windowSystem->Add(this);
}

// Deactivating the object stops both sequences where they stand; their flags go with them, so the
// next Appear or Disappear plays in full instead of being taken for one still running.
void BaseWindow::OnDisable() {
    if (GetSceneObject()->ActiveInHierarchy()) return;
    isAppearing = false;
    isDisappearing = false;
}

void BaseWindow::OnDestroy() {
    // Without a Tolvar instance, as may happen during teardown, there is no window system to
    // leave.
    if (!Core::Tolvar::HasInstance()) return;
    if (auto* windowSystem = Core::Tolvar::FindSystem<WindowSystem>()) windowSystem->Remove(this);
}

}  // namespace TolvarGames::Windows
