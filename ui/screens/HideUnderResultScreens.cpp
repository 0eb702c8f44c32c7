/*
 * Checks both result windows on every update and sets the target active or inactive to match, so
 * neither screen has to report its coming or going.
 */
#include "ui/screens/HideUnderResultScreens.h"

#include "framework/Tolvar.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

namespace {
bool Up(IWindow* window) {
    return window && window->RectTransform() && window->RectTransform()->GetSceneObject()->ActiveInHierarchy() &&
           (window->IsVisible() || window->IsAppearing()) && !window->IsDisappearing();
}
}  // namespace

bool HideUnderResultScreens::ResultScreenUp() {
    auto* windows = Core::Tolvar::FindSystem<WindowSystem>();
    // Get only looks: asking whether a result screen is up does not create it.
    return windows && (Up(windows->Get<GameWonWindow>()) || Up(windows->Get<GameFailedWindow>()));
}

void HideUnderResultScreens::OnUpdate() {
    if (!target) return;
    const bool shown = !ResultScreenUp();
    if (target->ActiveSelf() != shown) target->SetActive(shown);
}

}  // namespace TolvarGames::Windows
