/*
 * Taps buttons and tutorials while the game is not being played. Target chooses the element,
 * ScreenCentre finds its point on the screen, and Update queues the press and, on its following
 * call, the lift. Between calls pressedAt_ holds the open press, and lastTapped_ stops the same
 * element from being tapped twice in a row.
 */
#include "app/AutoplayScreens.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "flow/states/GameStateSystem.h"
#include "framework/Tolvar.h"
#include "ui/screens/GameFailedWindow.h"
#include "ui/screens/GameWonWindow.h"
#include "ui/screens/MainMenuWindow.h"
#include "ui/screens/PlayButton.h"
#include "ui/screens/RestartButton.h"
#include "ui/tutorials/IHandTutorial.h"
#include "ui/windows/LoadingWindow.h"
#include "ui/windows/WindowSystem.h"

namespace puffrun {

using TolvarGames::Core::Tolvar;
using namespace TolvarGames::Windows;

namespace {
// Shown and staying: the appear has completed and no disappear has begun.
bool Steady(IWindow* window) {
    return window && window->IsVisible() && !window->IsAppearing() && !window->IsDisappearing();
}

// Null when the window is missing or in transition or holds no such button, so Target can go on to
// its next candidate.
template <class Button>
engine::RectTransform* ButtonOf(IWindow* window) {
    if (!Steady(window) || !window->RectTransform()) return nullptr;
    auto* button = window->RectTransform()->GetSceneObject()->GetComponentInChildren<Button>();
    return button ? button->template GetComponent<engine::RectTransform>() : nullptr;
}
}  // namespace

engine::RectTransform* AutoplayScreens::Target() const {
    auto* windows = Tolvar::FindSystem<WindowSystem>();
    if (!windows) return nullptr;
    auto* cover = windows->Get<LoadingWindow>();
    // Stricter than a test for Steady: a cover that is still fading in or out blocks taps too.
    if (cover && (cover->IsVisible() || cover->IsAppearing() || cover->IsDisappearing())) return nullptr;
    // The order is the priority: won, failed, tutorial, then main menu. The first one that is
    // ready gets the tap.
    if (auto* next = ButtonOf<RestartButton>(windows->Get<GameWonWindow>())) return next;
    if (auto* again = ButtonOf<RestartButton>(windows->Get<GameFailedWindow>())) return again;
    for (const engine::Ref<IWindow>& window : windows->Windows()) {
        auto* tutorial = dynamic_cast<Tutorial::IHandTutorial*>(window.Get());
        // Fully shown: its fade-in has ended too.
        if (Steady(tutorial) && tutorial->CanvasGroup() && tutorial->CanvasGroup()->alpha >= 1)
            return tutorial->RectTransform();
    }
    return ButtonOf<PlayButton>(windows->Get<MainMenuWindow>());
}

std::optional<engine::Vec2> AutoplayScreens::ScreenCentre(engine::RectTransform& rect) const {
    auto* canvas = rect.GetComponentInParent<engine::Canvas>();
    if (!canvas || !canvas->RootCanvas()) return std::nullopt;
    engine::Vec3 corners[4];
    rect.GetWorldCorners(corners);
    // The midpoint of two opposite corners is the centre, also for a rotated rectangle.
    const engine::Vec3 centre = (corners[0] + corners[2]) * 0.5f;
    const engine::Vec3 screen = canvas->RootCanvas()->WorldToScreenPoint(centre);
    return engine::Vec2(screen.x, screen.y);
}

bool AutoplayScreens::Update() {
    // Comes before every other check, so an open press gets its lift even if the tap has started
    // the game or removed the element. The stored point is used, as the element may have moved.
    if (pressedAt_) {
        engine_.GetInput().Queue(engine::PointerEvent{engine::PointerEvent::Kind::Up, kPointerId, *pressedAt_});
        pressedAt_.reset();
        ++taps_;
        return true;
    }
    // Without these systems, or during play, the frame belongs to the steering.
    if (!Tolvar::FindSystem<WindowSystem>()) return false;
    auto* states = Tolvar::FindSystem<TolvarGames::GameStates::GameStateSystem>();
    if (!states || states->IsGamePlaying()) return false;
    engine::RectTransform* target = Target();
    // One tap per showing: the same element is not tapped again until something else was.
    if (!target || lastTapped_ == target) return true;
    if (std::optional<engine::Vec2> at = ScreenCentre(*target)) {
        engine_.GetInput().Queue(engine::PointerEvent{engine::PointerEvent::Kind::Down, kPointerId, *at});
        pressedAt_ = at;
        lastTapped_ = target;
    }
    // True even if nothing was tapped, which keeps the steering's finger up. An element without a
    // canvas is not remembered in lastTapped_, so the next call tries it again.
    return true;
}

}  // namespace puffrun
