/*
 * Looks up the canvas beside this component, remembers it, and on creation sets it to render
 * through the UI camera; without a canvas nothing is changed.
 */
#include "ui/windows/NonMainSceneCanvas.h"

#include "cameras/CameraSystem.h"
#include "ui/windows/WindowSystem.h"

namespace TolvarGames::Windows {

engine::Canvas* NonMainSceneCanvas::canvas() {
    // A reference that reads empty is looked up again on the next call.
    if (!_canvas) _canvas = GetComponent<engine::Canvas>();
    return _canvas.Get();
}

void NonMainSceneCanvas::OnCreate() {
    engine::Canvas* target = canvas();
    if (!target) return;
    target->SetRenderMode(engine::CanvasRenderMode::ScreenSpaceCamera);
    target->SetWorldCamera(Core::Tolvar::GetSystem<Cameras::CameraSystem>()->UICamera());
    target->SetPlaneDistance(static_cast<float>(WindowSystem::PLANE_DISTANCE));
}

}  // namespace TolvarGames::Windows
