/*
 * Fades its canvas group linearly, in on appear and out on disappear, and holds each sequence
 * until the fade completes.
 */
#include "ui/windows/LoadingWindow.h"

#include "engine/ui/UiTweens.h"

namespace TolvarGames::Windows {

void LoadingWindow::Initialize() {
    BaseWindow::Initialize();
    SetCanvasGroupAlpha(1);
}

void LoadingWindow::OnPreAppear() {
    SetCanvasGroupAlpha(0);
}

engine::Routine LoadingWindow::AppearProgress() {
    co_await FadeTo(1);
}

void LoadingWindow::OnPreDisappear() {
    SetCanvasGroupAlpha(1);
}

engine::Routine LoadingWindow::DisappearProgress() {
    // The base sequence has just let touches through; this blocks them again until the fade out
    // ends.
    SetBlocksRaycasts(true);
    co_await FadeTo(0);
}

engine::Routine LoadingWindow::FadeTo(float alpha) {
    engine::CanvasGroup* group = CanvasGroup();
    if (!group) co_return;
    // Cleared before the tween starts, or the wait below would end at once after an earlier fade.
    fadeComplete = false;
    // The tween targets the group on this object, so it cannot outlive this window.
    engine::UiTweens::FadeTo(*group, alpha, kFadeSeconds)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { fadeComplete = true; });
    while (!fadeComplete) co_await engine::NextFrame{};
}

}  // namespace TolvarGames::Windows
