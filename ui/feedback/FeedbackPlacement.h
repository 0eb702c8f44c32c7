#pragma once
// Places a badge over a point of the level on whatever canvas it was spawned on: a canvas facing
// the UI camera takes the point through the UI camera's world, an overlay canvas (whose world is
// the screen) takes the point's screen position.
#include "cameras/CameraSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/Tolvar.h"
#include "ui/feedback/IFeedbackExtentions.h"

namespace TolvarGames::Windows::Feedback {

template <class F>
F* PlaceOverLevelPoint(F* badge, const engine::Vec3& worldPosition) {
    if (!badge) return badge;
    engine::Canvas* canvas = badge->Canvas() ? badge->Canvas() : nullptr;
    if (!canvas && badge->RectTransform()) canvas = badge->RectTransform()->template GetComponentInParent<engine::Canvas>();
    engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    const bool overlay = !root || root->RenderMode() == engine::CanvasRenderMode::ScreenSpaceOverlay ||
                         (root->RenderMode() == engine::CanvasRenderMode::ScreenSpaceCamera && !root->WorldCamera());
    auto* cameras = Core::Tolvar::FindSystem<Cameras::CameraSystem>();
    engine::Camera* main = cameras ? cameras->MainCamera() : nullptr;
    if (overlay && main) {
        engine::Vec3 screen = main->WorldToScreenPoint(worldPosition);
        screen.z = 0;
        badge->AppearPosition(screen);
        return badge;
    }
    return IFeedbackExtentions::SetAppearPosition(badge, worldPosition);
}

// Places a badge beside a point of the level: over it, then moved by `canvasOffset` in the
// canvas's own units (reference pixels), so that it keeps clear of what stands there.
template <class F>
F* PlaceBesideLevelPoint(F* badge, const engine::Vec3& worldPosition, const engine::Vec2& canvasOffset) {
    if (!PlaceOverLevelPoint(badge, worldPosition)) return badge;
    engine::Canvas* canvas = badge->RectTransform()
                                 ? badge->RectTransform()->template GetComponentInParent<engine::Canvas>()
                                 : nullptr;
    engine::Canvas* root = canvas ? canvas->RootCanvas() : nullptr;
    if (!root) return badge;
    const engine::Vec3 shift = root->GetTransform()->TransformVector(engine::Vec3(canvasOffset, 0));
    badge->AppearPosition(badge->AppearPosition() + shift);
    return badge;
}

}  // namespace TolvarGames::Windows::Feedback
